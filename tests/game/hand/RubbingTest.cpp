/*
 * Counts move events to pin down how fast each rubbed target wears away, when its tool is
 * finished, and when sounds and faces start and stop. The parameterized part pairs two switches
 * over the same enum: one brings the scene to a target and returns the touch point, the other
 * reads back whether the target was counted. The test between them rubs to one event short, adds
 * the last one, then rubs on. The remaining tests cover wear that survives a lifted finger,
 * rubbing off the target, and masks that fill instead of wearing away.
 */
#include <gtest/gtest.h>

#include "game/hand/HandFixture.h"

using engine::Vec2;
using tendwell::testing::HandTest;
using tendwell::testing::kZoomedDirtSpot;

namespace {

enum class Rubbed { BigDirt, SteamSpot, CottonMark, ZoomedDirt, Finger, IceWound, SkinMark };

struct RubCase {
    const char* name;
    Rubbed target;
    /// Move events over the target that clear it.
    int events;
};

/// Rubs one target of each kind and tells when it counted as cleared.
class RubbingCounts : public HandTest, public ::testing::WithParamInterface<RubCase> {
protected:
    /// Brings the scene to the target with its tool in hand; returns where
    /// the finger must be for the tip to work the target.
    Vec2 prepare(Rubbed target) {
        switch (target) {
            case Rubbed::BigDirt:
                pick(1);
                // The finger holds the tool at a distance from its working tip, so the tip's
                // offset is subtracted from the target to get the touch point.
                return hand->getBigDirt()->getPosition() - tendwell::testing::kBackTips[1];
            case Rubbed::SteamSpot:
                pick(3);
                return hand->getSteamSpots()[0]->getPosition() - tendwell::testing::kBackTips[3];
            case Rubbed::SkinMark:
                advanceTo(2);
                pick(4);
                return hand->getSkinMarks()[1]->getPosition() - tendwell::testing::kBackTips[4];
            case Rubbed::ZoomedDirt:
                advanceTo(2);
                openMagnifier();
                // Pressing the ice thumb in the open pop-up takes that tool in hand, and the
                // finger stays down for the rubbing that follows.
                down(tendwell::testing::kIceThumbSpot);
                return kZoomedDirtSpot;
            case Rubbed::CottonMark:
                advanceTo(4);
                // Tool 10 stays locked in step 4 until tool 9 is finished.
                finishTool(9);
                pick(10);
                return hand->getCottonMarks()[2]->getPosition();
            case Rubbed::Finger:
                advanceTo(7);
                pickPalm(1);
                return finger(hand->getFingerB()) - tendwell::testing::kPalmTips[1];
            case Rubbed::IceWound:
                advanceTo(8);
                pickPalm(4);
                return hand->getIceWounds()[0]->getPosition() - tendwell::testing::kPalmTips[4];
        }
        // None of the listed targets gets here; the return gives the function a value on every
        // path.
        return Vec2();
    }

