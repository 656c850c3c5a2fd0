#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

Vec2 clamp01(const Vec2& v) {
    return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
}

/// Direction of a clockwise angle measured from 12 o'clock (y up).
Vec2 clockDirection(float angle) {
    return Vec2(std::sin(angle), std::cos(angle));
}

/// Where a ray from `from` (inside the unit square) leaves the square.
Vec2 exitPoint(const Vec2& from, const Vec2& direction) {
    constexpr float kEpsilon = 1e-6f;
    float t = 2;  // longer than any path inside the square
    if (direction.x > kEpsilon)
        t = std::min(t, (1 - from.x) / direction.x);
    if (direction.x < -kEpsilon)
        t = std::min(t, -from.x / direction.x);
    if (direction.y > kEpsilon)
        t = std::min(t, (1 - from.y) / direction.y);
    if (direction.y < -kEpsilon)
        t = std::min(t, -from.y / direction.y);
    return from + direction * t;
}

/// Outline of a clockwise sweep of `angle` radians from 12 o'clock around
/// `centre`, all in the unit square: the centre first, then the rim.
std::vector<Vec2> sweepFan(const Vec2& centre, float angle) {
    struct Corner {
        Vec2 point;
        float angle;
    };
    std::vector<Corner> corners;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        const Vec2 d = c - centre;
        float a = std::atan2(d.x, d.y);
        if (a < 0)
            a += kTwoPi;
        // Corners at angle 0 sit on the start ray (or under the centre):
        // they add nothing inside the sweep.
        if (a > 0 && a < angle)
            corners.push_back({c, a});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& l, const Corner& r) { return l.angle < r.angle; });

    std::vector<Vec2> fan{centre, exitPoint(centre, clockDirection(0))};
    for (const Corner& c : corners)
        fan.push_back(c.point);
    fan.push_back(exitPoint(centre, clockDirection(angle)));
    return fan;
}

/// Where a normalised point of the sprite's content (y up) is in its texture
/// (texels, y down), honouring flips and a region stored turned clockwise.
Vec2 texelOf(const Sprite& sprite, Vec2 p) {
    const Rect& r = sprite.getTextureRect();
    const float across = sprite.isFlippedX() ? 1 - p.x : p.x;
    const float down = sprite.isFlippedY() ? p.y : 1 - p.y;
    if (sprite.isTextureRectRotated()) {
        // Turned clockwise, the region's left edge became its top edge.
        return Vec2(r.origin.x + (1 - down) * r.size.height, r.origin.y + across * r.size.width);
    }
    return Vec2(r.origin.x + across * r.size.width, r.origin.y + down * r.size.height);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    Node::init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = clamp01(rate);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_sprite || !_sprite->getTexture())
        return;
    const Size& size = getContentSize();
    const unsigned opacity = unsigned(_sprite->getDisplayedOpacity()) * getDisplayedOpacity() / 255;
    if (size.width <= 0 || size.height <= 0 || opacity == 0 || _percentage <= 0)
        return;
    const float fraction = _percentage / 100;

    // The visible shape as a triangle fan in normalised sprite space.
    std::vector<Vec2> fan;
    if (_type == Type::BAR) {
        const Vec2 from = _reverseDirection ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
        // Each axis shows `shown` of the sprite; the hidden rest is shared
        // out on both sides in the proportion the midpoint gives.
        const Vec2 shown(1 - _barChangeRate.x * (1 - fraction),
                         1 - _barChangeRate.y * (1 - fraction));
        if (shown.x <= 0 || shown.y <= 0)
            return;
        const Vec2 low(from.x * (1 - shown.x), from.y * (1 - shown.y));
        const Vec2 high = low + shown;
        fan = {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)};
    } else {
        // A counter-clockwise sweep is the mirror image of a clockwise one.
        const Vec2 centre = _reverseDirection ? Vec2(1 - _midpoint.x, _midpoint.y) : _midpoint;
        fan = sweepFan(centre, fraction * kTwoPi);
        if (_reverseDirection) {
            for (Vec2& p : fan)
                p.x = 1 - p.x;
        }
    }

    TrianglesCommand command;
    command.texture = _sprite->getTexture();
    command.blend = _sprite->getBlendFunc();
    const Color3B& tint = _sprite->getColor();
    const Color4B color{tint.r, tint.g, tint.b, static_cast<uint8_t>(opacity)};
    command.vertices.reserve(fan.size());
    for (const Vec2& p : fan) {
        const Vec2 local(p.x * size.width, p.y * size.height);
        command.vertices.push_back(Vertex{transform.apply(local), texelOf(*_sprite, p), color});
    }
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        command.indices.insert(command.indices.end(), {uint16_t(0), static_cast<uint16_t>(i),
                                                       static_cast<uint16_t>(i + 1)});
    }
    renderer.addTriangles(std::move(command));
}

}  // namespace engine
