#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

/// Shows a snapshot of another node with the opaque parts of a mask sprite
/// cut out of it. Object and mask are drawn with their own transforms, so the
/// snapshot lines up with them when this node stands at (0, 0). The snapshot
/// is taken by `mask()` and does not follow the object afterwards.
class ObjectMask : public engine::Node {
public:
    /// A new, autoreleased mask of `object` through `maskSprite`.
    static ObjectMask* createMaskForObject(engine::Node* object, engine::Sprite* maskSprite);

    ~ObjectMask() override;

    virtual engine::RenderTexture* getMasked() const { return _maskedTexture.get(); }
    virtual void setMasked(engine::RenderTexture* masked) { _maskedTexture = masked; }

    bool initWithObject(engine::Node* object, engine::Sprite* maskSprite);
    /// Draws the object through the mask into the snapshot, over what it held.
    void mask() { maskWithoutClear(); }
    void maskWithoutClear();

private:
    ObjectMask() = default;

    engine::RefPtr<engine::Sprite> _maskSprite;
    engine::RefPtr<engine::Node> _object;
    engine::RefPtr<engine::RenderTexture> _maskedTexture;
};
