/*
 * Checks how the Director swaps scenes, directly and through a fade, and how it halts the frame
 * loop. Probe scenes count their own frames and touches and report their destruction through a
 * flag, so a test can tell which scene is running, which hears input and when the old one is
 * freed. A replacement is only requested at first; the next harness step carries it out.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

namespace {

/// A scene that counts its frames and touches, and notes its destruction.
class ProbeScene : public Scene {
public:
    // The flag may be null; otherwise it must outlive the scene, whose destructor writes to it.
    // The returned scene is autoreleased, so the caller has to hand it to the Director or retain
    // it before the pool drains.
    static ProbeScene* create(const std::string& name, bool* destroyed) {
        auto* scene = new ProbeScene();
        scene->init();
        scene->setSceneName(name);
        scene->_destroyed = destroyed;
        // An interval of 0 fires once per frame while the scene is running, which makes the count
        // a measure of frames stepped.
        scene->schedule([scene](float) { ++scene->frames; }, 0, "count");
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [scene](Touch*, Event*) {
            ++scene->touches;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene);
        scene->autorelease();
        return scene;
    }
    ~ProbeScene() override {
        if (_destroyed)
            *_destroyed = true;
    }
    int frames = 0;
    int touches = 0;

private:
    bool* _destroyed = nullptr;
};

}  // namespace

TEST(DirectorScenes, AReplacementTakesEffectAtTheStartOfTheNextFrame) {
    Harness harness;
    bool firstGone = false;
    std::vector<std::string> became;
    Director::getInstance()->setSceneObserver(
        [&](Scene* s) { became.push_back(s->getSceneName()); });
    harness.runScene(ProbeScene::create("first", &firstGone));
    // No flag for this scene: it is still running at the end of the test, when locals declared
    // after the harness are gone before the harness is.
    Director::getInstance()->replaceScene(ProbeScene::create("second", nullptr));
    EXPECT_EQ(harness.runningScene()->getSceneName(), "first");
    harness.step();
    EXPECT_EQ(harness.runningScene()->getSceneName(), "second");
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(became, (std::vector<std::string>{"first", "second"}));
}

TEST(DirectorScenes, FadeRunsBothScenesDropsInputAndReleasesTheOldScene) {
    Harness harness;
    bool oldGone = false;
    ProbeScene* oldScene = ProbeScene::create("old", &oldGone);
    harness.runScene(oldScene);
    ProbeScene* newScene = ProbeScene::create("new", nullptr);
    // The fade is itself a scene that wraps the new one, so during the transition it is the
    // running scene.
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, newScene, Color3B::WHITE));
    harness.step();
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    auto* fade = dynamic_cast<TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);

    const int oldFramesAtStart = oldScene->frames;
    harness.tap(Vec2(10, 10));
    harness.keyBack();
    // Summing both counters shows that the tap reached neither scene, the old or the new.
    EXPECT_EQ(oldScene->touches + newScene->touches, 0);

    harness.steps(12);  // 0.2 s after the first step: the colour covers all, new scene shown
    // Half of the 0.4 s fade is 0.2 s, or 12 frames. The limit of 240 instead of 255 leaves room
    // for being slightly off the middle.
    EXPECT_GE(fade->getFadeOpacity(), 240);
    EXPECT_FALSE(oldScene->isVisible());
    EXPECT_TRUE(newScene->isVisible());
    EXPECT_GT(oldScene->frames, oldFramesAtStart);
    // The new scene was stepped during the first half too, while still hidden behind the old one.
    EXPECT_GE(newScene->frames, 11);

    // Together with the 0.2 s before, this passes the 0.4 s end, after which the new scene runs in
    // its own right.
    harness.runFor(0.3f);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(harness.runningScene(), newScene);
    EXPECT_TRUE(oldGone);
    harness.tap(Vec2(10, 10));
    // Exactly one: the tap made during the fade was dropped, not kept for later.
    EXPECT_EQ(newScene->touches, 1);
}

TEST(DirectorScenes, StoppedFrameLoopNeitherStepsNorDraws) {
    Harness harness;
    ProbeScene* scene = ProbeScene::create("s", nullptr);
    harness.runScene(scene);
    const int frames = scene->frames;
    Director::getInstance()->stopAnimation();
    harness.steps(10);
    EXPECT_EQ(scene->frames, frames);
    Director::getInstance()->startAnimation();
    harness.steps(2);
    // Two steps give two frames; the ten made while stopped are not caught up on.
    EXPECT_EQ(scene->frames, frames + 2);
}
