#include "core/ObjectMask.h"

#include "engine/director/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

ObjectMask* ObjectMask::createMaskForObject(engine::Node* object, engine::Sprite* maskSprite) {
    auto* objectMask = new ObjectMask();
    objectMask->initWithObject(object, maskSprite);
    objectMask->autorelease();
    return objectMask;
}

ObjectMask::~ObjectMask() = default;

bool ObjectMask::initWithObject(engine::Node* object, engine::Sprite* maskSprite) {
    Node::init();
    _object = object;
    _maskSprite = maskSprite;
    // Where the mask is opaque it takes the alpha away from what is below.
    if (_maskSprite)
        _maskSprite->setBlendFunc(engine::BlendFunc::ERASE);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _maskedTexture = engine::RenderTexture::create(static_cast<int>(window.width),
                                                   static_cast<int>(window.height));
    _maskedTexture->getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    _maskedTexture->setPosition(window.width / 2, window.height / 2);
    addChild(_maskedTexture.get());
    return true;
}

void ObjectMask::maskWithoutClear() {
    // Masks are taken as scenes are built: the pictures may still be on the
    // worker, and the snapshot is not shown before the scene is.
    _maskedTexture->beginWhenReady();
    if (_object)
        _object->visit();
    _maskedTexture->visitAlphaOnly(_maskSprite.get());
    _maskedTexture->end();
}
