/*
 * Provides an interval action that only lets time pass; a wait is the same in both directions, so
 * reversing it just clones.
 */
#include "engine/action/DelayTime.h"

#include "engine/action/ActionSupport.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = action_support::autoreleased<DelayTime>();
    action->initWithDuration(duration);
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}
DelayTime* DelayTime::reverse() const {
    return clone();
}

}  // namespace engine
