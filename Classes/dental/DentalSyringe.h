#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

/// A syringe that is first put on a spot and then pushed by a tap: the
/// liquid fills its barrel while the plunger goes down. It is placed at
/// most once before each push, so dragging it on over a second spot does not
/// claim that spot too.
class DentalSyringe {
public:
    static constexpr int kPlacedTag = 1;

    /// The liquid and the plunger inside the barrel.
    struct Parts {
        std::string liquid;
        /// From the middle of the barrel's top edge.
        engine::Vec2 liquidOffset;
        std::string plunger;
        /// From the barrel's centre.
        engine::Vec2 plungerOffset;
    };

    /// How the push looks.
    struct Push {
        float delay = 0.1f;
        float seconds = 1.2f;
        /// The liquid's y scale at the end of the push.
        float liquidScaleY = 1;
        engine::Vec2 plungerBy;
    };

    /// The liquid (empty, anchor at its top) and the plunger go behind
    /// `barrel`.
    void attach(engine::Sprite* barrel, const Parts& parts);

    /// Put on a spot: the syringe is tagged until its push starts.
    void place(engine::Vec2 where);
    bool isPlaced() const;
    bool isPushing() const;
    /// A tap at `point` (scene space) would push it now.
    bool canPush(engine::Vec2 point) const;
    /// The push; `done` (if any) runs when the plunger is down.
    void push(const Push& push, std::function<void()> done = nullptr);
    /// Empty barrel and plunger back up.
    void refill();

    engine::Sprite* barrel() const { return _barrel; }
    engine::Sprite* liquid() const { return _liquid; }
    engine::Sprite* plunger() const { return _plunger; }

private:
    engine::Vec2 plungerHome() const;

    engine::Sprite* _barrel = nullptr;
    engine::Sprite* _liquid = nullptr;
    engine::Sprite* _plunger = nullptr;
    engine::Vec2 _plungerOffset;
};
