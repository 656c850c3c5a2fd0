// Tracks over time: set, queue (with loops and delays) and clear, stepped
// the way the engine clock steps a node.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using testing::LogCapture;

// Each animation turns the root by a fixed angle that names it (10 for "a",
// 20 for "b", 30 for "c") and moves it 100 units a second, so the pose
// tells which animation plays and how far in it is.
constexpr const char* kStateJson = R"({ "skeleton": { "spine": "4.1.20" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "tinted", "bone": "root" }, { "name": "other", "bone": "root" } ],
  "animations": {
    "a": { "bones": { "root": { "rotate": [ { "value": 10 }, { "time": 1, "value": 10 } ],
                                "translate": [ { "x": 0 }, { "time": 1, "x": 100 } ] } } },
    "b": { "bones": { "root": { "rotate": [ { "value": 20 }, { "time": 0.5, "value": 20 } ],
                                "translate": [ { "x": 0 }, { "time": 0.5, "x": 50 } ] } } },
    "c": { "bones": { "root": { "rotate": [ { "value": 30 }, { "time": 2, "value": 30 } ],
                                "translate": [ { "x": 0 }, { "time": 2, "x": 200 } ] } } },
    "tint": { "slots": { "tinted": { "alpha": [ { "value": 0.5 }, { "time": 1, "value": 0.5 } ] } } }
  } })";

constexpr float kFrame = 1.0f / 60;

// Holds one skeleton that is stepped by hand through update(), without a running scene. Each test
// starts with a fresh node and its clock at zero.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name given here is the one that log messages about this skeleton start with.
        node = SkeletonAnimation::createWithData(
            SkeletonJsonReader::read(kStateJson, "state.json", nullptr, 1));
    }
    void TearDown() override {
        // The fixture's own reference goes first, so the drain at the end can let go of what the
        // pool still holds.
        node.reset();
        Director::reset();
        AutoreleasePool::instance().drain();
    }

    // Steps frames of 1/60 s until `time` seconds have passed since the start.
    void advanceTo(float time) {
        // `time` is absolute, so a time already reached steps nothing. The half frame of slack
        // keeps float rounding from adding or losing a step: 0.5 s stops at exactly 30 frames.
        while (frames * kFrame < time - kFrame / 2) {
            node->update(kFrame);
            ++frames;
        }
    }
    const BonePose& root() { return node->getSkeleton().getBones()[0].getPose(); }
    // The slot is used without a null check, so the name must be one from kStateJson.
    float alphaOf(const char* slot) { return node->findSlot(slot)->getColor().a; }

    RefPtr<SkeletonAnimation> node;
    // Counts only the steps made by advanceTo; a direct update() does not move it.
    int frames = 0;
};

// A script: at each time, check the pose (when given), then act.
struct Step {
    // Seconds since the start of the test. Steps must be in rising order, though two may share a
    // time.
    float at;
    // May be empty. It runs after the check, so the check sees the pose from before the action.
    std::function<void(SkeletonAnimation&)> act;
    // Zero is a real check, that of the setup pose, so only negative values skip it.
    float rotation = -1;  // -1: no check
    float x = 0;
};

struct Script {
    const char* label;
    std::vector<Step> steps;
};

// Joins the fixture to the table, so every script gets its own skeleton and clock.
class TrackScriptTest : public AnimationStateTest, public ::testing::WithParamInterface<Script> {};

TEST_P(TrackScriptTest, PlaysWhatIsDueWhereItIsDue) {
    for (const Step& step : GetParam().steps) {
        advanceTo(step.at);
        if (step.rotation >= 0) {
            EXPECT_NEAR(root().rotation, step.rotation, 1e-4) << "at " << step.at;
            // One frame moves the root by 100 / 60, about 1.67 units, so a tolerance of 0.5 still
            // catches an entry that starts a frame early or late.
            EXPECT_NEAR(root().x, step.x, 0.5f) << "at " << step.at;
        }
        if (step.act)
            step.act(*node);
    }
}

// Returns an action to run later, with the arguments copied into it. The action also expects the
// call to succeed, so a mistyped name fails the script.
const auto set = [](int track, const char* name, bool loop) {
    return [=](SkeletonAnimation& n) { EXPECT_TRUE(n.setAnimation(track, name, loop)); };
};
// A delay of 0 starts the entry at the end of the one before, a positive delay counts from that
// one's start and a negative one back from its end.
const auto add = [](int track, const char* name, bool loop, float delay) {
    return [=](SkeletonAnimation& n) { EXPECT_TRUE(n.addAnimation(track, name, loop, delay)); };
};
// Runs two actions in order with no frame between them; nesting it chains three.
const auto both = [](auto first, auto second) {
    return [=](SkeletonAnimation& n) {
        first(n);
        second(n);
    };
};
const auto check = [](float at, float rotation, float x) { return Step{at, nullptr, rotation, x}; };

