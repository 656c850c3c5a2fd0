/*
 * Queues a pixel read when drawn and holds the result until the next read or reset.
 */
#include "core/HitDetectHelperNode.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

HitDetectHelperNode* HitDetectHelperNode::create() {
    auto* node = new HitDetectHelperNode();
    node->init();
    node->autorelease();
    return node;
}

// The queued command captures this node, so the node must live until the renderer has run it.
void HitDetectHelperNode::draw(engine::Renderer& renderer, const engine::AffineTransform&) {
    // Queued behind what was drawn before it, so the read sees those draws.
    renderer.addCustom([this](engine::Texture2D& target) { readPixel(target); });
}

// The pixel point is kept, so hitTest sets it only once.
void HitDetectHelperNode::resetPixel() {
    _pixelValue = engine::Color4B{};
    _pixelRead = false;
}

void HitDetectHelperNode::readPixel(const engine::Texture2D& target) {
    _pixelValue = target.pixelAt(static_cast<int>(_pixelPoint.x), static_cast<int>(_pixelPoint.y));
    _pixelRead = true;
}
