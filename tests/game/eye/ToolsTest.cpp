/*
 * Checks the tools that treat one target at a time, the syringe, the dropper and the puffer, and
 * then the layout of each of four patients. startStageThree plays everything up to and including
 * the clamps, which leaves the stage three tools ready to pick. A tool is then picked, its tip put
 * on a target and lifted, and runFor lets an animation end where the next touch depends on it.
 */
#include <gtest/gtest.h>

#include "game/eye/EyeFixture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class EyeToolsTest : public EyeTest {
protected:
    // Leaves the step count at 5, so the first tool finished after it makes 6.
    void startStageThree(int patient = 1) {
        start(patient);
        stageOne();
        tapNext();
        stageTwo();
        tapNext();
        clamps();
    }
};

TEST_F(EyeToolsTest, TheSyringeSnapsThenInjectsOnItsTap) {
    startStageThree();
    pick(7);
    tipTo(7, injectionPoint(0));
    lift();
    const SnapSyringe& syringe = eye->getSyringe();
    EXPECT_TRUE(syringe.isPlaced());
    // The syringe's own position lies 170 below the point it injects, so the taps 80 above it land
    // 90 below that point.
    EXPECT_EQ(syringe.getSyringe()->getPosition(), injectionPoint(0) + Vec2(0, -170));
    // The first injection holds the scene: no tool can be taken.
    pick(8);
    EXPECT_EQ(eye->getSelectedTool(), 0);
    lift();

    tap(syringe.getSyringe()->getPosition() + Vec2(0, 80), 0.9f);
    EXPECT_FALSE(syringe.isPlaced());
    EXPECT_NEAR(mHelper::GetItemOpacity(eye->getCharSkeleton(), "R_injection_dust"), 0, 0.01f);
    // The syringe is used twice, so its bar, plunger and thumbnail all have to be back at their
    // starting state before the second pick.
    harness.runFor(1.0f);
    EXPECT_FLOAT_EQ(syringe.getBar()->getPercentage(), 0);
    EXPECT_EQ(syringe.getPlunger()->getPosition(), syringe.plungerHome());
    EXPECT_EQ(eye->getBackground()->getOpacity(), 255);
    EXPECT_TRUE(eye->getThumb(7)->isVisible());
    EXPECT_EQ(eye->getThumb(7)->getOpacity(), 255);

    pick(7);
    tipTo(7, injectionPoint(1));
    lift();
    // Only the first injection holds the scene; with the second one placed the background is still
    // at full opacity.
    EXPECT_EQ(eye->getBackground()->getOpacity(), 255);
    tap(syringe.getSyringe()->getPosition() + Vec2(0, 80), 2.0f);
    EXPECT_EQ(eye->getThumb(7)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(eye->getStepCount(), 6);
}

TEST_F(EyeToolsTest, EachEyeTakesOneDrop) {
    startStageThree();
    const auto& rings = eye->getDropRings();
    pick(6);
    EXPECT_TRUE(rings[0]->isVisible());
    EXPECT_TRUE(rings[1]->isVisible());
    tipTo(6, rings[0]->getPosition());
    // The drop is for one eye, yet both rings go while it falls. The next pick shows only the ring
    // of the eye still to do.
    EXPECT_FALSE(rings[0]->isVisible());
    EXPECT_FALSE(rings[1]->isVisible());
    EXPECT_FLOAT_EQ(eye->getDragTool(6)->getRotation(), 130);
    lift();
    harness.runFor(0.6f);
    EXPECT_FLOAT_EQ(eye->getDragTool(6)->getRotation(), 0);

    // The done eye's ring stays away, and a drop there does nothing.
    pick(6);
    EXPECT_FALSE(rings[0]->isVisible());
    EXPECT_TRUE(rings[1]->isVisible());
    tipTo(6, rings[0]->getPosition());
    // The tool is still in hand, so the same drag can go on to the other eye.
    EXPECT_EQ(eye->getSelectedTool(), 6);
    tipTo(6, rings[1]->getPosition());
    lift();
    harness.runFor(0.6f);
    EXPECT_EQ(eye->getThumb(6)->getOpacity(), StepTracker::kDone);
    // Both drops together are one step: 5 becomes 6.
    EXPECT_EQ(eye->getStepCount(), 6);
}

TEST_F(EyeToolsTest, ThePufferTakesOneSpotPerPuff) {
    startStageThree();
    stageThree();
    tapNext();
    const auto& spots = eye->getZones(10);
    pick(10);
    tipTo(10, spots[0]->getPosition());
    // Reached while the first puff is still running, so it is not counted and the spot stays free
    // for the try half a second later.
    tipTo(10, spots[1]->getPosition());
    EXPECT_EQ(eye->getPuffedSpots(), 1);
    harness.runFor(0.5f);
    tipTo(10, spots[1]->getPosition());
    tipTo(10, spots[0]->getPosition());
    EXPECT_EQ(eye->getPuffedSpots(), 2);
    harness.runFor(0.5f);
    tipTo(10, spots[2]->getPosition());
    lift();
    EXPECT_EQ(eye->getPuffedSpots(), 3);
    EXPECT_EQ(eye->getThumb(10)->getOpacity(), StepTracker::kDone);
}

// Expected places for one patient, each compared with the scene right after start() and before any
// touch moves something.
struct Patient_Places {
    int patient;
    Vec2 tearZone;
    Vec2 secondDropRing;
    Vec2 rightLensRing;
    Vec2 firstOpener;
    float testerY;
};

class EyePatientsTest : public EyeTest, public ::testing::WithParamInterface<Patient_Places> {};

TEST_P(EyePatientsTest, EachPatientHasItsOwnPlaces) {
    const Patient_Places p = GetParam();
    start(p.patient);
    EXPECT_EQ(eye->getZones(1)[0]->getPosition(), p.tearZone);
    EXPECT_EQ(eye->getDropRings()[1]->getPosition(), p.secondDropRing);
    EXPECT_EQ(eye->getLensRings()[0]->getPosition(), p.rightLensRing);
    EXPECT_EQ(eye->getEyeOpeners()[0]->getPosition(), p.firstOpener);
    EXPECT_FLOAT_EQ(eye->getEyeTester()->getPositionY(), p.testerY);
    // And the first stage can be played on them.
    stageOne();
    EXPECT_EQ(eye->getStepCount(), 3);
}

// Patients 1 to 3 share the drop ring, opener and tester places and differ only in the tear zone
// or the lens ring, while patient 4 differs in all five. The openers' negative x is off the left
// edge, where they wait for the clamp taps.
INSTANTIATE_TEST_SUITE_P(
    Patients, EyePatientsTest,
    ::testing::Values(Patient_Places{1, {266, 573}, {507, 718.5f}, {484, 610}, {-265, 815}, 655},
                      Patient_Places{2, {266, 578}, {507, 718.5f}, {504, 610}, {-265, 815}, 655},
                      Patient_Places{3, {289, 552}, {507, 718.5f}, {504, 610}, {-265, 815}, 655},
                      Patient_Places{
                          4, {297.5f, 683}, {298, 805}, {481.5f, 725}, {-220, 915}, 735}));

}  // namespace
}  // namespace tendwell::testing
