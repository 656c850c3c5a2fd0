/*
 * These actions turn a node to an angle or by an angle. The first works out the shorter signed
 * turn when it starts and blends along it; the second applies its turn as given, so 720 means two
 * full turns. The turn by an angle tracks the node through _origin, so other rotations running at
 * the same time are kept.
 */
#include "engine/action/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = autoreleased<RotateTo>();
    action->initWithDuration(duration);
    action->_end = degrees;
    return action;
}

float RotateTo::shortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20. A half turn either way comes out as 180.
    float turn = std::fmod(to - from, 360.0f);  // in (-360, 360)
    if (turn > 180)
        turn -= 360;
    if (turn <= -180)
        turn += 360;
    return turn;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    _start = target->getRotation();
    // A node at 350 sent to 10 passes through angles up to 370 before the last step writes 10.
    _turn = shortestTurn(_start, _end);
}

void RotateTo::update(float t) {
    if (!_target)
        return;
    // At the end the given angle itself, not an equivalent one a turn away:
    // callers compare the rotation with what they asked for.
    _target->setRotation(t == 1 ? _end : _start + _turn * t);
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}
RotateTo* RotateTo::reverse() const {
    return clone();
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = autoreleased<RotateBy>();
    action->initWithDuration(duration);
    action->_turn = degrees;
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _origin.reset(target->getRotation());
}

void RotateBy::update(float t) {
    if (!_target)
        return;
    float angle = _origin.follow(_target->getRotation()) + _turn * t;
    _target->setRotation(angle);
    _origin.remember(angle);
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _turn);
}
RotateBy* RotateBy::reverse() const {
    return create(_duration, -_turn);
}

}  // namespace engine
