#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionSupport.h"
#include "engine/base/Types.h"

namespace engine {

/// Scales the target to the given x and y scales, where it ends exactly.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    /// A copy: the way back depends on the scale the target started with.
    ScaleTo* reverse() const override;

private:
    Vec2 _start;
    Vec2 _end;
};

/// Multiplies the target's scales by the given factors over the duration.
/// Each step applies the change since the previous step, so that scale
/// changes from other actions add to it.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    /// A ScaleBy of the inverse factors (a zero factor stays zero).
    ScaleBy* reverse() const override;

private:
    Vec2 _factor{1, 1};
    Vec2 _delta;
    action_support::StackedOrigin<Vec2> _origin;
};

}  // namespace engine
