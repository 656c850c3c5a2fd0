#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

/// What a decoration scene paints, stamps and erases: a window-sized render
/// target at the centre of the scene. A stroke draws one brush stamp per
/// unit of its length, so fast strokes stay whole; the eraser is the same
/// brush punching the canvas clear.
class DecorCanvas {
public:
    static constexpr const char* kBrush = "Brush_1.png";
    /// Painting brushes are drawn larger than the eraser's.
    static constexpr float kBrushScale = 1.12f;

    /// Adds the target to `parent` at z `z`.
    void build(engine::Node* parent, int z);

    /// Paints in `colour` from `current` back to `previous`.
    void paint(const engine::Vec2& current, const engine::Vec2& previous,
               const engine::Color3B& colour);
    /// Erases from `current` back to `previous`.
    void erase(const engine::Vec2& current, const engine::Vec2& previous);
    /// Draws the picture `sticker` centred at `point`.
    void stamp(const std::string& sticker, const engine::Vec2& point);
    /// Everything painted, stamped or erased is gone.
    void clear();

    engine::RenderTexture* getTarget() const { return Target; }

private:
    /// One stroke of the brush, as the caller dressed it.
    void stroke(engine::Node* brush, const engine::Vec2& current, const engine::Vec2& previous);

    engine::RenderTexture* Target = nullptr;
};
