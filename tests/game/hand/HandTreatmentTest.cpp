/*
 * Plays the hand clinic from clinic selection to the decoration scene and checks the rules that
 * hold between its steps. The fixture reads each step's tools from the clinic's own table, so the
 * full play follows that table as it changes. Further tests cover the opening state, the lock
 * after Next, the turn to the palm, and the back key against touches that arrive in the same
 * frame. Tests about a later step first play all the steps before it, because progress is made
 * only through touches.
 */
#include <gtest/gtest.h>

#include "game/hand/HandFixture.h"
#include "menus/LevelScreen.h"

using engine::Vec2;
using tendwell::testing::HandTest;
using tendwell::testing::kNextSpot;

namespace {

using HandTreatment = HandTest;

TEST_F(HandTreatment, PlaysEveryStepFromClinicSelectionToTheDecorationScene) {
    LevelNo = 1;
    harness.runScene(LevelScreen::createScene());
    harness.runFor(1.2f);
    harness.tap(Vec2(384, 512));
    harness.runFor(0.6f);
    ASSERT_EQ(sceneName(), "Hand_Viwe");
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    hand = harness.layer<Hand_Viwe>();
    ASSERT_NE(hand, nullptr);
    hand->getCharSkeleton()->setVisible(false);  // see start()

    for (int step = 1; step <= Hand_Viwe::kSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(hand->getNextCount(), step);
        EXPECT_FALSE(hand->getSteps().isNextActive());
        for (int tool : toolsOf(step))
            finishAny(tool);
        ASSERT_TRUE(hand->getSteps().isDone(step));
        ASSERT_TRUE(hand->getSteps().isNextActive());
        // The last Next leaves the clinic, so it is tapped separately below, after Current_Lavel
        // has been checked while the clinic is still running.
        if (step < Hand_Viwe::kSteps)
            tapNext();
    }
    EXPECT_EQ(Current_Lavel, 2);
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "Color_View");
    // One request came on the way into the clinic and one on the way out; the steps in between add
    // none.
    EXPECT_EQ(hostRequests("showFullAd"), 2);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(harness.unknownAssets().empty()) << harness.unknownAssets().front();
}

TEST_F(HandTreatment, StartsOnTheBackOfTheHandWithTheFirstToolsAndAnIdlePatient) {
    start();
    EXPECT_TRUE(harness.logged("next count 1"));
    EXPECT_TRUE(hand->getBackHand()->isVisible());
    EXPECT_EQ(hand->getFrontHand()->getScale(), 0);
    for (auto* wound : hand->getIceWounds())
        EXPECT_FALSE(wound->isVisible());
    for (auto* finger : hand->getFingerInjuries())
        EXPECT_FALSE(finger->isVisible());
    EXPECT_EQ(hand->getNextButton()->getOpacity(), 150);
    EXPECT_EQ(animationName(), "Idle");
    EXPECT_EQ(hand->getCharSkeleton()->getTag(), 0);

    // Tools 1 to 3 stand at their panel places; the later ones wait off-screen.
    EXPECT_FLOAT_EQ(hand->getPanelTool(1)->getPositionX(), 145);
    EXPECT_FLOAT_EQ(hand->getPanelTool(2)->getPositionX(), 380);
    EXPECT_FLOAT_EQ(hand->getPanelTool(3)->getPositionX(), 620);
    EXPECT_GT(hand->getPanelTool(4)->getPositionX(), 1000);
    for (int tool : {10, 12, 13})
        EXPECT_EQ(hand->getPanelTool(tool)->getOpacity(), 150) << tool;

    // The two fingers come from separate ranges, 1 to 2 and 3 to 5, so they can never be the same
    // one. The palm step relies on this to show exactly two injuries.
    EXPECT_TRUE(hand->getFingerA() == 1 || hand->getFingerA() == 2);
    EXPECT_GE(hand->getFingerB(), 3);
    EXPECT_LE(hand->getFingerB(), 5);
    EXPECT_TRUE(harness.unknownAssets().empty()) << harness.unknownAssets().front();
}

