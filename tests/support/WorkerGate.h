#pragma once

#include <future>

#include "engine/base/BackgroundWorker.h"

namespace engine::testing {

/// Holds the background worker busy until opened, so that a test can look at
/// the state before a job has run; turns off waiting for completions, as in
/// the window, and back on when it goes.
class WorkerGate {
public:
    WorkerGate() : _opened(_gate.get_future().share()) {
        BackgroundWorker::instance().setCompletionsWaited(false);
        BackgroundWorker::instance().post([opened = _opened] { opened.wait(); });
    }
    ~WorkerGate() {
        open();
        BackgroundWorker::instance().waitForAll();
        BackgroundWorker::instance().setCompletionsWaited(true);
    }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    /// Lets the worker go on, and waits until it has done every job so far.
    void open() {
        if (!_isOpen) {
            _isOpen = true;
            _gate.set_value();
        }
        BackgroundWorker::instance().waitForAll();
    }

private:
    std::promise<void> _gate;
    std::shared_future<void> _opened;
    bool _isOpen = false;
};

}  // namespace engine::testing
