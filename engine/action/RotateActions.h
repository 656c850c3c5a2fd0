#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionSupport.h"

namespace engine {

/// Turns the target to an angle (degrees, clockwise) the short way round:
/// the turn is the difference normalised into (-180, 180]. The last step sets
/// the angle exactly as given.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    /// A copy: the way back depends on the angle the target started at.
    RotateTo* reverse() const override;

    /// `to - from` normalised into (-180, 180].
    static float shortestTurn(float from, float to);

private:
    float _start = 0;
    float _turn = 0;
    float _end = 0;
};

/// Turns the target by an angle (degrees, clockwise). Each step applies the
/// change since the previous step, so that turns from other actions add to it.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    /// A RotateBy of the opposite angle.
    RotateBy* reverse() const override;

private:
    float _turn = 0;
    action_support::StackedOrigin<float> _origin;
};

}  // namespace engine
