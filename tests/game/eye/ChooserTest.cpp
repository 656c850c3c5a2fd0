#include <gtest/gtest.h>

#include "game/eye/EyeFixture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class EyeChooserTest : public EyeTest {
protected:
    /// The bandage dragged onto wound `side`; the chooser opens.
    void openOn(int side) {
        pick(2);
        tipTo(2, eye->getBandageZones()[static_cast<size_t>(side - 1)]->getPosition());
        lift();
    }
    /// Where design `design` shows now, while the chooser grows or shrinks.
    Vec2 designNow(int design) const {
        const BandageChooser& chooser = eye->getChooser();
        return chooser.getLayer()->convertToWorldSpace(chooser.getDesign(design)->getPosition());
    }
};

TEST_F(EyeChooserTest, TwoBandagesFinishTheTool) {
    start();
    bandage(1, 4);
    EXPECT_EQ(eye->getBandagedEyes(), 1);
    EXPECT_EQ(eye->getBandageZones()[0]->getTextureName(), "t17use4.png");
    EXPECT_TRUE(eye->getBandageZones()[0]->isVisible());
    bandage(2, 9);
    EXPECT_EQ(eye->getBandagedEyes(), 2);
    EXPECT_EQ(eye->getBandageZones()[1]->getTextureName(), "t17use9.png");
    EXPECT_EQ(eye->getThumb(2)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(eye->getStepCount(), 1);
    harness.runFor(1.1f);
    EXPECT_FALSE(eye->getBandageZones()[0]->isVisible());
}

// The finger that brought the bandage lifts while the chooser opens: that
// lift chooses nothing.
TEST_F(EyeChooserTest, TheLiftThatOpensItChoosesNothing) {
    start();
    pick(2);
    tipTo(2, eye->getBandageZones()[0]->getPosition());
    harness.runFor(0.1f);
    move(designNow(1));
    lift();
    harness.runFor(0.3f);
    EXPECT_EQ(eye->getBandagedEyes(), 0);
    EXPECT_TRUE(eye->getChooser().isReady());
}

// With the chooser up, the panel is covered: the bandage thumb, shown again,
// cannot be taken to the other wound before this one has its bandage.
TEST_F(EyeChooserTest, NoToolIsPickedWhileItIsUp) {
    start();
    openOn(1);
    for (float wait : {0.0f, 0.3f}) {
        harness.runFor(wait);
        pick(2);
        EXPECT_EQ(eye->getSelectedTool(), 0);
        tipTo(2, eye->getBandageZones()[1]->getPosition());
        lift();
        EXPECT_NE(eye->getBandageZones()[1]->getTag(), Eye_View::kTreated);
    }
    tap(designSpot(3));
    bandage(2, 2);
    EXPECT_EQ(eye->getBandagedEyes(), 2);
    EXPECT_EQ(eye->getStepCount(), 1);
}

// A second tap while the chooser closes would count the same wound twice.
TEST_F(EyeChooserTest, ATapWhileItClosesCountsNothing) {
    start();
    openOn(1);
    harness.runFor(0.3f);
    harness.tap(designSpot(2));
    harness.runFor(0.1f);
    harness.tap(designNow(5));
    harness.runFor(0.5f);
    EXPECT_EQ(eye->getBandagedEyes(), 1);
    EXPECT_EQ(eye->getBandageZones()[0]->getTextureName(), "t17use2.png");
    EXPECT_EQ(eye->getChooser().getFrame()->getPosition(), designSpot(2));
    bandage(2, 6);
    EXPECT_EQ(eye->getBandagedEyes(), 2);
}

TEST_F(EyeChooserTest, ATapBesideTheDesignsKeepsItOpen) {
    start();
    openOn(2);
    harness.runFor(0.3f);
    tap(Vec2(384, 900));
    EXPECT_TRUE(eye->getChooser().isReady());
    EXPECT_EQ(eye->getBandagedEyes(), 0);
}

}  // namespace
}  // namespace tendwell::testing
