#pragma once

#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

/// Pixel-accurate touch test for sprites of irregular shape. Draws the sprite
/// into a one-pixel target and reads that pixel back at once, so it costs a
/// render pass: call it on touch-began only, for the few candidates whose
/// turn it is, and never while another off-screen target is being drawn.
class HitDetectHelper {
public:
    HitDetectHelper() = delete;

    /// True when the sprite shows anything (any non-zero byte) at `point`,
    /// given in the sprite's own node coordinates. The sprite is left exactly
    /// as it was.
    static bool hitTest(engine::Sprite* sprite, const engine::Vec2& point);
};
