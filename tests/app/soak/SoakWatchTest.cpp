/*
 * Runs a small scene frame by frame and asks SoakWatch after the frames whether anything is wrong.
 * An empty answer means all is well, otherwise the text names the failure, and the same call fills
 * the survey with places worth touching. The watch remembers what it saw in earlier calls, so the
 * time limits are tested by calling it once per frame, with 60 frames counted as a second. Faults
 * are put in through the sprite, the listener, the audio engine or the log.
 */
#include "app/SoakWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"

namespace tendwell::app {
namespace {

using engine::Vec2;

/// A scene with one touch listener and one 40 x 40 sprite at (100, 200).
class SoakWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Texture2D* square = engine::Texture2D::create(40, 40);
        sprite = engine::Sprite::createWithTexture(square);
        sprite->setName("Tool");
        sprite->setPosition(Vec2(100, 200));
        layer->addChild(sprite);
        listener = engine::EventListenerTouchOneByOne::create();
        // Answering true claims the touch. This is the one listener the test adds, so disabling it
        // later is enough to make the screen refuse touches.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, layer);
        harness.runScene(scene);
    }

    /// One frame, then the checks.
    std::string checkAfterFrame(bool touchHeld = false) {
        // The step has to come first: a check without a new frame since the last one is reported
        // as a stopped frame loop.
        harness.step();
        return watch.check(touchHeld, false, survey);
    }

    // Declared before the watch, which takes the harness's audio in its initialiser; members are
    // built in this order and destroyed in reverse.
    testing::Harness harness;
    SoakWatch watch{harness.audio()};
    SceneSurvey survey;
    // Set in SetUp() and borrowed from the scene; the fixture does not delete them.
    engine::Sprite* sprite = nullptr;
    engine::EventListenerTouchOneByOne* listener = nullptr;
};

TEST_F(SoakWatchTest, AHealthySceneHoldsAndItsSmallNodesAreTargets) {
    EXPECT_EQ(checkAfterFrame(), "");
    // The scene and the layer are nodes too, yet only the 40 x 40 sprite is counted.
    ASSERT_EQ(survey.targets.size(), 1u);
    EXPECT_NEAR(survey.targets[0].x, 100, 0.01);
    EXPECT_NEAR(survey.targets[0].y, 200, 0.01);

    // The survey still holds the target from the first check, so an empty list also shows that
    // check() replaces the old contents.
    sprite->setVisible(false);
    EXPECT_EQ(checkAfterFrame(), "");
    EXPECT_TRUE(survey.targets.empty()) << "a hidden node is no target";
}

TEST_F(SoakWatchTest, ALoopingSoundLeftPlayingAfterTheReleaseFails) {
    engine::AudioEngine::get().playEffect("Femal_Laught.mp3", true, 1, 0, 1);
    for (int frame = 0; frame < 60 * 10; ++frame)
        ASSERT_EQ(checkAfterFrame(/*touchHeld=*/true), "") << "a tool's loop while it is held";
    // Released: it may run out for a while, as the oxygen mask's hiss does,
    // and no longer.
    std::string failure;
    int frames = 0;
    // The cap of ten seconds ends the loop if no failure ever comes; the failure text is then
    // empty and the search below fails.
    while (failure.empty() && frames < 60 * 10) {
        failure = checkAfterFrame(/*touchHeld=*/false);
        ++frames;
    }
    EXPECT_NE(failure.find("looping sound Femal_Laught.mp3"), std::string::npos) << failure;
    // The frames are counted from the release, so the ten seconds held before must not shorten the
    // limit. The failure has to fall within the one second that follows the limit.
    EXPECT_GT(frames, static_cast<int>(60 * SoakWatch::kLooseLoopSeconds));
    EXPECT_LT(frames, static_cast<int>(60 * (SoakWatch::kLooseLoopSeconds + 1)));
}

TEST_F(SoakWatchTest, TouchesInBetweenDoNotHideALoopLeftPlaying) {
    engine::AudioEngine::get().playEffect("Femal_Laught.mp3", true, 1, 0, 1);
    std::string failure;
    int frames = 0;
    // Quick taps all the while: half of every second with a finger down.
    while (failure.empty() && frames < 60 * 10) {
        // Frames 0 to 29 of each 60 are held and 30 to 59 are free. If a touch restarted the
        // count, it would never get past half a second.
        failure = checkAfterFrame(/*touchHeld=*/frames % 60 < 30);
        ++frames;
    }
    EXPECT_NE(failure.find("looping sound Femal_Laught.mp3"), std::string::npos) << failure;
    // Held frames are in this total as well, so a count that merely paused under a finger would
    // come too late.
    EXPECT_LT(frames, static_cast<int>(60 * (SoakWatch::kLooseLoopSeconds + 1)));
}