TEST_F(HandTreatment, TheInactiveNextDoesNothingAndTheActiveOneLocksInputBriefly) {
    start();
    harness.tap(kNextSpot);
    harness.runFor(0.4f);
    EXPECT_EQ(hand->getNextCount(), 1);

    for (int tool : {1, 2, 3})
        finishTool(tool);
    EXPECT_EQ(hand->getNextButton()->getOpacity(), 255);
    EXPECT_GT(hand->getNextButton()->getNumberOfRunningActions(), 0u) << "the Next pulses";

    // A plain tap is used because tapNext() would run 0.4 seconds and pass the lock that is tested
    // here.
    harness.tap(kNextSpot);
    EXPECT_EQ(hand->getNextCount(), 2);
    EXPECT_TRUE(harness.logged("next count 2"));
    EXPECT_EQ(hand->getNextButton()->getOpacity(), 150);
    // Within the 0.3 s after Next a touch on a sliding-in tool is refused.
    harness.runFor(0.2f);
    // pick() reads where the thumb is at this moment, even in the middle of its slide, so the
    // touch does land on the tool and it is the lock that refuses it.
    pick(4);
    EXPECT_EQ(hand->getSelectedTool(), 0);
    lift();
    harness.runFor(0.15f);
    pick(4);
    EXPECT_EQ(hand->getSelectedTool(), 4);
    lift();
    // Finished tools slide 700 units to the left: 145 - 700 = -555.
    EXPECT_FLOAT_EQ(hand->getPanelTool(1)->getPositionX(), -555);
}

TEST_F(HandTreatment, StepSevenTurnsTheHandOverToThePalmWithTwoInjuredFingers) {
    start();
    advanceTo(7);
    EXPECT_FALSE(hand->getBackHand()->isVisible());
    EXPECT_EQ(hand->getFrontHand()->getScale(), 1);
    EXPECT_FALSE(hand->getBigDirt()->isVisible());
    int shown = 0;
    for (int finger = 1; finger <= 5; ++finger) {
        const bool injured = finger == hand->getFingerA() || finger == hand->getFingerB();
        EXPECT_EQ(hand->getFingerInjuries()[static_cast<size_t>(finger - 1)]->isVisible(), injured);
        shown += injured ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
    for (auto* wound : hand->getPluckWounds())
        EXPECT_TRUE(wound->isVisible());
}

TEST_F(HandTreatment, TheBackKeyLeavesForClinicSelectionAtAnyMoment) {
    start();
    pick(1);
    // Neither the rubbing nor the touch is ended, so the key arrives with a tool in the hand and
    // the dirt partly worn.
    rubTip(1, hand->getBigDirt()->getPosition(), 30);
    harness.keyBack();
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_EQ(countCalls(engine::AudioCall::Op::StopAll), 1);
}

TEST_F(HandTreatment, ATapInTheFrameOfTheBackKeyDoesNotLeaveForTheDecorationScene) {
    start();
    advanceTo(8);
    finishPalm(4);
    finishPalm(5);
    ASSERT_TRUE(hand->getSteps().isNextActive());
    // Requests are compared with this starting count, so that only those made after the back key
    // matter.
    const int adsBefore = hostRequests("showFullAd");

    // The key and a tap on the lit Next arrive before the next frame starts the fade.
    harness.keyBack();
    harness.tap(kNextSpot);
    EXPECT_EQ(hostRequests("showFullAd"), adsBefore) << "no advertisement on the way back";
    EXPECT_EQ(hand->getNextCount(), Hand_Viwe::kSteps);
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

TEST_F(HandTreatment, ATapInTheFrameOfTheBackKeyPicksNoTool) {
    start();
    harness.keyBack();
    pick(1);
    EXPECT_EQ(hand->getSelectedTool(), 0);
    // Being refused also means that the tool's sound does not start while the scene is on its way
    // out.
    EXPECT_EQ(playingCount("Welding.mp3"), 0);
    lift();
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
