#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an inner action with its progress passed through a curve. Every
/// curve keeps 0 at t = 0 and 1 at t = 1 exactly; elastic curves overshoot in
/// between. The inner action starts and stops with the ease.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    /// The curve at progress t (only called for 0 < t < 1).
    virtual float ease(float t) const = 0;
    /// Wraps `inner` (not null); the duration becomes the inner action's.
    bool initWithAction(ActionInterval* inner);

protected:
    RefPtr<ActionInterval> _inner;

private:
    bool _innerRunning = false;
};

/// 1 - cos(t * pi / 2): starts slowly.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineIn* clone() const override;
    /// An EaseSineOut of the reversed inner action.
    ActionEase* reverse() const override;
};

/// sin(t * pi / 2): ends slowly.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineOut* clone() const override;
    /// An EaseSineIn of the reversed inner action.
    ActionEase* reverse() const override;
};

/// (1 - cos(t * pi)) / 2: starts and ends slowly.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
};

/// t^3.
class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseCubicActionIn* clone() const override;
    /// An EaseCubicActionOut of the reversed inner action.
    ActionEase* reverse() const override;
};

/// (t - 1)^3 + 1.
class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseCubicActionOut* clone() const override;
    /// An EaseCubicActionIn of the reversed inner action.
    ActionEase* reverse() const override;
};

/// 4 t^3 in the first half, mirrored in the second.
class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create(ActionInterval* inner);
    float ease(float t) const override;
    EaseCubicActionInOut* clone() const override;
    ActionEase* reverse() const override;
};

/// Elastic curves: a sine of the given period (in units of progress) under an
/// exponential envelope. A zero period leaves the bare envelope.
class EaseElastic : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    float getPeriod() const { return _period; }
    bool initWithAction(ActionInterval* inner, float period);

protected:
    float _period = DEFAULT_PERIOD;
};

/// -2^(10 (t - 1)) * sin((t - 1 - period / 4) * 2 pi / period): winds up, then snaps.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* inner, float period = DEFAULT_PERIOD);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    /// An EaseElasticOut of the reversed inner action, same period.
    ActionEase* reverse() const override;
};

/// 2^(-10 t) * sin((t - period / 4) * 2 pi / period) + 1: overshoots and settles.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = DEFAULT_PERIOD);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    /// An EaseElasticIn of the reversed inner action, same period.
    ActionEase* reverse() const override;
};

/// The in curve over the first half and the out curve over the second, each
/// squeezed into half the time.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* inner, float period = DEFAULT_PERIOD);
    float ease(float t) const override;
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace engine
