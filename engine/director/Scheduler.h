#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

/// Timed callbacks keyed per target: one-shot and repeating, paused and
/// removed with their target. Callbacks may schedule and unschedule freely
/// while the scheduler runs them.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    /// Calls `callback` after `delay` seconds (or after `interval` when the
    /// delay is 0), then every `interval` seconds, `repeat` more times. An
    /// interval of 0 means every frame. A key already scheduled for the
    /// target is replaced.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void scheduleOnce(Callback callback, const void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(std::move(callback), target, 0, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    /// Advances every unpaused timer by `dt` and fires those that are due.
    void update(float dt);
    size_t timerCount() const;

private:
    struct Timer {
        Callback callback;
        const void* target = nullptr;
        std::string key;
        float interval = 0;
        float delay = 0;
        float elapsed = 0;
        unsigned repeatsLeft = 0;  // fires left after the first
        bool firstFired = false;
        bool paused = false;
        bool removed = false;
    };

    void compact();

    std::vector<Timer> _timers;
    bool _updating = false;
    bool _needsCompaction = false;
};

}  // namespace engine
