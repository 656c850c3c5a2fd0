/*
 * Draws brush strokes and stickers into one render target, where they add up until it is cleared.
 * The target must be built before anything is drawn. Painting and erasing only dress the brush
 * differently, then share the same stroke loop.
 */
#include "clinics/DecorCanvas.h"

#include "clinics/DecorSnapshot.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void DecorCanvas::build(Node* parent, int z) {
    Target = DecorSnapshot::windowTarget();
    parent->addChild(Target, z);
}

void DecorCanvas::paint(const Vec2& current, const Vec2& previous, const Color3B& colour) {
    Sprite* brush = Sprite::create(kBrush);
    brush->setScale(kBrushScale);
    brush->setColor(colour);
    stroke(brush, current, previous);
}

void DecorCanvas::erase(const Vec2& current, const Vec2& previous) {
    Sprite* brush = Sprite::create(kBrush);
    brush->setBlendFunc(BlendFunc::ERASE);
    stroke(brush, current, previous);
}

void DecorCanvas::stroke(Node* brush, const Vec2& current, const Vec2& previous) {
    const float distance = current.distance(previous);
    Target->drawNow([&] {
        // A length of 2.5 gives stamps at 0, 0.4 and 0.8 of the way from `current` to `previous`.
        // Without the zero check below, a touch that did not move would divide by zero; it leaves
        // one stamp at `current`.
        for (int k = 0; static_cast<float>(k) <= distance; ++k) {
            const float along = distance > 0 ? static_cast<float>(k) / distance : 0;
            brush->setPosition(current + (previous - current) * along);
            brush->visit();
        }
    });
}

void DecorCanvas::stamp(const std::string& sticker, const Vec2& point) {
    Sprite* picture = Sprite::create(sticker);
    picture->setPosition(point);
    Target->drawNow(picture);
}

void DecorCanvas::clear() {
    Target->clearNow(0, 0, 0, 0);
}
