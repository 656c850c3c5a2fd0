/*
 * These actions animate a node's opacity or colour over a duration. Each create() builds an
 * autoreleased action that holds the goal but not the start, which startWithTarget() reads from
 * the node. update(t) then writes the blend of start and goal, so it needs startWithTarget() to
 * have run first. Fading in and fading out are the same fade with a fixed goal of 255 or 0.
 */
#include "engine/action/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;

namespace {

// Eases may overshoot, so the value is clamped into a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // The signed difference lets values fall as well as rise: 200 to 100 at t = 0.25 gives 175.
    // With an overshoot, 200 to 250 at t = 1.2 gives 260, which the cast would wrap to 4 without
    // the clamp.
    float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = autoreleased<FadeTo>();
    action->initFade(duration, opacity);
    return action;
}

// _end is private, so the derived fades set their goal through this method.
void FadeTo::initFade(float duration, uint8_t opacity) {
    initWithDuration(duration);
    _end = opacity;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target)
        _target->setOpacity(lerpByte(_start, _end, t));
}

// The recorded start is not passed on; the copy reads its own when it is started.
FadeTo* FadeTo::clone() const {
    return create(_duration, _end);
}
FadeTo* FadeTo::reverse() const {
    return clone();
}

FadeIn* FadeIn::create(float duration) {
    auto* action = autoreleased<FadeIn>();
    action->initFade(duration, 255);
    return action;
}
// Without this override a copy would be a plain FadeTo, whose reverse() is another copy and not a
// fade to 0.
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = autoreleased<FadeOut>();
    action->initFade(duration, 0);
    return action;
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = autoreleased<TintTo>();
    action->initWithDuration(duration);
    action->_end = color;
    return action;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getColor();
}

void TintTo::update(float t) {
    if (!_target)
        return;
    _target->setColor(Color3B{lerpByte(_start.r, _end.r, t), lerpByte(_start.g, _end.g, t),
                              lerpByte(_start.b, _end.b, t)});
}

TintTo* TintTo::clone() const {
    return create(_duration, _end);
}
TintTo* TintTo::reverse() const {
    return clone();
}

}  // namespace engine