TEST_F(SoakWatchTest, ALoopThatRunsOutInTimeAfterTheReleaseIsFine) {
    const unsigned id = engine::AudioEngine::get().playEffect("OxygenMask.mp3", true, 1, 0, 1);
    for (int frame = 0; frame < 60 * 2; ++frame)
        ASSERT_EQ(checkAfterFrame(/*touchHeld=*/false), "") << "frame " << frame;
    engine::AudioEngine::get().stopEffect(id);
    // One frame is checked with no loop playing before the second loop starts.
    EXPECT_EQ(checkAfterFrame(), "");
    // A new loop after it starts a count of its own.
    const unsigned next = engine::AudioEngine::get().playEffect("OxygenMask.mp3", true, 1, 0, 1);
    for (int frame = 0; frame < 60 * 2; ++frame)
        ASSERT_EQ(checkAfterFrame(/*touchHeld=*/false), "") << "frame " << frame;
    engine::AudioEngine::get().stopEffect(next);
    engine::AudioEngine::get().playEffect("tap.mp3", false, 1, 0, 1);
    for (int frame = 0; frame < 60 * 5; ++frame)
        ASSERT_EQ(checkAfterFrame(), "") << "a short effect is no stuck loop";
}

TEST_F(SoakWatchTest, AnAssetOutsideTheCatalogFails) {
    // Logged from the test body, after the watch was built with the fixture; the next check hands
    // the line back word for word.
    engine::log("asset not in catalog: Nope.png");
    EXPECT_EQ(checkAfterFrame(), "asset not in catalog: Nope.png");
}

// One way to spoil a node and the full message expected for it. The label becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores. As breakIt is a
// plain function pointer, its lambdas cannot capture.
struct BrokenGeometry {
    const char* label;
    void (*breakIt)(engine::Node&);
    const char* message;
};

class BrokenGeometryTest : public SoakWatchTest,
                           public ::testing::WithParamInterface<BrokenGeometry> {};

TEST_P(BrokenGeometryTest, ANodeWithNonFiniteGeometryFails) {
    GetParam().breakIt(*sprite);
    EXPECT_EQ(checkAfterFrame(), GetParam().message);
}

// Constants at namespace scope can be used in the lambdas below without a capture.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The position case keeps x finite at 0, so the message has to name y. A value given to
// setRotation() is reported as rotation x.
INSTANTIATE_TEST_SUITE_P(
    Values, BrokenGeometryTest,
    ::testing::Values(BrokenGeometry{"ScaleX", [](engine::Node& n) { n.setScaleX(kNaN); },
                                     "node Tool: scale x is nan"},
                      BrokenGeometry{"ScaleY", [](engine::Node& n) { n.setScaleY(kInfinity); },
                                     "node Tool: scale y is inf"},
                      BrokenGeometry{"Rotation", [](engine::Node& n) { n.setRotation(kNaN); },
                                     "node Tool: rotation x is nan"},
                      BrokenGeometry{"Position",
                                     [](engine::Node& n) { n.setPosition(Vec2(0, -kInfinity)); },
                                     "node Tool: position y is -inf"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(SoakWatchTest, AFrameLoopThatStandsStillFails) {
    EXPECT_EQ(checkAfterFrame(), "");
    // Neither this check nor the next steps a frame first. The frame count stands still in both,
    // and only the background flag excuses it.
    EXPECT_NE(watch.check(false, false, survey).find("frame loop stopped"), std::string::npos);
    EXPECT_EQ(watch.check(false, /*inBackground=*/true, survey), "") << "away, it may";
}

TEST_F(SoakWatchTest, AScreenThatRefusesTouchesForLongIsDead) {
    listener->setEnabled(false);
    // A few seconds of refusing (an animation) are fine.
    std::string failure;
    int frames = 0;
    while (failure.empty() && frames < 60 * 10) {
        failure = checkAfterFrame();
        ++frames;
    }
    EXPECT_NE(failure.find("takes no touch"), std::string::npos) << failure;
    // The same one-second window after the limit as for the loose loop.
    EXPECT_GT(frames, static_cast<int>(60 * SoakWatch::kDeadScreenSeconds));
    EXPECT_LT(frames, static_cast<int>(60 * (SoakWatch::kDeadScreenSeconds + 1)));
}

TEST_F(SoakWatchTest, TouchesTakenAgainInTimeKeepTheScreenAlive) {
    for (int second = 0; second < 20; ++second) {
        // Odd seconds refuse touches, ten seconds in all but never more than one at a stretch, so
        // this holds only if a taken touch restarts the count.
        listener->setEnabled(second % 2 == 0);
        for (int frame = 0; frame < 60; ++frame) {
            ASSERT_EQ(checkAfterFrame(), "") << "second " << second;
        }
    }
}

}  // namespace
}  // namespace tendwell::app
