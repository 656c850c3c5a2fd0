/*
 * Tests the shared scene base through a probe layer that records the touches and keys reaching it.
 * A test starts the probe, sends input through the harness and compares the recorded event lists,
 * or checks which scene is running afterwards. The base's part is to wrap a layer in a named
 * scene, to gate touches and to fade to another scene, and it must stay put when there is none to
 * go to. Scene changes take time, so those tests run frames for longer than the fade before they
 * look.
 */
#include <string>
#include <vector>

#include "core/SceneBase.h"
#include "engine/director/GLView.h"
#include "engine/input/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "game/core/GameFixture.h"

using engine::AudioCall;
using engine::Director;
using engine::Vec2;
using tendwell::testing::GameTest;
using tendwell::testing::Harness;

namespace {

/// A scene that writes down what reaches it; it claims touches when told to.
class ProbeScene : public SceneBase {
public:
    static engine::Scene* createScene() { return createSceneOf<ProbeScene>("ProbeScene"); }
    static ProbeScene* create() { return createLayer<ProbeScene>(); }

    // Calls Layer::init() first and registers the listeners only once that worked. Without
    // addInputListeners() none of the handlers below would be reached.
    bool init() override {
        if (!Layer::init())
            return false;
        addInputListeners();
        return true;
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        events.push_back("began");
        points.push_back(updateTouchPoint(touch));
        // The answer decides what follows: true brings the moved and ended events of this touch,
        // false ends its delivery here.
        return claim;
    }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override {
        events.push_back("moved");
        // Converted but not stored, so points holds just the start and the end of a touch.
        updateTouchPoint(touch);
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override {
        events.push_back("ended");
        points.push_back(updateTouchPoint(touch));
    }
    void onKeyReleased(engine::KeyCode code, engine::Event*) override {
        keys.push_back(static_cast<int>(code));
        // Back is the only key that leaves the scene; the others are merely recorded.
        if (code == engine::KeyCode::Back)
            goBackTo(&ProbeScene::createScene);
    }

    bool claim = true;
    std::vector<std::string> events;
    std::vector<Vec2> points;
    std::vector<int> keys;
};

/// A layer whose initialisation fails.
class BrokenScene : public SceneBase {
public:
    static BrokenScene* create() { return createLayer<BrokenScene>(); }
    bool init() override { return false; }
};

class SceneFramework : public GameTest {
protected:
    explicit SceneFramework(Harness::Options options = {}) : GameTest(options) {}

    // Starts a new probe and returns its layer. The scene owns the layer, so the pointer must not
    // be used once another scene has replaced it.
    ProbeScene* run() {
        harness.runScene(ProbeScene::createScene());
        return harness.layer<ProbeScene>();
    }
};

TEST_F(SceneFramework, CreateSceneWrapsTheLayerAndNamesTheScene) {
    engine::Scene* scene = ProbeScene::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneName(), "ProbeScene");
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ProbeScene*>(scene->getChildren().front()), nullptr);
}

TEST_F(SceneFramework, AFailedInitGivesNoSceneAndNoReplacement) {
    // The count is compared again after a step, so a failed layer may last until then but must not
    // stay behind as a live node.
    const int nodesBefore = engine::Node::liveNodeCount();
    EXPECT_EQ(BrokenScene::create(), nullptr);
    EXPECT_EQ(SceneBase::createSceneOf<BrokenScene>("BrokenScene"), nullptr);
    harness.step();
    EXPECT_EQ(engine::Node::liveNodeCount(), nodesBefore);

    ProbeScene* probe = run();
    SceneBase::replaceWithFade(0.4f, nullptr);
    // One second is well past the 0.4 s fade, so a replacement that had started would show by now.
    harness.runFor(1);
    EXPECT_EQ(harness.layer<ProbeScene>(), probe);
}

TEST_F(SceneFramework, AClaimedTouchDeliversMovedAndEnded) {
    ProbeScene* probe = run();
    // The drag is made of 2 moves, which accounts for the two "moved" entries.
    harness.drag(Vec2(100, 100), Vec2(200, 150), 2);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(SceneFramework, ARefusedTouchDeliversNothingMore) {
    ProbeScene* probe = run();
    probe->claim = false;
    harness.drag(Vec2(100, 100), Vec2(200, 150), 2);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"began"}));
}

