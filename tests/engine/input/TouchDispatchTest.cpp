/*
 * Touches and keys are sent through a Harness into the engine's event dispatcher, and the tests
 * check which listeners hear them and in what order. Each touch listener appends labelled strings
 * to one log shared by the fixture, so a single vector comparison covers both the order and the
 * absence of calls. A test first attaches listeners to scene nodes, then calls start() to run the
 * scene, and only then sends input.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

namespace {

/// A layer with a touch listener that records what reached it.
struct Recorder {
    std::vector<std::string> events;
    RefPtr<EventListenerTouchOneByOne> listener;
};

// The caller owns the returned Recorder; the fixture's add() puts it in a unique_ptr. The
// callbacks copy label and claims but hold log by reference, so log must exist whenever a touch is
// dispatched.
Recorder* attach(Node* node, const std::string& label, bool claims, bool swallows,
                 std::vector<std::string>& log) {
    auto* recorder = new Recorder();
    recorder->listener = EventListenerTouchOneByOne::create();
    recorder->listener->setSwallowTouches(swallows);
    // The return value is the claim: a listener that returns false gets no moved or ended call for
    // that touch.
    recorder->listener->onTouchBegan = [&log, label, claims](Touch*, Event*) {
        log.push_back(label + ":began");
        return claims;
    };
    recorder->listener->onTouchMoved = [&log, label](Touch*, Event*) {
        log.push_back(label + ":moved");
    };
    recorder->listener->onTouchEnded = [&log, label](Touch* t, Event*) {
        // Coordinates are cut to whole numbers to keep the strings exact. The previous x shows
        // that the touch remembers the step before its release.
        log.push_back(label + ":ended@" + std::to_string(int(t->getLocation().x)) + "," +
                      std::to_string(int(t->getLocation().y)) + " prev " +
                      std::to_string(int(t->getPreviousLocation().x)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        recorder->listener.get(), node);
    return recorder;
}

// The harness is declared first, so it exists before SetUp() creates nodes and is destroyed after
// the recorders have let go of their listeners.
class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        back = Layer::create();
        front = Layer::create();
        scene->addChild(back, 0);
        scene->addChild(front, 5);
    }
    void start() { harness.runScene(scene); }

    Harness harness;
    Scene* scene = nullptr;
    Layer* back = nullptr;
    Layer* front = nullptr;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recorders;
    void add(Node* n, const std::string& label, bool claims, bool swallows) {
        recorders.emplace_back(attach(n, label, claims, swallows, log));
    }
};

}  // namespace

TEST_F(TouchDispatch, TopmostNodeIsAskedFirstAndASwallowedTouchStopsThere) {
    // The back layer registers first but must not be asked first: the order follows the z-order 5
    // over 0, not the order of registration.
    add(back, "back", true, true);
    add(front, "front", true, true);
    start();
    harness.touchDown(Vec2(10, 20));
    harness.touchMove(Vec2(30, 20));
    harness.touchUp(Vec2(40, 20));
    EXPECT_EQ(
        log, (std::vector<std::string>{"front:began", "front:moved", "front:ended@40,20 prev 30"}));
}

TEST_F(TouchDispatch, UnclaimedOrNotSwallowedTouchesReachTheListenersBehind) {
    // The front listener swallows but does not claim, so the touch passes on. The back one claims
    // without swallowing, so the scene, which lies behind its own children, hears it too.
    add(front, "front", false, true);
    add(back, "back", true, false);
    add(scene, "scene", true, true);
    start();
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "scene:began",
                                             "back:ended@1,1 prev 1", "scene:ended@1,1 prev 1"}));
}

TEST_F(TouchDispatch, ADisabledListenerLosesTheRestOfItsTouch) {
    add(front, "front", true, true);
    start();
    harness.touchDown(Vec2(5, 5));
    // Disabling in mid-touch drops the claim for good. Enabling the listener again does not bring
    // the touch back, so neither the second move nor the release is logged.
    recorders[0]->listener->setEnabled(false);
    harness.touchMove(Vec2(6, 6));
    recorders[0]->listener->setEnabled(true);
    harness.touchMove(Vec2(7, 7));
    harness.touchUp(Vec2(8, 8));
    EXPECT_EQ(log, (std::vector<std::string>{"front:began"}));
}

TEST_F(TouchDispatch, ListenersOutsideTheRunningSceneHearNothing) {
    // No parent holds this layer, so the RefPtr keeps it alive. Its listener claims and swallows;
    // had it been asked first, "back" would be missing from the log.
    RefPtr<Layer> detached = Layer::create();
    add(detached.get(), "detached", true, true);
    add(back, "back", true, true);
    start();
    harness.tap(Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"back:began", "back:ended@100,100 prev 100"}));
}

TEST_F(TouchDispatch, ViewPixelsAreStretchedOntoTheDesignArea) {
    // The frame is twice the design size each way, and view y runs downwards. The point (300, 48)
    // becomes x = 300 / 2 = 150 and y = (2048 - 48) / 2 = 1000.
    Director::getInstance()->getOpenGLView()->setFrameSize(1536, 2048);
    add(back, "back", true, true);
    start();
    Director::getInstance()->getOpenGLView()->handleTouchBegin(0, 300, 48);
    Director::getInstance()->getOpenGLView()->handleTouchEnd(0, 300, 48);
    // Stops the test before log[1] is read from a log that is too short.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "back:ended@150,1000 prev 150");
}

TEST_F(TouchDispatch, KeysReachKeyboardListenersOfTheRunningScene) {
    std::vector<int> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back(int(code)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard,
                                                                                          back);
    start();
    harness.keyBack();
    harness.key(KeyCode::VolumeUp);
    EXPECT_EQ(keys, (std::vector<int>{6, int(KeyCode::VolumeUp)}));
}
