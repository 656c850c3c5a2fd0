#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

/// The pliers that pull a loose tooth in two moves: the grip leaves them on
/// the tooth with the pointing hand beside it, and only a tap on the tooth
/// pulls it. While they hold, the screen ignores every other touch.
class DentalPliers {
public:
    /// Where the gripping pliers sit and how they are turned.
    struct Grip {
        engine::Vec2 place;
        float rotation = 0;
        /// Where the pointing hand shows the tooth to tap.
        engine::Vec2 pointer;
    };

    /// `pliers` is the drag sprite, `holder` its thumbnail, `pointer` the
    /// pointing hand.
    void attach(engine::Sprite* pliers, engine::Sprite* holder, engine::Sprite* pointer);

    /// The pliers close on `tooth` and stay there.
    void grip(engine::Sprite* tooth, const Grip& grip);
    bool isHolding() const { return _tooth != nullptr; }
    engine::Sprite* heldTooth() const { return _tooth; }
    /// Whether a touch at `point` (scene space) is on the held tooth.
    bool touchesTooth(engine::Vec2 point) const;

    /// The tap on the tooth: the pliers hop and fly back to the panel, the
    /// tooth hops and drops out of the mouth; `holderBack` runs once the
    /// thumbnail shows again.
    void pull(std::function<void()> holderBack);

private:
    engine::Sprite* _pliers = nullptr;
    engine::Sprite* _holder = nullptr;
    engine::Sprite* _pointer = nullptr;
    engine::Sprite* _tooth = nullptr;
};
