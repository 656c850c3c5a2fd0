#pragma once

#include "engine/action/Action.h"

namespace engine {

class ProgressTimer;

/// Moves a progress timer's percentage from its value at the start to
/// `percent`, where it ends exactly. Targets that are not progress timers
/// are left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    /// A copy: the way back depends on the percentage the timer started at.
    ProgressTo* reverse() const override;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0;
    float _to = 0;
};

/// Moves a progress timer's percentage from `from` to `to` (set at once on
/// the first step).
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    /// From `to` back to `from`.
    ProgressFromTo* reverse() const override;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0;
    float _to = 0;
};

}  // namespace engine