TEST_F(SceneFramework, TouchOffIgnoresTouchesButNotTheBackKey) {
    ProbeScene* probe = run();
    probe->setTouchOff();
    harness.tap(Vec2(100, 100));
    EXPECT_TRUE(probe->events.empty());

    harness.key(engine::KeyCode::Menu);
    // The number is KeyCode::Menu cast to int, as onKeyReleased stores it. Its arrival shows that
    // switching touches off leaves the key listener working.
    EXPECT_EQ(probe->keys, (std::vector<int>{15}));

    probe->setTouchOn();
    // A tap has no moves in between, so only "began" and "ended" are recorded once touches are on
    // again.
    harness.tap(Vec2(100, 100));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(SceneFramework, KeysOtherThanBackChangeNothing) {
    ProbeScene* probe = run();
    for (engine::KeyCode code : {engine::KeyCode::Menu, engine::KeyCode::VolumeUp,
                                 engine::KeyCode::VolumeDown, engine::KeyCode::Enter}) {
        harness.key(code);
    }
    harness.runFor(1);
    EXPECT_EQ(harness.layer<ProbeScene>(), probe);
    // Leaving by the back key stops all sound and plays a tap, so an empty record also shows that
    // no part of that path ran.
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(SceneFramework, BackKeySilencesTapsAndFadesViaWhiteToAFreshScene) {
    ProbeScene* probe = run();
    // A looping effect does not end by itself, so finding it silent later proves that the back key
    // stopped it. Clearing the record next makes the key's own calls the first two.
    const unsigned looping = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    audio->clear();

    harness.keyBack();
    ASSERT_GE(audio->calls().size(), 2u);
    // The order matters: stopping everything after the tap had started would cut off the tap as
    // well.
    EXPECT_EQ(audio->calls()[0].op, AudioCall::Op::StopAll);
    EXPECT_EQ(audio->calls()[1].file, "tap.mp3");
    EXPECT_FALSE(audio->isEffectPlaying(looping));

    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    // Runs past the 0.4 s fade, after which the running scene is the new one and no longer the
    // transition.
    harness.runFor(0.5f);
    ProbeScene* fresh = harness.layer<ProbeScene>();
    ASSERT_NE(fresh, nullptr);
    // The old layer may be destroyed by now, so only its address is compared and nothing is read
    // through it.
    EXPECT_NE(fresh, probe);
}

TEST_F(SceneFramework, GoingBackToASceneThatIsNotRegisteredKeepsTheRunningOne) {
    ProbeScene* probe = run();
    // A null factory stands for a scene that could not be found; the call must then leave the
    // running scene alone.
    SceneBase::goBackTo(nullptr);
    harness.runFor(0.5f);
    EXPECT_EQ(harness.layer<ProbeScene>(), probe);
    EXPECT_EQ(sceneName(), "ProbeScene");
}

class SceneFrameworkLandscape : public SceneFramework {
protected:
    SceneFrameworkLandscape() : SceneFramework(landscape()) {}
    // Static because it is called to build the base's argument, before any part of this object
    // exists.
    static Harness::Options landscape() {
        Harness::Options options;
        options.frameSize = engine::Size(1920, 1080);
        return options;
    }
};

TEST_F(SceneFrameworkLandscape, TouchPointIsInTheLayersDesignSpace) {
    // No GameApp is launched here, so the test sets the landscape design size itself.
    engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::EXACT_FIT);
    ProbeScene* probe = run();
    harness.tap(Vec2(100, 700));
    // One point from the start of the tap and one from its end; the check also guards the index
    // below.
    ASSERT_EQ(probe->points.size(), 2u);
    // The point is mapped between frame and design space on the way, so a small rounding
    // difference is allowed.
    EXPECT_NEAR(probe->points[0].x, 100, 0.01);
    EXPECT_NEAR(probe->points[0].y, 700, 0.01);
}

}  // namespace
