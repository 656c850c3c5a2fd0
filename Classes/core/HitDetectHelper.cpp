#include "core/HitDetectHelper.h"

#include "core/HitDetectHelperNode.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Made on first use and kept for the rest of the process.
engine::RefPtr<engine::RenderTexture> _sharedRenderTexture;
engine::RefPtr<HitDetectHelperNode> _helperNode;

/// The placement of a sprite that the test changes for a moment.
struct SavedPlacement {
    engine::Vec2 position;
    engine::Vec2 anchor;
    float rotationSkewX = 0;
    float rotationSkewY = 0;
    float skewX = 0;
    float skewY = 0;

    explicit SavedPlacement(const engine::Sprite& sprite)
        : position(sprite.getPosition()),
          anchor(sprite.getAnchorPoint()),
          rotationSkewX(sprite.getRotationSkewX()),
          rotationSkewY(sprite.getRotationSkewY()),
          skewX(sprite.getSkewX()),
          skewY(sprite.getSkewY()) {}

    void restore(engine::Sprite& sprite) const {
        sprite.setPosition(position);
        sprite.setAnchorPoint(anchor);
        sprite.setRotationSkewX(rotationSkewX);
        sprite.setRotationSkewY(rotationSkewY);
        sprite.setSkewX(skewX);
        sprite.setSkewY(skewY);
    }
};

}  // namespace

bool HitDetectHelper::hitTest(engine::Sprite* sprite, const engine::Vec2& point) {
    if (!sprite)
        return false;
    if (!_sharedRenderTexture) {
        _sharedRenderTexture = engine::RenderTexture::create(1, 1);
        _helperNode = HitDetectHelperNode::create();
        _helperNode->setPixelPoint(engine::Vec2(0, 0));
    } else {
        _helperNode->resetPixel();
    }

    engine::Sprite* tested = sprite;
    engine::RefPtr<engine::Sprite> batchCopy;
    if (sprite->isBatched()) {
        // A batched sprite cannot be drawn alone: test a lone copy instead.
        batchCopy = engine::Sprite::createWithTexture(
            sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
        batchCopy->setContentSize(sprite->getContentSize());
        tested = batchCopy.get();
    }

    // Upright, bottom-left at the origin, shifted so that `point` lands on
    // the target's only pixel. The shift is scaled because the point is in
    // node coordinates while the scale stays applied.
    _sharedRenderTexture->drawNowWithClear(0, 0, 0, 0, [tested, &point] {
        const SavedPlacement saved(*tested);
        tested->setAnchorPoint(engine::Vec2(0, 0));
        tested->setPosition(
            engine::Vec2(-point.x * tested->getScaleX(), -point.y * tested->getScaleY()));
        tested->setRotationSkewX(0);
        tested->setRotationSkewY(0);
        tested->setSkewX(0);
        tested->setSkewY(0);

        tested->visit();
        _helperNode->visit();

        saved.restore(*tested);
    });

    const engine::Color4B pixel = _helperNode->getPixelValue();
    return pixel.r != 0 || pixel.g != 0 || pixel.b != 0 || pixel.a != 0;
}
