#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Frame deltas add up in floats; a timer due at 0.5 s must fire on the frame
// that brings the sum to 0.5 even when rounding leaves it a hair short.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    unschedule(key, target);
    Timer timer;
    timer.callback = std::move(callback);
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.repeatsLeft = repeat;
    timer.paused = paused;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& timer : _timers) {
        if (!timer.removed && timer.target == target && timer.key == key) {
            timer.removed = true;
            _needsCompaction = true;
        }
    }
    if (!_updating)
        compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& timer : _timers) {
        if (timer.target == target && !timer.removed) {
            timer.removed = true;
            _needsCompaction = true;
        }
    }
    if (!_updating)
        compact();
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : _timers)
        timer.removed = true;
    _needsCompaction = true;
    if (!_updating)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(), [&](const Timer& t) {
        return !t.removed && t.target == target && t.key == key;
    });
}

void Scheduler::pauseTarget(const void* target) {
    for (Timer& timer : _timers) {
        if (timer.target == target)
            timer.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    for (Timer& timer : _timers) {
        if (timer.target == target)
            timer.paused = false;
    }
}

void Scheduler::update(float dt) {
    _updating = true;
    // Timers added by callbacks wait for the next frame: only the ones present
    // now are visited. Indices stay valid because removal only marks.
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (_timers[i].removed || _timers[i].paused)
            continue;
        _timers[i].elapsed += dt;
        const float due = _timers[i].firstFired
                              ? _timers[i].interval
                              : (_timers[i].delay > 0 ? _timers[i].delay : _timers[i].interval);
        if (_timers[i].elapsed + kTimeEpsilon < due)
            continue;

        Timer& timer = _timers[i];
        bool last = false;
        if (timer.repeatsLeft != kRepeatForever) {
            if (timer.firstFired)
                --timer.repeatsLeft;
            last = timer.repeatsLeft == 0;
        }
        const float elapsed = timer.elapsed;
        timer.elapsed = due > 0 ? std::max(0.0f, elapsed - due) : 0;
        timer.firstFired = true;
        if (last) {
            timer.removed = true;
            _needsCompaction = true;
        }
        // Move the callback out while it runs: it may unschedule itself or
        // schedule more timers (which may reallocate the vector).
        Callback callback = std::move(timer.callback);
        callback(elapsed);
        if (!_timers[i].removed)
            _timers[i].callback = std::move(callback);
    }
    _updating = false;
    compact();
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](const Timer& t) { return !t.removed; }));
}

void Scheduler::compact() {
    if (!_needsCompaction)
        return;
    _timers.erase(
        std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.removed; }),
        _timers.end());
    _needsCompaction = false;
}

}  // namespace engine
