/*
 * Plays the eye clinic by touch and checks its stages: how zones wear down, what opacity Next
 * shows, where thumbnails and clamps sit, and how the scene is entered and left. The cases share
 * the scene in `eye` and the driver in `harness`, and all but the level screen case begin with
 * start(). Stages have to be played in order, because later tools lie off screen until then: a
 * stage helper, then tapNext, with clamps() after the second Next.
 */
#include <gtest/gtest.h>

#include "game/eye/EyeFixture.h"
#include "menus/LevelScreen.h"
#include "support/LogCapture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class EyeStagesTest : public EyeTest {};

// `events` is the number of move events on one zone that brings it to opacity 0, so a tool with
// two zones needs twice that.
struct Wear_Case {
    int tool;
    int events;
};

class EyeWearTest : public EyeTest, public ::testing::WithParamInterface<Wear_Case> {
protected:
    /// Brings the stage of `tool` into the panel, its earlier stages done.
    void reachStageOf(int tool) {
        // Tools 1 to 3 need nothing played. Tool 5 returns after stage one, tool 8 after stage two
        // and the clamps, and tool 9 passes all three checks, so stage three is played too.
        if (tool <= 3)
            return;
        stageOne();
        tapNext();
        if (tool <= 5)
            return;
        stageTwo();
        tapNext();
        // No tapNext follows the clamps, because their last tap itself brings in the next tools.
        clamps();
        if (tool <= 8)
            return;
        stageThree();
        tapNext();
    }
};

// A zone is done on exactly its last counted move event, and the tool once
// both of its zones are done; moves off the zones do not count.
TEST_P(EyeWearTest, ZonesWearDownOnExactlyTheirEvents) {
    const Wear_Case c = GetParam();
    start();
    reachStageOf(c.tool);
    // Steps made on the way here are left out by comparing with this count, which is 0 for tool 3
    // and 5 for tool 8.
    const int before = eye->getStepCount();
    const auto& zones = eye->getZones(c.tool);

    pick(c.tool);
    // If these counted, tool 1 would have 20 + 71 = 91 events at the first opacity check, past its
    // 72, and the zone would already be gone.
    for (int i = 0; i < 20; ++i)
        move(Vec2(700, 900));
    // Stopping one event short and then adding the last one alone catches a zone that goes too
    // early as well as one that goes too late.
    rubTip(c.tool, zones[0]->getPosition(), c.events - 1);
    EXPECT_NE(zones[0]->getOpacity(), 0);
    rubTip(c.tool, zones[0]->getPosition(), 1);
    EXPECT_EQ(zones[0]->getOpacity(), 0);
    EXPECT_EQ(eye->getStepCount(), before);
    rubTip(c.tool, zones[1]->getPosition(), c.events);
    lift();

    EXPECT_EQ(zones[1]->getOpacity(), 0);
    EXPECT_EQ(eye->getStepCount(), before + 1);
    EXPECT_EQ(eye->getThumb(c.tool)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(eye->getFinishedEyes(), 0);
}

// Tools 2, 6, 7 and 10 are absent because they are not rubbed: they work by bandages, drops,
// injections and puffs.
INSTANTIATE_TEST_SUITE_P(Tools, EyeWearTest,
                         ::testing::Values(Wear_Case{1, 72}, Wear_Case{3, 108}, Wear_Case{4, 108},
                                           Wear_Case{5, 113}, Wear_Case{8, 113},
                                           Wear_Case{9, 108}));

TEST_F(EyeStagesTest, TheEyeCardStartsTheClinic) {
    LevelNo = 3;
    harness.runScene(LevelScreen::createScene());
    harness.runFor(1.2f);
    harness.tap(Vec2(384, 512));
    harness.runFor(0.6f);
    EXPECT_EQ(sceneName(), "Eye_View");
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    // An ASSERT, because the next line dereferences the layer.
    ASSERT_NE(harness.layer<Eye_View>(), nullptr);
    EXPECT_EQ(harness.layer<Eye_View>()->getStepCount(), 0);
}

TEST_F(EyeStagesTest, EachStageEndLightsNextAndNothingEarlier) {
    start();
    Sprite* next = eye->getNextButton();
    wearTool(1);
    bandage(1, 1);
    bandage(2, 2);
    // The two bandages together make one step, the second of stage one's three.
    EXPECT_EQ(eye->getStepCount(), 2);
    // On Next, kDone is the unlit look. It changes to kAvailable at step counts 3, 5, 8 and 10.
    EXPECT_EQ(next->getOpacity(), StepTracker::kDone);
    wearTool(3);
    EXPECT_EQ(eye->getStepCount(), 3);
    EXPECT_EQ(next->getOpacity(), StepTracker::kAvailable);
    EXPECT_GT(next->getNumberOfRunningActions(), 0);  // the pulse
    tapNext();

    wearTool(4);
    EXPECT_EQ(next->getOpacity(), StepTracker::kDone);
    wearTool(5);
    EXPECT_EQ(eye->getStepCount(), 5);
    EXPECT_EQ(next->getOpacity(), StepTracker::kAvailable);
    tapNext();
    // The clamps add no step: the count is 5 before them, and drops, injections and tool 8 bring
    // it to 8.
    clamps();

    drops();
    injections();
    EXPECT_EQ(next->getOpacity(), StepTracker::kDone);
    wearTool(8);
    EXPECT_EQ(eye->getStepCount(), 8);
    EXPECT_EQ(next->getOpacity(), StepTracker::kAvailable);
    tapNext();

    wearTool(9);
    EXPECT_EQ(next->getOpacity(), StepTracker::kDone);
    puffs();
    EXPECT_EQ(eye->getStepCount(), 10);
    EXPECT_EQ(next->getOpacity(), StepTracker::kAvailable);
}

TEST_F(EyeStagesTest, NextShowsJustPressedThenFadesToLocked) {
    start();
    stageOne();
    harness.tap(kEyeNextSpot);
    // A single frame, because the pressed look is short: 0.6 seconds later Next has already faded.
    harness.step();
    EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kJustPressed);
    // A second tap while it shows the press does nothing more.
    const float thumbX = eye->getThumb(4)->getPositionX();
    harness.tap(kEyeNextSpot);
    harness.runFor(0.6f);
    EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kDone);
    // One accepted press slides the thumbnails 900 to the left; two would give 1800. Tool 1's goes
    // from 150 to -750.
    EXPECT_FLOAT_EQ(eye->getThumb(4)->getPositionX(), thumbX - 900);
    EXPECT_FLOAT_EQ(eye->getThumb(1)->getPositionX(), 150 - 900);
}

