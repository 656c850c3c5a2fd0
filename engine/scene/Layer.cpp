/*
 * Sets up window-sized layers and paints the coloured kind as a single quad. The create functions
 * hand back autoreleased objects, so a caller that wants to keep one must add it to a parent or
 * retain it.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the anchor rules and the window size; the size must be replaced after it,
    // or the requested one would be lost.
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0)
        return;
    QuadCommand quad;
    quad.size = getContentSize();
    quad.transform = transform;
    // The colour goes out unmultiplied with the opacity as its alpha, which is why the blend mode
    // is the non-premultiplied one.
    quad.color = Color4B{getColor().r, getColor().g, getColor().b, opacity};
    quad.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    renderer.addQuad(quad);
}

}  // namespace engine
