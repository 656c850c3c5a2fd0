/*
 * Shows a texture, or a rectangle of one, as a single quad handed to the renderer. The create
 * functions pair construction with the matching init and return an autoreleased sprite. Picture
 * changes end in setTextureRect(), which makes the content size follow the rectangle. draw() then
 * copies the current state into a QuadCommand.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() = default;

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& name) {
    auto* sprite = new Sprite();
    sprite->initWithFile(name);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& textureRect, bool rotated) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, textureRect, rotated);
    sprite->autorelease();
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& name) {
    init();
    setTexture(name);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& textureRect, bool rotated) {
    init();
    // Set directly, because setTexture() would first select the whole texture; the caller's
    // rectangle is the one wanted here.
    _texture = texture;
    setTextureRect(textureRect, rotated);
    return true;
}

void Sprite::setTexture(const std::string& name) {
    setTexture(TextureCache::instance().addImage(name));
    // Must come after the call above: the pointer overload clears _textureName, so a name stored
    // earlier would be lost.
    _textureName = name;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _textureName.clear();
    // A null texture gives a 0 x 0 rectangle and content size, which draw() skips.
    const Size size = texture ? texture->getContentSize() : Size();
    setTextureRect(Rect(0, 0, size.width, size.height), false);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    _textureRect = rect;
    _textureRectRotated = rotated;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const uint8_t opacity = getDisplayedOpacity();
    if (!_texture || opacity == 0)
        return;
    // The quad takes its size from the content size, not from the texture rectangle, so a content
    // size set afterwards stretches the picture.
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    QuadCommand quad;
    quad.texture = _texture.get();
    quad.textureRect = _textureRect;
    quad.textureRectRotated = _textureRectRotated;
    quad.size = size;
    quad.flippedX = _flippedX;
    quad.flippedY = _flippedY;
    quad.transform = transform;
    quad.color = Color4B{getColor().r, getColor().g, getColor().b, opacity};
    quad.blend = _blendFunc;
    renderer.addQuad(quad);
}

}  // namespace engine
