#pragma once

#include "engine/base/Types.h"
#include "support/Harness.h"

namespace tendwell::testing {

/// One finger on the screen, the way a scene test drags a tool: down, any
/// number of moves, then lifted where it last was.
class Finger {
public:
    explicit Finger(Harness& harness) : _harness(harness) {}

    void down(engine::Vec2 point) {
        _last = point;
        _harness.touchDown(point);
    }
    void move(engine::Vec2 point) {
        _last = point;
        _harness.touchMove(point);
    }
    /// Up where the finger last was, then one frame.
    void lift() {
        _harness.touchUp(_last);
        _harness.step();
    }
    /// A tap, then `wait` seconds.
    void tap(engine::Vec2 point, float wait) {
        _harness.tap(point);
        _harness.runFor(wait);
    }
    engine::Vec2 last() const { return _last; }

private:
    Harness& _harness;
    engine::Vec2 _last;
};

}  // namespace tendwell::testing
