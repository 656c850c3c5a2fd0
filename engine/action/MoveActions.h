#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionSupport.h"
#include "engine/base/Types.h"

namespace engine {

/// Moves the target by an offset. Each step applies the change since the
/// previous step, so that moves from other actions add to it.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    /// A MoveBy of the opposite offset.
    MoveBy* reverse() const override;

private:
    Vec2 _delta;
    action_support::StackedOrigin<Vec2> _origin;
};

/// Moves the target in a straight line to a position, where it ends exactly.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    /// A copy: the way back depends on where the target started.
    MoveTo* reverse() const override;

private:
    Vec2 _start;
    Vec2 _end;
};

/// Moves the target by an offset in `jumps` equal hops of `height` units:
/// y = height * 4 * f * (1 - f) above the straight line, f the fraction of
/// the current hop. Adds up with other moves like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    /// A JumpBy of the opposite offset with the same hops.
    JumpBy* reverse() const override;

private:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    action_support::StackedOrigin<Vec2> _origin;
};

/// Jumps the target to a position (hops as in JumpBy), where it ends exactly.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    /// A copy: the way back depends on where the target started.
    JumpTo* reverse() const override;

private:
    Vec2 _start;
    Vec2 _end;
    float _height = 0;
    int _jumps = 1;
};

}  // namespace engine