// The stage-1 Next gives the two spots back, so that the eyelid tool wears
// them down again from full.
TEST_F(EyeStagesTest, TheFirstNextRestoresTheSharedSpots) {
    start();
    stageOne();
    for (const Sprite* zone : eye->getZones(1))
        EXPECT_EQ(zone->getOpacity(), 0);
    tapNext();
    for (const Sprite* zone : eye->getZones(4))
        EXPECT_EQ(zone->getOpacity(), 255);
    // The lists hold pointers, so equality means the very same sprites. Without the restore, tool
    // 4 would start on zones already at 0.
    EXPECT_EQ(eye->getZones(4), eye->getZones(1));
}

TEST_F(EyeStagesTest, LiftingLogsTheTipNotTheFinger) {
    start();
    engine::testing::LogCapture log;
    pick(3);
    move(Vec2(300, 300));
    lift();
    // Tool 3's tip is (80, 300) from the finger.
    EXPECT_EQ(log.count("Vec2(380.00,600.00)"), 1);
    EXPECT_EQ(log.count("Vec2(300.00,300.00)"), 0);
}

TEST_F(EyeStagesTest, ReleasedToolsReturnToTheirThumbs) {
    start();
    pick(3);
    EXPECT_FALSE(eye->getThumb(3)->isVisible());
    move(Vec2(700, 900));
    lift();
    EXPECT_TRUE(eye->getThumb(3)->isVisible());
    // 0 means that no tool is in hand, so tool numbers start at 1.
    EXPECT_EQ(eye->getSelectedTool(), 0);
    // The tear wipe's thumb stays in the panel while it is dragged.
    pick(1);
    EXPECT_TRUE(eye->getThumb(1)->isVisible());
    EXPECT_EQ(eye->getSelectedTool(), 1);
    lift();
}

TEST_F(EyeStagesTest, TheLaterStagesWaitOffScreen) {
    start();
    for (int tool = 4; tool <= Eye_View::kTools; ++tool) {
        pick(tool);
        lift();
        EXPECT_EQ(eye->getSelectedTool(), 0) << "tool " << tool;
    }
}

TEST_F(EyeStagesTest, TheClampsGoOnInThreeTaps) {
    start();
    stageOne();
    tapNext();
    stageTwo();
    tapNext();
    const auto& openers = eye->getEyeOpeners();
    tap(kFirstPairSpot, 0.6f);
    EXPECT_EQ(openers[0]->getTag(), Eye_View::kTreated);
    EXPECT_FLOAT_EQ(openers[0]->getPositionX(), 135);
    // Past the right edge of the 768 wide screen: the first tap moves only its own pair.
    EXPECT_FLOAT_EQ(openers[2]->getPositionX(), 800);
    tap(kSecondPairSpot, 0.6f);
    EXPECT_FLOAT_EQ(openers[2]->getPositionX(), 620);
    EXPECT_EQ(openers[0]->getOpacity(), 255);
    // Stage 3's tools are still away until the last tap.
    EXPECT_GT(eye->getThumb(6)->getPositionX(), 768);
    tap(kFirstPairSpot, 0.6f);
    EXPECT_EQ(openers[0]->getTextureName(), "eyeopner2.png");
    EXPECT_FLOAT_EQ(eye->getThumb(6)->getPositionX(), 150);
    // A further tap on the clamps changes nothing.
    tap(kFirstPairSpot, 0.6f);
    // The opacity doubles as a state mark: 255 after two taps, kBusy once the third is taken.
    EXPECT_EQ(openers[0]->getOpacity(), Eye_View::kBusy);
}

TEST_F(EyeStagesTest, TheLastNextLeavesForTheFaceDecoration) {
    start();
    treatment();
    lensTest();
    tapNext();
    for (int answers = 0; answers < 10; ++answers)
        tapButton(rightButton());
    ASSERT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kAvailable);
    // Any value other than 5 would do; it shows that leaving the scene is what writes the 5.
    Current_Lavel = 2;
    harness.tap(kEyeNextSpot);
    harness.runFor(1.0f);
    EXPECT_EQ(Current_Lavel, 5);
    EXPECT_EQ(sceneName(), "Color_View");
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(harness.unknownAssets().empty()) << harness.unknownAssets().front();
}

}  // namespace
}  // namespace tendwell::testing
