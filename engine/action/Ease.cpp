/*
 * Bends the progress of an interval action through a curve before the action sees it. The shared
 * base starts, stops and updates the inner action and asks the virtual `ease` only for progress
 * strictly between 0 and 1; the concrete classes supply the curve, the clone and the reverse. A
 * null inner action makes `create` return null, so an inner clone or reverse that fails gives a
 * null ease. Reversing swaps in and out curves, because a slow start played backwards is a slow
 * end, while in-out curves keep their class.
 */
#include "engine/action/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/action/ActionSupport.h"

namespace engine {

using action_support::autoreleased;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The inner action of a reversed ease; eases only wrap interval actions.
ActionInterval* reversedInner(const ActionInterval& inner) {
    return dynamic_cast<ActionInterval*>(inner.reverse());
}

ActionInterval* clonedInner(const ActionInterval& inner) {
    return dynamic_cast<ActionInterval*>(inner.clone());
}

template <class T>
T* createEase(ActionInterval* inner) {
    // Checked here because `initWithAction` reads the inner action's duration without a test of
    // its own.
    if (!inner)
        return nullptr;
    auto* ease = autoreleased<T>();
    ease->initWithAction(inner);
    return ease;
}

template <class T>
T* createElastic(ActionInterval* inner, float period) {
    if (!inner)
        return nullptr;
    auto* ease = autoreleased<T>();
    ease->initWithAction(inner, period);
    return ease;
}

// The oscillation of the elastic curves at offset u from their end or start;
// -1 everywhere when there is no period, which leaves the bare envelope.
float elasticWave(float u, float period) {
    if (period == 0)
        return -1;
    // At u = 0 this is sin(-pi / 2) = -1 for any other period, so the in curve arrives at 1 and
    // the out curve leaves from 0.
    return std::sin((u - period / 4) * 2 * kPi / period);
}

}  // namespace

// --- ActionEase -----------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* inner) {
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Set before the inner start, so that a `stop` arriving during that start still reaches the
    // inner action.
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_innerRunning) {
        // Cleared first, so that a nested `stop` does not stop the inner action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// The inner action receives a fraction, not seconds; a composite inside converts it back using its
// own duration. Elastic curves can pass values below 0 or above 1, so the inner action has to cope
// with both.
void ActionEase::update(float t) {
    // The ends are exact so that the inner action lands where it should.
    _inner->update(t <= 0 || t >= 1 ? t : ease(t));
}

// --- Sine -----------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createEase<EaseSineIn>(inner);
}
float EaseSineIn::ease(float t) const {
    // Halfway through time the inner action is at about 0.29 of its progress; the out curve is at
    // about 0.71 there.
    return 1 - std::cos(t * kPi / 2);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseSineIn::reverse() const {
    // Played backwards, a curve f becomes 1 - f(1 - t), which for this one is exactly sin(t * pi /
    // 2).
    return EaseSineOut::create(reversedInner(*_inner));
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createEase<EaseSineOut>(inner);
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(reversedInner(*_inner));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createEase<EaseSineInOut>(inner);
}
float EaseSineInOut::ease(float t) const {
    return (1 - std::cos(t * kPi)) / 2;
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseSineInOut::reverse() const {
    // This curve is its own mirror image, so only the inner action has to be reversed.
    return create(reversedInner(*_inner));
}

// --- Cubic ----------------------------------------------------------------------

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* inner) {
    return createEase<EaseCubicActionIn>(inner);
}
float EaseCubicActionIn::ease(float t) const {
    return t * t * t;
}
EaseCubicActionIn* EaseCubicActionIn::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseCubicActionIn::reverse() const {
    return EaseCubicActionOut::create(reversedInner(*_inner));
}

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* inner) {
    return createEase<EaseCubicActionOut>(inner);
}
float EaseCubicActionOut::ease(float t) const {
    float u = t - 1;
    // The cube of u is negative or zero here, so the result climbs towards 1 from below: t = 0.5
    // gives -0.125 + 1 = 0.875.
    return u * u * u + 1;
}
EaseCubicActionOut* EaseCubicActionOut::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseCubicActionOut::reverse() const {
    return EaseCubicActionIn::create(reversedInner(*_inner));
}

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* inner) {
    return createEase<EaseCubicActionInOut>(inner);
}
float EaseCubicActionInOut::ease(float t) const {
    // Both halves give 0.5 at t = 0.5 (4 * 0.125 and 1 - 4 * 0.125), so the curve has no jump at
    // the switch.
    if (t < 0.5f)
        return 4 * t * t * t;
    float u = t - 1;
    return 4 * u * u * u + 1;
}
EaseCubicActionInOut* EaseCubicActionInOut::clone() const {
    return create(clonedInner(*_inner));
}
ActionEase* EaseCubicActionInOut::reverse() const {
    return create(reversedInner(*_inner));
}

// --- Elastic --------------------------------------------------------------------

bool EaseElastic::initWithAction(ActionInterval* inner, float period) {
    _period = period;
    return ActionEase::initWithAction(inner);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    return createElastic<EaseElasticIn>(inner, period);
}
float EaseElasticIn::ease(float t) const {
    float u = t - 1;
    // Near t = 0 the envelope is still 2^-10, about 0.001, so the formula alone does not begin at
    // exactly 0; the base class passes the ends through unchanged for that reason.
    return -std::exp2(10 * u) * elasticWave(u, _period);
}
EaseElasticIn* EaseElasticIn::clone() const {
    return create(clonedInner(*_inner), _period);
}
ActionEase* EaseElasticIn::reverse() const {
    // The wave has the same value at u and -u, so the out curve with an equal period is the exact
    // mirror image.
    return EaseElasticOut::create(reversedInner(*_inner), _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return createElastic<EaseElasticOut>(inner, period);
}
float EaseElasticOut::ease(float t) const {
    // With a period of 0.3, t = 0.15 puts the sine at its peak of 1 and the envelope at about
    // 0.35, so progress overshoots to about 1.35.
    return std::exp2(-10 * t) * elasticWave(t, _period) + 1;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(clonedInner(*_inner), _period);
}
ActionEase* EaseElasticOut::reverse() const {
    return EaseElasticIn::create(reversedInner(*_inner), _period);
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* inner, float period) {
    return createElastic<EaseElasticInOut>(inner, period);
}
float EaseElasticInOut::ease(float t) const {
    // Maps the two halves of t to u from -1 to 0 and from 0 to 1. At u = 0 the wave is -1 and both
    // formulas give 0.5, so the halves join.
    float u = 2 * t - 1;
    if (u < 0)
        return -0.5f * std::exp2(10 * u) * elasticWave(u, _period);
    return 0.5f * std::exp2(-10 * u) * elasticWave(u, _period) + 1;
}
EaseElasticInOut* EaseElasticInOut::clone() const {
    return create(clonedInner(*_inner), _period);
}
ActionEase* EaseElasticInOut::reverse() const {
    return create(reversedInner(*_inner), _period);
}

}  // namespace engine
