#pragma once

namespace engine {

/// Keeps a real-time frame loop at a steady rate: how far to step the game
/// each frame and how long to sleep before the next one. Times are seconds
/// of a monotonic clock.
class FramePacer {
public:
    /// `interval` between frame starts; no step is longer than `maxStep`, so
    /// a stall (a dragged window, a debugger) does not make the game jump.
    explicit FramePacer(double interval = 1.0 / 60, double maxStep = 0.1);

    /// Begins a frame at `now`: the time since the previous frame began (one
    /// interval for the first frame), limited to [0, maxStep].
    float beginFrame(double now);
    /// How long to sleep at `now` so that the next frame begins one interval
    /// after the current one did; 0 when that moment has passed.
    double sleepBeforeNextFrame(double now) const;

    double getInterval() const { return _interval; }

private:
    double _interval;
    double _maxStep;
    double _frameStart = 0;
    bool _started = false;
};

}  // namespace engine