    /// Targets of this kind counted as treated so far.
    int cleared(Rubbed target) const {
        switch (target) {
            case Rubbed::BigDirt:
                // A single big dirt finishes its tool, so the panel tool dimming to 150 serves as
                // the count. The ice thumb is read the same way for the zoomed dirt.
                return hand->getPanelTool(1)->getOpacity() == 150 ? 1 : 0;
            case Rubbed::SteamSpot:
                return hand->getToolCount(3);
            case Rubbed::SkinMark:
                return hand->getToolCount(4);
            case Rubbed::ZoomedDirt:
                return hand->getIceThumb()->getOpacity() == 150 ? 1 : 0;
            case Rubbed::CottonMark:
                return hand->getToolCount(10);
            case Rubbed::Finger:
                return hand->getFrontCount(1);
            case Rubbed::IceWound:
                return hand->getFrontCount(4);
        }
        return 0;
    }
};

TEST_P(RubbingCounts, ClearsOnExactlyTheLastOfItsMoveEvents) {
    const RubCase& c = GetParam();
    start();
    const Vec2 touch = prepare(c.target);
    ASSERT_EQ(cleared(c.target), 0);

    rubAt(touch, c.events - 1);
    EXPECT_EQ(cleared(c.target), 0) << "one event short";
    rubAt(touch, 1);
    EXPECT_EQ(cleared(c.target), 1);
    // Events after the clearing one must not raise the count, or one target could stand in for
    // several and finish the tool early.
    rubAt(touch, 5);
    EXPECT_EQ(cleared(c.target), 1) << "a cleared target never counts twice";
}

// The counts are exact, so a change to a target's wear per event or to its finishing line fails
// here. For BigDirt, opacity falls by 1 per event from 255: event 204 leaves 51, and event 205
// crosses the line.
INSTANTIATE_TEST_SUITE_P(Targets, RubbingCounts,
                         ::testing::Values(RubCase{"BigDirt", Rubbed::BigDirt, 205},
                                           RubCase{"SteamSpot", Rubbed::SteamSpot, 215},
                                           RubCase{"CottonMark", Rubbed::CottonMark, 226},
                                           RubCase{"ZoomedDirt", Rubbed::ZoomedDirt, 206},
                                           RubCase{"Finger", Rubbed::Finger, 205},
                                           RubCase{"IceWound", Rubbed::IceWound, 69},
                                           RubCase{"SkinMark", Rubbed::SkinMark, 28}),
                         [](const auto& p) { return std::string(p.param.name); });

using Rubbing = HandTest;

TEST_F(Rubbing, LiftingTheFingerKeepsTheWearAndPickingAgainGoesOn) {
    start();
    const Vec2 touch = hand->getBigDirt()->getPosition() - tendwell::testing::kBackTips[1];
    pick(1);
    rubAt(touch, 100);
    lift();
    EXPECT_EQ(hand->getBigDirt()->getOpacity(), 155);
    EXPECT_EQ(hand->getPanelTool(1)->getOpacity(), 255) << "not done: can be picked again";
    EXPECT_EQ(hand->getPanelTool(1)->getScale(), 1);
    EXPECT_FALSE(hand->getDragTool(1)->isVisible());

    pick(1);
    // The first 100 events left 155, and 104 more leave 51, which is not yet finished. The single
    // event after that crosses the line, and the scene then clears the remaining opacity to 0.
    rubAt(touch, 104);
    EXPECT_EQ(hand->getBigDirt()->getOpacity(), 51);
    EXPECT_EQ(hand->getPanelTool(1)->getOpacity(), 255);
    rubAt(touch, 1);
    EXPECT_EQ(hand->getBigDirt()->getOpacity(), 0);
    EXPECT_EQ(hand->getPanelTool(1)->getOpacity(), 150);
    EXPECT_EQ(hand->getSelectedTool(), 0);
}

TEST_F(Rubbing, TheLaserWearsOnlyWhileItsTipIsOnTheDirtAndTheSoundStopsWhenDone) {
    start();
    pick(1);
    ASSERT_EQ(playingCount("Welding.mp3"), 1);
    // The touch keeps the tip away from the dirt: the welding sound already runs from the pick,
    // but neither the dirt nor the face may change.
    rubAt(Vec2(650, 700), 20);
    EXPECT_EQ(hand->getBigDirt()->getOpacity(), 255);
    EXPECT_EQ(animationName(), "Idle");

    rubTip(1, hand->getBigDirt()->getPosition(), 205);
    EXPECT_EQ(playingCount("Welding.mp3"), 0);
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size(), 1u);
    EXPECT_EQ(animationName(), "Idle") << "the patient stops wincing when the dirt is gone";
}

TEST_F(Rubbing, AMaskFillsAfter250EventsWhereverTheBrushIsButSoundsOnlyOverTheHand) {
    start();
    advanceTo(2);
    pick(5);
    EXPECT_GT(hand->getHandHint()->getNumberOfRunningActions(), 0u) << "the pointing hand shows";
    // The mask gains 1 opacity per event wherever the brush is, so 249 events give 249 and the
    // tool is one event from done.
    rubAt(Vec2(700, 950), 249);  // the brush far from the hand
    EXPECT_EQ(hand->getPinkMask()->getOpacity(), 249);
    EXPECT_TRUE(harness.logged("pink mask 249"));
    EXPECT_EQ(playingCount("applying_mask.mp3"), 0);
    EXPECT_EQ(hand->getPanelTool(5)->getOpacity(), 255);

    // Event 250 finishes the tool. It lands over the hand, where the sound would normally play,
    // yet no loop may be left running once the tool is done.
    rubTip(5, hand->getBackHand()->getPosition(), 1);
    EXPECT_EQ(hand->getPanelTool(5)->getOpacity(), 150);
    EXPECT_EQ(hand->getPinkMask()->getOpacity(), 255);
    EXPECT_EQ(hand->getMaskDirt()->getOpacity(), 0);
    EXPECT_EQ(hand->getMaskBrushOverlay()->getOpacity(), 150);
    EXPECT_EQ(playingCount("applying_mask.mp3"), 0);
    EXPECT_FALSE(hand->getHandHint()->isVisible()) << "the pointing hand goes with the tool";
    harness.runFor(1.2f);
    EXPECT_EQ(hand->getPinkMask()->getOpacity(), 0) << "the mask fades once it has set";
}

TEST_F(Rubbing, TheMaskSoundPlaysWhileTheBrushIsOverTheHand) {
    start();
    advanceTo(2);
    pick(5);
    rubTip(5, hand->getBackHand()->getPosition(), 10);
    EXPECT_EQ(playingCount("applying_mask.mp3"), 1);
    EXPECT_FALSE(hand->getHandHint()->isVisible());
    // One event away from the hand is enough to end the loop.
    rubAt(Vec2(700, 950), 1);
    EXPECT_EQ(playingCount("applying_mask.mp3"), 0);
}

}  // namespace
