#pragma once

namespace engine {
class Sprite;
struct Vec2;
}  // namespace engine

/// An ornament the patient wears that the finger can drag about; let go, it
/// settles with a squash.
class DecorOrnament {
public:
    void setSprite(engine::Sprite* sprite) { Sprite = sprite; }
    engine::Sprite* getSprite() const { return Sprite; }

    /// Starts a drag when the ornament shows and `point` (in its parent's
    /// space) lies on it.
    bool grab(const engine::Vec2& point);
    /// Follows the finger while dragged.
    void follow(const engine::Vec2& point);
    /// Ends a drag: the ornament settles. Nothing happens when none runs.
    void release();
    bool isDragged() const { return Dragged; }

private:
    engine::Sprite* Sprite = nullptr;
    bool Dragged = false;
};
