#pragma once

#include "engine/action/Action.h"

namespace engine {

/// Does nothing for its duration: "wait x, then y" is a sequence of a delay
/// and y, and a running delay keeps its node busy.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
