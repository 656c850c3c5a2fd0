/*
 * Routes touch and key events to virtual handlers and carries out the ways of leaving a scene. The
 * listeners call the handlers through this layer, so a derived scene's overrides receive the
 * events, while the base versions only record the touch point. Leaving by key goes through
 * goBackTo at once; the back button instead schedules a callback, which leaveByBackKey can still
 * cancel.
 */
#include "core/SceneBase.h"

#include "core/GameSound.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

using engine::Director;

// Records the point but claims nothing, so a scene that wants moved and ended events must override
// this and return true.
bool SceneBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    return false;
}

void SceneBase::onTouchMoved(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
}

void SceneBase::onTouchEnded(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
}

void SceneBase::onKeyReleased(engine::KeyCode, engine::Event*) {}

// Without addInputListeners there is no touch listener, and the call does nothing.
void SceneBase::setTouchOn() {
    if (TouchListener)
        TouchListener->setEnabled(true);
}

void SceneBase::setTouchOff() {
    if (TouchListener)
        TouchListener->setEnabled(false);
}

void SceneBase::addInputListeners() {
    auto* touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    TouchListener = touchListener;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
    addKeyListener();
}

void SceneBase::addKeyListener() {
    auto* keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener, this);
}

// An override that calls neither this nor the base handler leaves TouchPoint at its previous
// value.
const engine::Vec2& SceneBase::updateTouchPoint(engine::Touch* touch) {
    const engine::Vec2 gl = Director::getInstance()->convertToGL(touch->getLocationInView());
    TouchPoint = convertToNodeSpace(gl);
    return TouchPoint;
}

void SceneBase::replaceWithFade(float seconds, engine::Scene* next) {
    if (!next)
        return;
    Director::getInstance()->replaceScene(
        engine::TransitionFade::create(seconds, next, engine::Color3B::WHITE));
}

void SceneBase::goBackTo(SceneFactory target) {
    // Silence comes before the tap; the other way round it would cut the tap off too.
    GameSound::stopAllEffects();
    GameSound::playTap();
    replaceWithFade(0.4f, target ? target() : nullptr);
}

void SceneBase::runPressPulse(engine::Node* button, float pressed, float rest) {
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, pressed),
                                               engine::ScaleTo::create(0.2f, rest)));
}

bool SceneBase::runsNoAction(const engine::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

void SceneBase::logTouchPoint() const {
    engine::log("Vec2(%0.2f,%0.2f)", TouchPoint.x, TouchPoint.y);
}

void SceneBase::leaveByBackKey(SceneFactory target) {
    // This drops the layer's other scheduled callbacks as well, and they stay dropped when a null
    // target keeps the scene running.
    unscheduleAllCallbacks();
    goBackTo(target);
}

void SceneBase::pressBackButton(engine::Node* background, engine::Node* button,
                                std::function<void()> gotoback) {
    // 254 looks the same as full opacity but can be told from 255, so it serves as a flag.
    background->setOpacity(kLeavingMark);
    GameSound::playTap();
    runPressPulse(button, 0.9f);
    // The delay does nothing but count as a running action: its 0.5 s outlast the 0.3 s before
    // gotoback, so runsNoAction(background) stays false until the hand-over.
    background->runAction(engine::DelayTime::create(0.5f));
    scheduleOnce([gotoback = std::move(gotoback)](float) { gotoback(); }, 0.3f, "gotoback");
}

// The landing x is read at the call, not after the delay, so the arrow must already have its final
// x.
void SceneBase::runArrowJumpIn(engine::Node* arrow, float delay) {
    arrow->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::JumpTo::create(0.5f, engine::Vec2(arrow->getPositionX(), 560), 150, 2)));
}

engine::Scene* SceneBase::wrapInScene(engine::Layer* layer, const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    scene->setSceneName(name);
    return scene;
}
