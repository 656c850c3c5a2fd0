#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace engine {

/// An action of zero length. Run on its own it takes effect on its first
/// step; inside a sequence, when the sequence reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

private:
    bool _done = false;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    /// A Hide.
    ActionInstant* reverse() const override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    /// A Show.
    ActionInstant* reverse() const override;
};

/// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override;

private:
    Vec2 _position;
};

/// Removes the target from its parent and stops its actions and callbacks.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
};

/// Calls a function. It may stop actions, remove nodes (its own target too),
/// run new actions or replace the scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> _function;
};

}  // namespace engine
