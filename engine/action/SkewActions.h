#pragma once

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace engine {

/// Skews the target to the given x and y skew angles (degrees), where it
/// ends exactly.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;
    /// A copy: the way back depends on the skew the target started with.
    SkewTo* reverse() const override;

private:
    Vec2 _start;
    Vec2 _end;
};

}  // namespace engine
