#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of every action. The action manager steps a running action once per
/// frame with that frame's delta until `isDone`, then calls `stop` and drops it.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Captures start values from `target`. The action manager calls it when a
    /// node runs the action; composites call it when they reach a part.
    virtual void startWithTarget(Node* target);
    /// Called once when the action is removed (finished or stopped early).
    virtual void stop();
    /// One frame. Interval actions evaluate at elapsed 0 on their first step.
    virtual void step(float dt);
    /// Applies the action at progress `t` in [0, 1] (eases may overshoot).
    virtual void update(float t);
    virtual bool isDone() const;

    /// A fresh, autoreleased copy that has not started.
    virtual Action* clone() const = 0;
    /// An autoreleased action that undoes this one, or a copy where no inverse exists.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

/// An action with a duration in seconds. Never-ending actions report an
/// infinite duration.
class FiniteTimeAction : public Action {
public:
    /// Time differences below this count as equal, so that frame deltas that
    /// add up to a duration reach it despite float rounding (three frames of
    /// 0.1 s reach 0.3 s).
    static constexpr double TIME_EPSILON = 1e-5;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    /// Applies the action `time` seconds after its start. Composites drive
    /// their parts through this; the default applies `update` with the
    /// progress at that time.
    virtual void updateAtTime(double time);
    /// Progress in [0, 1] at `time` seconds; 1 for a zero-length action.
    float progressAt(double time) const;
    /// True once `time` reaches the duration (within TIME_EPSILON).
    bool isFinishedAt(double time) const { return time + TIME_EPSILON >= _duration; }

protected:
    float _duration = 0;
};

/// An action that runs over time: elapsed 0 on its first step, then the sum
/// of the frame deltas; done on the first step whose elapsed reaches the
/// duration, which is then evaluated exactly at its end.
class ActionInterval : public FiniteTimeAction {
public:
    /// Negative durations count as zero.
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    // Double so that never-ending actions keep their phase over long sessions.
    double _elapsed = 0;
    bool _firstTick = true;
};

}  // namespace engine
