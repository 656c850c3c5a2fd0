/*
 * Builds autoreleased touches and shifts their positions as the finger moves.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location, float designHeight) {
    auto* touch = new Touch();
    touch->_id = id;
    // All three start equal, so getDelta is zero until the first moveTo.
    touch->_location = touch->_previousLocation = touch->_startLocation = location;
    touch->_designHeight = designHeight;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

}  // namespace engine
