/*
 * These actions move a node by an offset or to a position, either straight or in hops. The "to"
 * variants record the start once and overwrite the position at each step, so moves made by others
 * in between are lost. The "by" variants pass the node's current position through _origin at each
 * step, which lets several of them run on one node and add up. Both kinds need startWithTarget()
 * before the first update().
 */
#include "engine/action/MoveActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;
using action_support::lerp;

namespace {

// Height above the straight line at progress t; zero at the end of every hop.
float hopHeight(float height, int jumps, float t) {
    // The fraction within the current hop peaks at one half. With height 10 and 2 jumps, t = 0.125
    // gives hop 0.25 and height 7.5, t = 0.25 gives the full 10, and t = 0.5 lands at 0. With 0
    // jumps the path stays straight.
    float hop = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return height * 4 * hop * (1 - hop);
}

}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = autoreleased<MoveBy>();
    action->initWithDuration(duration);
    action->_delta = delta;
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _origin.reset(target->getPosition());
}

void MoveBy::update(float t) {
    if (!_target)
        return;
    // With origin 10 and delta 100, t = 0.1 writes 20. If another action then shifts the node to
    // 25, the step at t = 0.2 continues from origin 15 and writes 35.
    Vec2 position = _origin.follow(_target->getPosition()) + _delta * t;
    _target->setPosition(position);
    // This has to follow each write; otherwise the next step would take this action's own move for
    // one made by others.
    _origin.remember(position);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
// Only the offset is needed here, so unlike MoveTo this can be reversed before it has ever
// started.
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = autoreleased<MoveTo>();
    action->initWithDuration(duration);
    action->_end = position;
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target)
        _target->setPosition(lerp(_start, _end, t));
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}
MoveTo* MoveTo::reverse() const {
    return clone();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = autoreleased<JumpBy>();
    action->initWithDuration(duration);
    action->_delta = delta;
    action->_height = height;
    action->_jumps = jumps;
    return action;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _origin.reset(target->getPosition());
}

void JumpBy::update(float t) {
    if (!_target)
        return;
    Vec2 offset = _delta * t + Vec2(0, hopHeight(_height, _jumps, t));
    Vec2 position = _origin.follow(_target->getPosition()) + offset;
    _target->setPosition(position);
    _origin.remember(position);
}

JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}
// The height keeps its sign, so the hops rise on the way back too.
JumpBy* JumpBy::reverse() const {
    return create(_duration, -_delta, _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = autoreleased<JumpTo>();
    action->initWithDuration(duration);
    action->_end = position;
    action->_height = height;
    action->_jumps = jumps;
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target)
        return;
    // For whole hops the added height is zero at t = 1, leaving just the end position.
    _target->setPosition(lerp(_start, _end, t) + Vec2(0, hopHeight(_height, _jumps, t)));
}

JumpTo* JumpTo::clone() const {
    return create(_duration, _end, _height, _jumps);
}
JumpTo* JumpTo::reverse() const {
    return clone();
}

}  // namespace engine
