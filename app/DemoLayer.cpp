/*
 * Builds a demo scene from endlessly repeating actions, one touchable button and two input
 * listeners. Setting up the layer adds the background, the moving pictures and the button, then
 * registers the listeners. The touch callback reads the button pointer, so the button has to exist
 * before touches arrive. A touch that hits it plays a sound, writes a log line and starts a short
 * pulse, while the back key goes to the host bridge instead.
 */
#include "app/DemoLayer.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace tendwell::app {
namespace {

using engine::Vec2;

// A plain square picture; the demo needs no files.
engine::Sprite* square(float side, engine::Color4B color) {
    // The side is cut to whole pixels, so a fractional side would give a slightly smaller square.
    const int pixels = static_cast<int>(side);
    engine::Texture2D* texture = engine::Texture2D::create(pixels, pixels);
    texture->fill(color);
    return engine::Sprite::createWithTexture(texture);
}

}  // namespace

engine::Scene* DemoLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setSceneName(kSceneName);
    scene->addChild(DemoLayer::create());
    return scene;
}

DemoLayer* DemoLayer::create() {
    auto* layer = new DemoLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool DemoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // Order -1 keeps the background behind the pictures and the button, which are added without an
    // order of their own.
    addChild(engine::LayerColor::create(engine::Color4B{40, 90, 140, 255}), -1);
    addMovingPictures();
    addButton();
    addInputListeners();
    return true;
}

void DemoLayer::addMovingPictures() {
    engine::Sprite* slider = square(80, engine::Color4B{250, 200, 60, 255});
    slider->setPosition(Vec2(120, 850));
    // The two relative moves cancel out: x runs from 120 to 648 and back in 3 seconds, so
    // repeating them does not make the picture drift.
    slider->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(1.5f, Vec2(528, 0))),
        engine::EaseSineInOut::create(engine::MoveBy::create(1.5f, Vec2(-528, 0))))));
    addChild(slider);

    engine::Sprite* spinner = square(100, engine::Color4B{120, 220, 120, 255});
    spinner->setPosition(Vec2(190, 200));
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
    addChild(spinner);

    engine::Sprite* pulse = square(90, engine::Color4B{230, 120, 200, 255});
    pulse->setPosition(Vec2(578, 200));
    // The scales are absolute, and each round ends at 1.0, where the next one begins.
    pulse->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.6f, 1.4f), engine::ScaleTo::create(0.6f, 1.0f))));
    addChild(pulse);

    // A catalog picture, so that the placeholders (or an asset pack) show too.
    engine::Sprite* tip = engine::Sprite::create("Brush_1.png");
    tip->setPosition(Vec2(384, 700));
    // The jump has no displacement, so the picture rises 60 units and lands where it started. With
    // the half-second rest a round takes 1.5 seconds.
    tip->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::JumpBy::create(1.0f, Vec2(0, 0), 60, 1), engine::DelayTime::create(0.5f))));
    addChild(tip);
}

void DemoLayer::addButton() {
    _button = square(kButtonSide, engine::Color4B{220, 60, 60, 255});
    _button->setPosition(Vec2(kButtonX, kButtonY));
    addChild(_button);
}

void DemoLayer::addInputListeners() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The touch is converted into this layer's space because the button is a child of the
        // layer and its bounding box is measured there. Returning false leaves the touch
        // unclaimed.
        if (!_button->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        onButtonTouched();
        return true;
    };
    auto* keys = engine::EventListenerKeyboard::create();
    // Acting on the release alone makes one press of the key ask for the dialog once.
    keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            engine::hostBridge().callStaticVoidMethod(kHostActivityClass, "showExitDialog");
        }
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void DemoLayer::onButtonTouched() {
    // The sound and the log line come with every accepted touch, even when the 0.2-second pulse is
    // still running and no new one starts.
    engine::AudioEngine::get().playEffect("tap.mp3", false, 1, 0, 1);
    engine::log("demo tap");
    // Only one pulse at a time, so quick taps do not stack the scale up.
    if (_button->getNumberOfRunningActions() == 0) {
        _button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.15f),
                                                    engine::ScaleTo::create(0.1f, 1.0f)));
    }
}

}  // namespace tendwell::app
