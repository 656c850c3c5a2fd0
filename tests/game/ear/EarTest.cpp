/*
 * Plays the ear clinic through simulated touches and checks the step count, the tool thumbs and
 * the Next button after them. A tool is taken by touching its thumb, and its tip is then moved
 * onto spots in the scene; start() must come first, since the helpers read the layer it stores.
 * Opacities carry state here: Next and the thumbs are compared with StepTracker values, while 254
 * and 255 on the lamp and the background tell before from after a tap.
 */
#include <gtest/gtest.h>

#include "clinics/Ear_View.h"
#include "core/GameState.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {
namespace {

using engine::Vec2;

constexpr Vec2 kTieSpot{621, 673};
constexpr Vec2 kLampSpot{705, 955};
constexpr Vec2 kNextSpot{727, 980};

class EarTest : public GameTest {
protected:
    Ear_View* start() {
        Selected_Charater = 1;
        harness.runScene(Ear_View::createScene());
        ear = harness.layer<Ear_View>();
        harness.runFor(0.1f);
        return ear;
    }
    // Thumbs are placed in the panel's coordinates, while touches use the world's; converting at
    // call time also follows a thumb that has been moved.
    Vec2 thumbSpot(int tool) const {
        return ear->getToolPanel()->convertToWorldSpace(ear->getThumb(tool)->getPosition());
    }
    // The tip sits at the touch point plus the tool's offset, so subtracting the offset gives the
    // touch that lands the tip on the target.
    static Vec2 touchFor(int tool, Vec2 target) { return target - Ear_View::tipOffset(tool); }
    // Gives the first two of stage one's five steps.
    void tieAndLamp() {
        harness.touchDown(thumbSpot(1));
        harness.touchMove(kTieSpot);
        harness.touchUp(kTieSpot);
        harness.tap(kLampSpot);
        harness.runFor(0.5f);
    }

