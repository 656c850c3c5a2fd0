/*
 * These actions scale a node to given scales or by given factors, with x and y handled separately.
 * Scaling by a factor is turned into a fixed difference at the start, so its steps are additive
 * and combine with other scale changes through _origin. The single-value create() overloads pass
 * the same number for both axes.
 */
#include "engine/action/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;
using action_support::lerp;

namespace {

Vec2 scaleOf(const Node& node) {
    return Vec2(node.getScaleX(), node.getScaleY());
}

// Zero has no inverse, so it is returned as it is to avoid dividing by it.
float inverseFactor(float factor) {
    return factor == 0 ? 0 : 1 / factor;
}

}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = autoreleased<ScaleTo>();
    action->initWithDuration(duration);
    action->_end = Vec2(scaleX, scaleY);
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = scaleOf(*target);
}

void ScaleTo::update(float t) {
    if (!_target)
        return;
    Vec2 scale = lerp(_start, _end, t);
    _target->setScale(scale.x, scale.y);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _end.x, _end.y);
}
ScaleTo* ScaleTo::reverse() const {
    return clone();
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = autoreleased<ScaleBy>();
    action->initWithDuration(duration);
    action->_factor = Vec2(factorX, factorY);
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    Vec2 start = scaleOf(*target);
    _origin.reset(start);
    // The factor applies to the scale found at the start: scale 2 with factor 3 gives a delta of 4
    // and ends at 6. An axis that starts at 0 has delta 0 and is not changed.
    _delta = Vec2(start.x * _factor.x - start.x, start.y * _factor.y - start.y);
}

void ScaleBy::update(float t) {
    if (!_target)
        return;
    Vec2 scale = _origin.follow(scaleOf(*_target)) + _delta * t;
    _target->setScale(scale.x, scale.y);
    _origin.remember(scale);
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factor.x, _factor.y);
}
// Run after the original, this restores the scale: 2 by factor 4 gives 8, and 8 by 0.25 gives 2
// again.
ScaleBy* ScaleBy::reverse() const {
    return create(_duration, inverseFactor(_factor.x), inverseFactor(_factor.y));
}

}  // namespace engine
