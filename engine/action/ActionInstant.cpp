#include "engine/action/ActionInstant.h"

#include "engine/action/ActionSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

using action_support::autoreleased;

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float /*dt*/) {
    // Marked done first: the effect may stop this very action.
    _done = true;
    update(1);
}

Show* Show::create() {
    return autoreleased<Show>();
}
void Show::update(float /*t*/) {
    if (_target)
        _target->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased<Hide>();
}
void Hide::update(float /*t*/) {
    if (_target)
        _target->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

Place* Place::create(const Vec2& position) {
    auto* action = autoreleased<Place>();
    action->_position = position;
    return action;
}
void Place::update(float /*t*/) {
    if (_target)
        _target->setPosition(_position);
}
Place* Place::clone() const {
    return create(_position);
}
Place* Place::reverse() const {
    return clone();
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased<RemoveSelf>();
}
void RemoveSelf::update(float /*t*/) {
    if (_target)
        _target->removeFromParent();
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = autoreleased<CallFunc>();
    action->_function = std::move(function);
    return action;
}
void CallFunc::update(float /*t*/) {
    // The function may drop the last reference to this action (by stopping
    // it or removing its node) while it still runs.
    RefPtr<CallFunc> keepAlive(this);
    if (_function)
        _function();
}
CallFunc* CallFunc::clone() const {
    return create(_function);
}
CallFunc* CallFunc::reverse() const {
    return clone();
}

}  // namespace engine
