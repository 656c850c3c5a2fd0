#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// One thread for slow work that must not hold up a frame: decoding pictures,
/// encoding and writing files. Jobs run one after another in the order they
/// were posted. A job's `work` runs on the worker and may touch only what it
/// owns (plain bytes and strings, never nodes, textures or other counted
/// objects); its `done` runs on the main thread, from the frame loop, once the
/// work has finished, and is also destroyed there.
class BackgroundWorker {
public:
    static BackgroundWorker& instance();
    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void post(std::function<void()> work, std::function<void()> done = nullptr);

    /// Main thread: runs the `done` of every finished job, in posting order.
    /// While completions are waited for (the default), it first waits for
    /// every job posted so far, so that a headless run (tests, replays) sees
    /// each completion at the same frame every time; a window's loop turns
    /// that off and lets the work overlap the frames that follow.
    void runCompletions();
    void setCompletionsWaited(bool waited) { _waitForCompletions = waited; }
    bool areCompletionsWaited() const { return _waitForCompletions; }

    /// Main thread: waits until every job posted so far has finished.
    void waitForAll();
    /// Main thread: waits for the work, then drops the completions unrun
    /// (the engine is being torn down under them).
    void discardCompletions();

    /// Jobs posted and not yet completed on the main thread.
    size_t pending() const;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void loop();
    std::vector<std::function<void()>> takeFinished();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _queued;
    std::vector<std::function<void()>> _finished;
    size_t _running = 0;  ///< jobs taken from the queue whose work runs now
    bool _stopping = false;
    bool _waitForCompletions = true;
    std::thread _thread;
};

}  // namespace engine
