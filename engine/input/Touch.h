#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

/// One finger. Locations are in design units with the origin bottom-left;
/// the view location has the origin top-left.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location, float designHeight);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    /// The location with the origin at the top-left (y down).
    Vec2 getLocationInView() const { return Vec2(_location.x, _designHeight - _location.y); }
    Vec2 getPreviousLocationInView() const {
        return Vec2(_previousLocation.x, _designHeight - _previousLocation.y);
    }

    /// Moves the finger: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;

    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
    float _designHeight = 0;
};

}  // namespace engine
