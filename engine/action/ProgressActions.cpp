/*
 * These actions animate the percentage of a progress timer. startWithTarget() casts the node to
 * that type once and keeps the result, which update() uses to write the blended value. One variant
 * takes its start from the timer, the other is given both ends.
 */
#include "engine/action/ProgressActions.h"

#include "engine/action/ActionSupport.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

using action_support::autoreleased;
using action_support::lerp;

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = autoreleased<ProgressTo>();
    action->initWithDuration(duration);
    action->_to = percent;
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for a null target or another kind of node, and update() then does
    // nothing.
    _timer = dynamic_cast<ProgressTimer*>(target);
    if (_timer)
        _from = _timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (_timer && _target)
        _timer->setPercentage(lerp(_from, _to, t));
}

ProgressTo* ProgressTo::clone() const {
    return create(_duration, _to);
}
ProgressTo* ProgressTo::reverse() const {
    return clone();
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* action = autoreleased<ProgressFromTo>();
    action->initWithDuration(duration);
    action->_from = from;
    action->_to = to;
    return action;
}

// The timer's present percentage is not read, so it jumps to `from` when the first step is at t =
// 0.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t) {
    if (_timer && _target)
        _timer->setPercentage(lerp(_from, _to, t));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}
// Both ends are known up front, so swapping them is a true reverse.
ProgressFromTo* ProgressFromTo::reverse() const {
    return create(_duration, _to, _from);
}

}  // namespace engine