// In "queued_after_a_one_shot" b starts at 1, so at 1.7 it is 0.7 in, has wrapped its 0.5 s loop
// once and stands at x 20. In "queued_after_a_loop_gone_round" b is added at 1.3, during the
// second loop, and so starts at 2. The negative delay starts b at 1 - 0.25 = 0.75, which gives x 5
// at 0.8. The clearing script checks twice at 0.5 with no frame between, so clearTracks itself
// must reset the pose. On two tracks x is 25 for both animations, and only the rotation tells that
// track 1 won.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TrackScriptTest,
    ::testing::Values(
        Script{"a_loop_wraps", {{0, set(0, "a", true)}, check(1.25f, 10, 25)}},
        Script{"a_one_shot_holds_its_end", {{0, set(0, "a", false)}, check(1.5f, 10, 100)}},
        Script{"queued_after_a_one_shot",
               {{0, both(set(0, "a", false), add(0, "b", true, 0))}, check(0.5f, 10, 50),
                check(1.2f, 20, 20), check(1.7f, 20, 20)}},
        Script{"queued_after_a_loop_waits_for_its_end",
               {{0, set(0, "a", true)}, {0.3f, add(0, "b", false, 0)}, check(0.9f, 10, 90),
                check(1.1f, 20, 10), check(1.8f, 20, 50)}},
        Script{"queued_after_a_loop_gone_round_waits_for_that_loop",
               {{0, set(0, "a", true)}, {1.3f, add(0, "b", false, 0)}, check(1.9f, 10, 90),
                check(2.1f, 20, 10)}},
        Script{"positive_delay_counts_from_the_start_of_the_one_before",
               {{0, both(set(0, "a", true), add(0, "b", true, 0.4f))}, check(0.3f, 10, 30),
                check(0.5f, 20, 10)}},
        Script{"negative_delay_starts_before_the_end",
               {{0, both(set(0, "a", false), add(0, "b", false, -0.25f))}, check(0.8f, 20, 5)}},
        Script{"delay_on_an_empty_track_waits_in_the_setup_pose",
               {{0, add(0, "a", true, 0.5f)}, check(0.25f, 0, 0), check(0.75f, 10, 25)}},
        Script{"set_drops_the_queue",
               {{0, both(both(set(0, "a", false), add(0, "b", false, 0)), set(0, "c", true))},
                check(1.5f, 30, 150), check(2.5f, 30, 50)}},
        Script{"a_chain_plays_in_turn",
               {{0, both(both(add(0, "a", false, 0), add(0, "b", false, 0)),
                         add(0, "c", false, 0))},
                check(1.25f, 20, 25), check(1.6f, 30, 10), check(4, 30, 200)}},
        Script{"clear_returns_to_the_setup_pose_at_once",
               {{0, set(0, "a", true)},
                {0.5f, [](SkeletonAnimation& n) { n.clearTracks(); }, 10, 50}, check(0.5f, 0, 0),
                check(1, 0, 0)}},
        Script{"an_unknown_name_changes_nothing",
               {{0, set(0, "a", true)},
                {0.5f,
                 [](SkeletonAnimation& n) {
                     // Both calls must refuse and leave the playing entry alone: a is still at x
                     // 75 a quarter of a second later.
                     EXPECT_FALSE(n.setAnimation(0, "nope", true));
                     EXPECT_FALSE(n.addAnimation(0, "nope", true));
                 }},
                check(0.75f, 10, 75)}},
        Script{"a_higher_track_wins",
               {{0, both(set(1, "b", true), set(0, "a", true))}, check(0.25f, 20, 25)}}),
    testing::LabelName());

TEST_F(AnimationStateTest, AnUnknownNameIsLoggedWithTheFile) {
    LogCapture log;
    node->setAnimation(0, "Idle", true);
    EXPECT_EQ(log.count("state.json: no animation 'Idle'"), 1);
    // The refused call leaves the track empty rather than holding an entry without an animation.
    EXPECT_FALSE(node->getCurrent(0));
}

TEST_F(AnimationStateTest, ABadTrackIsLoggedAndIgnored) {
    LogCapture log;
    EXPECT_FALSE(node->setAnimation(-1, "a", true));
    // kMaxTracks is the first index past the end, so this and -1 test both sides of the range.
    EXPECT_FALSE(node->addAnimation(AnimationState::kMaxTracks, "a", true));
    EXPECT_EQ(log.count("state.json: track"), 2);
}

TEST_F(AnimationStateTest, WhatALeavingAnimationKeyedReturnsToSetupButHandSetColoursStay) {
    // An alpha of 0 differs from the setup value of 1, so an unwanted reset would show.
    node->findSlot("other")->setColor(Color4F{1, 1, 1, 0});
    node->setAnimation(0, "tint", true);
    advanceTo(0.5f);
    EXPECT_FLOAT_EQ(alphaOf("tinted"), 0.5f);

    node->setAnimation(0, "a", true);
    advanceTo(0.6f);
    EXPECT_FLOAT_EQ(alphaOf("tinted"), 1);  // "a" keys no colour: back to setup
    EXPECT_FLOAT_EQ(alphaOf("other"), 0);   // nothing keyed it: as set by hand

    // Clearing resets what animations keyed, and "other" was never keyed, so it keeps its alpha.
    node->clearTracks();
    EXPECT_FLOAT_EQ(alphaOf("other"), 0);
}

TEST_F(AnimationStateTest, ClearingATintedSkeletonRestoresItsColourAtOnce) {
    node->setAnimation(0, "tint", true);
    // Lets the tint reach the slot first; without these frames the alpha would be 1 anyway and the
    // check would prove nothing.
    advanceTo(0.1f);
    node->clearTracks();
    // No update() comes between, so the colour was restored by clearTracks itself.
    EXPECT_FLOAT_EQ(alphaOf("tinted"), 1);
    EXPECT_FALSE(node->getCurrent(0));
}

TEST_F(AnimationStateTest, ALargeStepCarriesItsRestIntoTheNextEntry) {
    node->setAnimation(0, "b", false);
    node->addAnimation(0, "a", false);
    node->addAnimation(0, "c", true);
    // A single step crosses two boundaries: 2.0 - 0.5 - 1.0 leaves 0.5 s for c, which at 100 units
    // a second is x 50.
    node->update(2.0f);  // b ends at 0.5, a at 1.5, c has played 0.5
    EXPECT_FLOAT_EQ(root().rotation, 30);
    EXPECT_NEAR(root().x, 50, 1e-3);
    // The entry now playing does not count as queued.
    EXPECT_EQ(node->getState().getQueueLength(0), 0u);
}

}  // namespace
}  // namespace engine
