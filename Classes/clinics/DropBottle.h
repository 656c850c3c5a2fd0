#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// A dropper bottle that tips over a spot and lets one drop fall: the bottle
/// stays tipped where it dropped, the drop grows, falls and fades, and a
/// moment later the spot takes it (the scene's `landed`). Afterwards the
/// bottle is stood up again and put away.
class DropBottle {
public:
    struct Style {
        std::string dropPicture;
        engine::Vec2 dropAnchor{0.35f, 1};
        /// From the spot.
        engine::Vec2 bottleOffset{-50, -5};
        float tippedRotation = 130;
        engine::Vec2 dropOffset{23, -60};
        float growSeconds = 0.18f;
        engine::Vec2 fall{0, -30};
        float fallSeconds = 0.2f;
        float fadeSeconds = 0.2f;
        float landSeconds = 0.38f;
        int dropZ = 0;
    };

    void setup(engine::Sprite* bottle, engine::Node* dropParent, const Style& style);

    /// Tips the bottle over `spot`; `landed` runs when the drop reaches it.
    void dropOn(const engine::Vec2& spot, std::function<void()> landed);
    /// Stands the bottle up at `place`.
    void putAway(const engine::Vec2& place);

    engine::Sprite* getBottle() const { return Bottle; }

private:
    engine::Sprite* Bottle = nullptr;
    engine::Node* Drop_Parent = nullptr;
    Style Look;
};
