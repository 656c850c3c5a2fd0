/*
 * Draws layers into an off-screen snapshot and cuts a lens-sized sprite out of its texture. setup
 * comes first, because snap, showAt and the picture methods use the pointers it stores. showAt
 * reads whatever the last snap left in the texture, so a change in the layers shows only after
 * another snap.
 */
#include "clinics/XRayLens.h"

#include <algorithm>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void XRayLens::setup(RenderTexture* snapshot, Node* pictureParent, Sprite* lens) {
    Snapshot = snapshot;
    Picture_Parent = pictureParent;
    Lens = lens;
}

void XRayLens::snap(const std::vector<Node*>& layers) const {
    Snapshot->clearNow(0, 0, 0, 0);
    for (Node* layer : layers)
        layer->setVisible(true);
    Snapshot->drawNow([&layers] {
        for (Node* layer : layers)
            layer->visit();
    });
    // Layers end hidden even if they were visible before the call.
    for (Node* layer : layers)
        layer->setVisible(false);
}

Rect XRayLens::clampedInto(const Rect& rect, const Size& bounds) {
    // Size is cut before position, so that the upper limits below never fall under 0, which
    // std::clamp needs. With bounds 100 wide, x 90 and width 30 give x 70; width 130 becomes 100
    // at x 0.
    const float width = std::clamp(rect.size.width, 0.0f, bounds.width);
    const float height = std::clamp(rect.size.height, 0.0f, bounds.height);
    const float x = std::clamp(rect.origin.x, 0.0f, bounds.width - width);
    const float y = std::clamp(rect.origin.y, 0.0f, bounds.height - height);
    return Rect(x, y, width, height);
}

void XRayLens::showAt(const Vec2& corner, float inset) {
    // Dropping the old picture first keeps one child under the tag, the one getPicture finds.
    removePicture();
    Texture2D* texture = Snapshot->getTexture();
    const Size lensSize = Lens->getContentSize();
    const Rect wanted(corner.x, corner.y, lensSize.width - inset, lensSize.height - inset);
    Sprite* picture =
        Sprite::createWithTexture(texture, clampedInto(wanted, texture->getContentSize()));
    // The snapshot keeps its first row at the bottom.
    picture->setFlippedY(true);
    picture->setPosition(Lens->getPosition());
    Picture_Parent->addChild(picture, kPictureZ, kPictureTag);
}

void XRayLens::removePicture() const {
    Picture_Parent->removeChildByTag(kPictureTag);
}

Sprite* XRayLens::getPicture() const {
    return static_cast<Sprite*>(Picture_Parent->getChildByTag(kPictureTag));
}
