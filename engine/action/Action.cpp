#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

bool Action::isDone() const {
    return true;
}

void FiniteTimeAction::updateAtTime(double time) {
    update(progressAt(time));
}

float FiniteTimeAction::progressAt(double time) const {
    if (isFinishedAt(time))
        return 1;
    // Not finished implies a positive duration.
    return static_cast<float>(std::clamp(time / _duration, 0.0, 1.0));
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    // The first step shows the start state: the frame that started the action
    // has already been drawn without it.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // The last step lands exactly on the end, whatever the rounding of the sum.
    updateAtTime(isDone() ? static_cast<double>(_duration) : _elapsed);
}

bool ActionInterval::isDone() const {
    return !_firstTick && isFinishedAt(_elapsed);
}

}  // namespace engine
