#include "engine/base/BackgroundWorker.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

constexpr int kNiceness = 10;

}  // namespace

BackgroundWorker& BackgroundWorker::instance() {
    static BackgroundWorker worker;
    return worker;
}

BackgroundWorker::BackgroundWorker() : _thread([this] { loop(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void BackgroundWorker::post(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(_mutex);
        _queued.push_back({std::move(work), std::move(done)});
    }
    _wake.notify_one();
}

void BackgroundWorker::loop() {
#if defined(__linux__)
    // Below the frame loop: where both share a core, a frame is not held up
    // by a picture being encoded or decoded (the work takes the time left).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
#endif
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queued.empty(); });
        // Queued jobs still run at shutdown: a file half promised is written.
        if (_queued.empty())
            return;
        Job job = std::move(_queued.front());
        _queued.pop_front();
        ++_running;
        lock.unlock();
        if (job.work)
            job.work();
        job.work = nullptr;  // whatever it owned goes here, on the worker
        lock.lock();
        --_running;
        // Even an empty completion keeps its place, so pending() stays exact.
        _finished.push_back(job.done ? std::move(job.done) : std::function<void()>([] {}));
        if (_queued.empty() && _running == 0)
            _idle.notify_all();
    }
}

void BackgroundWorker::waitForAll() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queued.empty() && _running == 0; });
}

std::vector<std::function<void()>> BackgroundWorker::takeFinished() {
    std::lock_guard lock(_mutex);
    std::vector<std::function<void()>> finished;
    finished.swap(_finished);
    return finished;
}

void BackgroundWorker::runCompletions() {
    if (_waitForCompletions)
        waitForAll();
    // A completion may post again: that job completes on a later call.
    for (std::function<void()>& done : takeFinished())
        done();
}

void BackgroundWorker::discardCompletions() {
    waitForAll();
    takeFinished();
}

size_t BackgroundWorker::pending() const {
    std::lock_guard lock(_mutex);
    return _queued.size() + _running + _finished.size();
}

}  // namespace engine