    // Null until start() runs, and replaced each time it runs again.
    Ear_View* ear = nullptr;
};

TEST_F(EarTest, TheTieAndTheLampAreOneStepEach) {
    start();
    harness.touchDown(thumbSpot(1));
    harness.touchMove(kTieSpot);
    EXPECT_EQ(ear->getStepCount(), 1);
    EXPECT_EQ(ear->getSelectedTool(), 0);
    EXPECT_EQ(ear->getLamp()->getOpacity(), 254);
    harness.touchUp(kTieSpot);
    EXPECT_EQ(ear->getStepCount(), 1);
    harness.tap(kLampSpot);
    EXPECT_EQ(ear->getStepCount(), 2);
    EXPECT_EQ(ear->getLamp()->getOpacity(), 255);
    // A second tap on the lamp is no step.
    harness.tap(kLampSpot);
    EXPECT_EQ(ear->getStepCount(), 2);
    EXPECT_NE(ear->getNextButton()->getOpacity(), StepTracker::kAvailable);
}

TEST_F(EarTest, StageOneEndsAtFiveAndNextThenSlidesStageTwoIn) {
    start();
    tieAndLamp();
    // The scissors on the four hairs, one snip at a time.
    harness.touchDown(thumbSpot(2));
    for (engine::Sprite* hair : ear->getSpots(2)) {
        harness.touchMove(touchFor(2, hair->getPosition()));
        harness.runFor(0.5f);
    }
    harness.touchUp(Vec2(384, 600));
    EXPECT_EQ(ear->getStepCount(), 3);
    harness.touchDown(thumbSpot(3));
    // Rubbing is played as 103 moves per spot. The x offset alternates between 0 and 1, so
    // successive events differ in position while the tip stays within one unit of the spot.
    for (engine::Sprite* spot : ear->getSpots(3)) {
        for (int move = 0; move < 103; ++move)
            harness.touchMove(touchFor(3, spot->getPosition()) + Vec2(float(move % 2), 0));
    }
    harness.touchUp(Vec2(384, 600));
    EXPECT_EQ(ear->getStepCount(), 4);
    harness.touchDown(thumbSpot(4));
    for (engine::Sprite* germ : ear->getSpots(4)) {
        harness.touchMove(touchFor(4, germ->getPosition()));
        harness.runFor(0.3f);
    }
    harness.touchUp(Vec2(384, 600));
    EXPECT_EQ(ear->getStepCount(), 5);
    EXPECT_EQ(ear->getNextButton()->getOpacity(), StepTracker::kAvailable);

    // Read before the tap, because the slide is checked as a distance: thumb 5 must end 1900
    // further left.
    const float fiveBefore = ear->getThumb(5)->getPositionX();
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    EXPECT_FLOAT_EQ(ear->getThumb(5)->getPositionX(), fiveBefore - 1900);
    EXPECT_EQ(sceneName(), "Ear_View");
}

TEST_F(EarTest, ThePlacedSyringeLeavesTheHandAndWaitsForItsTap) {
    start();
    engine::Sprite* thumb = ear->getThumb(9);
    // Pulls the thumb 900 to the left by hand, so the syringe can be picked without playing the
    // earlier stages.
    thumb->setPositionX(thumb->getPositionX() - 900);
    engine::Sprite* spot = ear->getSpots(9)[0];
    const Vec2 over = touchFor(9, spot->getPosition());
    harness.touchDown(thumbSpot(9));
    harness.touchMove(over);
    EXPECT_EQ(ear->getSelectedTool(), 0);
    const Vec2 placed = spot->getPosition() + Vec2(0, -100);
    const Vec2 syringeAt = ear->getSyringe().getSyringe()->getPosition();
    EXPECT_FLOAT_EQ(syringeAt.x, placed.x);
    EXPECT_FLOAT_EQ(syringeAt.y, placed.y);
    // Moving on and lifting the finger leave the syringe where it snapped.
    harness.touchMove(over + Vec2(60, 0));
    harness.touchUp(over + Vec2(60, 0));
    EXPECT_EQ(ear->getSyringe().getSyringe()->getPosition().x, placed.x);
    EXPECT_TRUE(ear->getSyringe().isPlaced());
    EXPECT_EQ(ear->getBackground()->getOpacity(), 254);
    EXPECT_EQ(effectsPlayed("sc6_injection.mp3").size(), 1u);

    harness.tap(placed);
    harness.runFor(1.8f);
    EXPECT_EQ(ear->getInjectionCount(), 1);
    EXPECT_EQ(ear->getBackground()->getOpacity(), 255);
    // The first injection does not use up the syringe.
    EXPECT_EQ(thumb->getOpacity(), StepTracker::kAvailable);
    EXPECT_TRUE(thumb->isVisible());
}

TEST_F(EarTest, StageThreeLightsNextOnlyWhenTheLastOfItsToolsFinishes) {
    for (const bool othersUsed : {false, true}) {
        start();
        ear->getThumb(7)->setPositionX(ear->getThumb(7)->getPositionX() - 900);
        ear->getThumb(8)->setOpacity(StepTracker::kDone);
        // Thumb 7 finishes last in both rounds: with thumb 9 still available Next must stay unlit,
        // and with 8 and 9 both done it must light.
        ear->getThumb(9)->setOpacity(othersUsed ? StepTracker::kDone : StepTracker::kAvailable);
        const Vec2 over = touchFor(7, ear->getSpots(7)[0]->getPosition());
        harness.touchDown(thumbSpot(7));
        for (int move = 0; move < 113; ++move)
            harness.touchMove(over + Vec2(static_cast<float>(move % 2), 0));
        harness.touchUp(over);
        EXPECT_EQ(ear->getThumb(7)->getOpacity(), StepTracker::kDone) << othersUsed;
        EXPECT_EQ(ear->getNextButton()->getOpacity() == StepTracker::kAvailable, othersUsed);
    }
}

}  // namespace
}  // namespace tendwell::testing
