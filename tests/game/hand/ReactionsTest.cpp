/*
 * Plays touches against the hand scene and checks what it shows in return: bugs carried by the
 * tweezers to a jar, and the patient's face while tools are at work. The Tweezers tests share a
 * setup that ends with tool 12 in hand, so each body can pluck at once, then either drop the bug
 * at the jar or lift while still holding it. The PatientReactions tests read the skeleton's
 * current animation and its track time, which tells an animation that kept running from one that
 * was started again.
 */
#include <gtest/gtest.h>

#include "game/hand/HandFixture.h"

using engine::Vec2;
using tendwell::testing::HandTest;
using tendwell::testing::kJarPeekSpot;

namespace {

class Tweezers : public HandTest {
protected:
    // Tool 12 is locked in step 5 until tool 11 is finished, so picking it any earlier would leave
    // nothing in hand.
    void SetUp() override {
        start();
        advanceTo(5);
        finishTool(11);
        pick(12);
    }
    void pluck(size_t bug) { tipTo(12, hand->getBugs()[bug]->getPosition()); }
    bool holding() const { return hand->getDragTool(12)->getTag() == 1; }
};

TEST_F(Tweezers, PluckingABugShowsItOnTheTweezersAndBringsTheJarIn) {
    pluck(0);
    EXPECT_TRUE(holding());
    EXPECT_TRUE(hand->getHeldBug()->isVisible());
    EXPECT_FALSE(hand->getBugs()[0]->isVisible());
    EXPECT_EQ(hand->getDragTool(12)->getTextureName(), "Clean_Use_12_2.png");
    EXPECT_FLOAT_EQ(hand->getBugJar()->getPositionX(), 780);
    // The tweezers still hold bug 0, so touching bug 1 must leave it where it is.
    pluck(1);
    EXPECT_TRUE(hand->getBugs()[1]->isVisible()) << "one bug at a time";

    tipTo(12, kJarPeekSpot);
    EXPECT_FALSE(holding());
    EXPECT_EQ(hand->getToolCount(12), 1);
    EXPECT_TRUE(hand->getJarBugs()[0]->isVisible());
    EXPECT_EQ(hand->getDragTool(12)->getTextureName(), "Clean_Use_12.png");
    lift();
    EXPECT_FLOAT_EQ(hand->getBugJar()->getPositionX(), 780) << "a jar with a bug waits";
}

// Lifting counts the held bug without putting it in the jar, so the empty jar leaves to x 1280.
// The panel tool stays at 255 after the first bug because one more is needed.
TEST_F(Tweezers, ABugHeldWhenTheFingerLiftsCountsAndTheJarLeavesEmpty) {
    pluck(0);
    lift();
    EXPECT_EQ(hand->getToolCount(12), 1);
    EXPECT_FLOAT_EQ(hand->getBugJar()->getPositionX(), 1280);
    for (auto* jarBug : hand->getJarBugs())
        EXPECT_FALSE(jarBug->isVisible());
    EXPECT_FALSE(hand->getHeldBug()->isVisible());
    EXPECT_EQ(hand->getDragTool(12)->getTextureName(), "Clean_Use_12.png");
    EXPECT_EQ(hand->getPanelTool(12)->getOpacity(), 255);

    pick(12);
    EXPECT_EQ(hand->getSelectedTool(), 12);
    pluck(1);
    lift();
    EXPECT_EQ(hand->getToolCount(12), 2);
    EXPECT_EQ(hand->getPanelTool(12)->getOpacity(), 150);
    EXPECT_EQ(hand->getPanelTool(13)->getOpacity(), 255);
    EXPECT_TRUE(hand->getSteps().isNextActive());
}

TEST_F(Tweezers, TheSecondBugInTheJarFinishesTheToolAndTheJarLeaves) {
    pluck(0);
    tipTo(12, kJarPeekSpot);
    pluck(1);
    tipTo(12, kJarPeekSpot);
    EXPECT_EQ(hand->getPanelTool(12)->getOpacity(), 150);
    // The second drop finishes the tool by itself, so nothing is selected although the finger is
    // still down.
    EXPECT_EQ(hand->getSelectedTool(), 0);
    lift();
    harness.runFor(0.7f);
    EXPECT_FLOAT_EQ(hand->getBugJar()->getPositionX(), 1080);
    EXPECT_TRUE(hand->getJarBugs()[1]->isVisible());
}

using PatientReactions = HandTest;

TEST_F(PatientReactions, TheLaserHoldsASadFaceUntilTheToolIsPutDown) {
    start();
    pick(1);
    rubTip(1, hand->getBigDirt()->getPosition(), 3);
    EXPECT_EQ(animationName(), "Sad");
    EXPECT_EQ(hand->getCharSkeleton()->getTag(), 1);
    // A restart would send the track time back towards zero, so a later value above this one
    // proves the same playback went on.
    const float played = hand->getCharSkeleton()->getCurrent(0)->trackTime;
    harness.runFor(0.2f);
    rubTip(1, hand->getBigDirt()->getPosition(), 3);
    EXPECT_GT(hand->getCharSkeleton()->getCurrent(0)->trackTime, played) << "not restarted";
    lift();
    EXPECT_EQ(animationName(), "Idle");
    EXPECT_EQ(hand->getCharSkeleton()->getTag(), 0);
}

TEST_F(PatientReactions, ShortReactionsCoolDownFor133Seconds) {
    start();
    advanceTo(4);
    const auto& needles = hand->getNeedleMarks();
    pick(9);
    tipTo(9, needles[0]->getPosition());
    EXPECT_EQ(animationName(), "Pain");
    EXPECT_EQ(hand->getCharSkeleton()->getState().getQueueLength(0), 1u) << "then the idle";

    harness.runFor(0.5f);
    tipTo(9, needles[1]->getPosition());
    EXPECT_GT(hand->getCharSkeleton()->getCurrent(0)->trackTime, 0.4f)
        << "a second reaction within the cool-down is skipped";

    // 0.5 and 0.9 seconds make 1.4, just past the 1.33 second cool-down, so this needle brings a
    // new reaction. The needle whose reaction was skipped still counts, which gives 3.
    harness.runFor(0.9f);
    tipTo(9, needles[2]->getPosition());
    EXPECT_EQ(animationName(), "Pain");
    EXPECT_LT(hand->getCharSkeleton()->getCurrent(0)->trackTime, 0.05f) << "a fresh reaction";
    EXPECT_EQ(hand->getToolCount(9), 3);
}

TEST_F(PatientReactions, TheIcePackHoldsPainUntilAFingerHeals) {
    start();
    advanceTo(7);
    pickPalm(1);
    rubPalmTip(1, finger(hand->getFingerA()), 10);
    EXPECT_EQ(animationName(), "Pain_Without_Movement");
    EXPECT_EQ(playingCount("ice_move.mp3"), 1);
    // With the 10 events above this makes 205, the number the Finger case of RubbingCounts needs
    // to clear its target.
    rubPalmTip(1, finger(hand->getFingerA()), 195);
    EXPECT_EQ(animationName(), "Idle");
    EXPECT_EQ(playingCount("ice_move.mp3"), 0);
    EXPECT_EQ(hand->getFrontCount(1), 1);
    EXPECT_EQ(hand->getFrontPanelTool(1)->getOpacity(), 255) << "the other finger still hurts";
}

}  // namespace
