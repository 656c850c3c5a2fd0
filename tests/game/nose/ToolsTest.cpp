#include <gtest/gtest.h>

#include <functional>

#include "game/nose/NoseFixture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class NoseToolsTest : public NoseTest {
protected:
    void reachStageTwo() {
        start();
        stageOne();
        tapNext();
    }
};

struct Wipe_Case {
    const char* name;
    int tool;
    /// The target the tool wears, once the scene stands where it works.
    std::function<Sprite*(Nose_View*)> target;
    int moves;
};

class NoseWipeTest : public NoseToolsTest, public ::testing::WithParamInterface<Wipe_Case> {
protected:
    void reachToolOf(int tool) {
        start();
        if (tool == 1) {
            popBubbles();
            return;
        }
        stageOne();
        tapNext();
        if (tool == 4 || tool == 6)
            return;
        stageTwo();
        tapNext();
        wash();
        openCloseUp();
        tapGerms();
        if (tool == 12) {
            emptySyringe();
            cut();
        }
    }
};

// A target is clear on exactly its last move event (by 2 a bubble, by 1 a
// spot) and never wraps below 0.
TEST_P(NoseWipeTest, TargetClearsOnExactlyItsLastMove) {
    const Wipe_Case c = GetParam();
    reachToolOf(c.tool);
    Sprite* target = c.target(nose);
    pick(c.tool);
    rubTip(c.tool, at(target), c.moves - 1);
    EXPECT_GT(target->getOpacity(), 29);
    const int sparkles = static_cast<int>(effectsPlayed("object_tap_sparkle.mp3").size());
    rubTip(c.tool, at(target), 1);
    EXPECT_LE(target->getOpacity(), 29);
    EXPECT_EQ(static_cast<int>(effectsPlayed("object_tap_sparkle.mp3").size()), sparkles + 1);
    rubTip(c.tool, at(target), 20);
    EXPECT_LE(target->getOpacity(), 29);
    lift();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, NoseWipeTest,
    ::testing::Values(
        Wipe_Case{"bubble1", 1, [](Nose_View* n) { return n->getBubble(1); }, kBubbleMoves},
        Wipe_Case{"bubble3", 4, [](Nose_View* n) { return n->getBubble(3); }, kBubbleMoves},
        Wipe_Case{"patch", 6, [](Nose_View* n) { return n->getPatchSpot(1); }, kSpotMoves},
        Wipe_Case{"dirt", 9, [](Nose_View* n) { return n->getDirtSpot(1); }, kSpotMoves},
        Wipe_Case{"sore", 12, [](Nose_View* n) { return n->getSore(12); }, kSpotMoves}),
    [](const auto& param) { return std::string(param.param.name); });

// Tool 1 wears one bubble per move: with the hot spot over both, only the
// first is touched until it is clear.
TEST_F(NoseToolsTest, WipeWorksOneBubblePerMove) {
    start();
    popBubbles();
    // Where the hot spot reaches over the edges of both.
    const Vec2 between(375.5f, 550);
    pick(1);
    for (int i = 0; i < 10; ++i)
        tipTo(1, between + Vec2(0, i % 2));
    lift();
    EXPECT_EQ(nose->getBubble(1)->getOpacity(), 255 - 20);
    EXPECT_EQ(nose->getBubble(2)->getOpacity(), 255);
}

// The scissors cut at most one hair per 0.05 s.
TEST_F(NoseToolsTest, ScissorsCutOneHairPerPause) {
    start();
    popBubbles();
    // The first hair stands among five others.
    const Vec2 hairs = at(nose->getHair(1));
    pick(2);
    for (int i = 0; i < 30; ++i)
        tipTo(2, hairs + Vec2(i % 2, 0));
    EXPECT_EQ(nose->getHairCount(), 1);
    harness.runFor(0.1f);
    tipTo(2, hairs);
    EXPECT_EQ(nose->getHairCount(), 2);
    lift();
    // A release keeps the cut hairs and puts the scissors back.
    EXPECT_EQ(nose->getSelectedTool(), 0);
    EXPECT_TRUE(nose->getThumb(2)->isVisible());
    EXPECT_EQ(nose->getHairCount(), 2);
}

// The syringe snaps onto a red spot and waits; while it waits no panel tool
// can be picked; the tap fills it, and each spot needs its own drag.
TEST_F(NoseToolsTest, SyringeSnapsWaitsAndFillsOncePerSpot) {
    reachStageTwo();
    pick(5);
    tipTo(5, at(nose->getRedSpot(2)));
    lift();
    const Sprite* syringe = nose->getRedSyringe().getSyringe();
    EXPECT_EQ(syringe->getOpacity(), SnapSyringe::kPlaced);
    EXPECT_EQ(syringe->getPosition(), nose->getRedSpot(2)->getPosition() + Vec2(-2, -90));
    EXPECT_EQ(nose->getBackground()->getOpacity(), Nose_View::kBusy);
    EXPECT_TRUE(nose->getHandHint()->isVisible());

    pick(4);
    EXPECT_EQ(nose->getSelectedTool(), 0);
    lift();

    tap(at(syringe), 1.0f);
    EXPECT_EQ(syringe->getOpacity(), SnapSyringe::kFree);
    EXPECT_EQ(nose->getInjectionCount(), 0);
    harness.runFor(1.0f);
    EXPECT_EQ(nose->getInjectionCount(), 1);
    EXPECT_EQ(nose->getRedSpot(2)->getOpacity(), 0);
    EXPECT_EQ(nose->getBackground()->getOpacity(), StepTracker::kAvailable);
    EXPECT_TRUE(nose->getThumb(5)->isVisible());
    EXPECT_EQ(nose->getThumb(5)->getOpacity(), StepTracker::kAvailable);
    EXPECT_FLOAT_EQ(nose->getRedSyringe().getBar()->getPercentage(), 0);

    // A tap on the syringe put away does nothing.
    tap(at(syringe), 2.0f);
    EXPECT_EQ(nose->getInjectionCount(), 1);

    inject(1);
    inject(3);
    EXPECT_EQ(nose->getInjectionCount(), 3);
    EXPECT_EQ(nose->getThumb(5)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(nose->getStepCount(), 4);
}

// The spot patch: released halfway it goes back with its work kept, and its
// thumbnail's top shows again.
TEST_F(NoseToolsTest, PatchReleasedHalfwayKeepsItsWork) {
    reachStageTwo();
    pick(6);
    EXPECT_FALSE(nose->getPatchThumbTop()->isVisible());
    EXPECT_TRUE(nose->getPatchRing(1)->isVisible());
    rubTip(6, at(nose->getPatchSpot(1)), 100);
    lift();
    EXPECT_EQ(nose->getPatchSpot(1)->getOpacity(), 155);
    EXPECT_TRUE(nose->getPatchThumbTop()->isVisible());
    EXPECT_FALSE(nose->getPatchRing(2)->isVisible());
    EXPECT_EQ(nose->getThumb(6)->getOpacity(), StepTracker::kAvailable);

    patch();
    EXPECT_EQ(nose->getPatchCount(), 3);
    EXPECT_EQ(nose->getPatchThumbTop()->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(nose->getThumb(6)->getOpacity(), StepTracker::kDone);
}

}  // namespace
}  // namespace tendwell::testing
