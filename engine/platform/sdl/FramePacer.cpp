#include "engine/platform/sdl/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double interval, double maxStep) : _interval(interval), _maxStep(maxStep) {}

float FramePacer::beginFrame(double now) {
    double step = _interval;
    if (_started) {
        // A clock that went backwards (it should not) must not run the game backwards.
        step = std::clamp(now - _frameStart, 0.0, _maxStep);
    }
    _started = true;
    _frameStart = now;
    return static_cast<float>(step);
}

double FramePacer::sleepBeforeNextFrame(double now) const {
    if (!_started) {
        return 0;
    }
    return std::max(0.0, _frameStart + _interval - now);
}

}  // namespace engine
