/*
 * This action blends a node's two skew angles from the values found in startWithTarget() to the
 * given ones. Both angles travel in one Vec2, so a single lerp serves both axes.
 */
#include "engine/action/SkewActions.h"

#include "engine/action/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;
using action_support::lerp;

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* action = autoreleased<SkewTo>();
    action->initWithDuration(duration);
    action->_end = Vec2(skewX, skewY);
    return action;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = Vec2(target->getSkewX(), target->getSkewY());
}

// Each step overwrites both angles, so skews set by others meanwhile are lost.
void SkewTo::update(float t) {
    if (!_target)
        return;
    Vec2 skew = lerp(_start, _end, t);
    _target->setSkewX(skew.x);
    _target->setSkewY(skew.y);
}

SkewTo* SkewTo::clone() const {
    return create(_duration, _end.x, _end.y);
}
SkewTo* SkewTo::reverse() const {
    return clone();
}

}  // namespace engine
