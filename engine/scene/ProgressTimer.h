#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {

/// Shows part of a sprite given by a percentage: a bar that grows from a
/// midpoint, or a clockwise sweep from 12 o'clock. The sprite is drawn by the
/// timer (it is not a child): its picture, texture rectangle, flips, colour,
/// opacity and blend function are used; its position and scale are not.
/// Content size = the sprite's; anchor (0.5, 0.5).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    /// A radial timer at 0 percent showing `sprite` (may be null: nothing drawn).
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }

    /// Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    /// Normalised point of the sprite (each coordinate clamped to [0, 1]):
    /// the centre of the sweep, or where the bar grows from. A bar with
    /// midpoint (0, y) grows from the left edge, (1, y) from the right one,
    /// (x, 1) from the top.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }

    /// How much each axis of a bar follows the percentage (each clamped to
    /// [0, 1]): (1, 0) grows horizontally only, (0, 1) vertically only, (1, 1)
    /// both; an axis at 0 always shows in full.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    /// Radial: sweep counter-clockwise. Bar: grow from the mirrored midpoint.
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverseDirection = false;
};

}  // namespace engine
