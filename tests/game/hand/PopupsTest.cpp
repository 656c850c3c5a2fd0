/*
 * Tests the two pop-ups of the hand clinic, the magnifier with its gel and ice jobs and the
 * chooser for band-aid designs. Each fixture first plays the clinic up to the step that offers the
 * tool, then drives the pop-up by touch. The tests follow progress through closing and reopening,
 * check that a tool counts as done only when all its parts are, and make sure that touches meant
 * for something covered, closing or already finished have no effect.
 */
#include <gtest/gtest.h>

#include "game/hand/HandFixture.h"
#include "menus/Setting_panel.h"

using engine::Vec2;
using tendwell::testing::HandTest;
using tendwell::testing::kCloseSpot;
using tendwell::testing::kDesignSpots;
using tendwell::testing::kGelThumbSpot;
using tendwell::testing::kIceThumbSpot;
using tendwell::testing::kZoomedDirtSpot;

namespace {

class Magnifier : public HandTest {
protected:
    // Both checks are fatal, and a fatal failure in SetUp skips the test body, so the tests can
    // take an open pop-up for granted.
    void SetUp() override {
        start();
        advanceTo(2);
        openMagnifier();
        ASSERT_EQ(hand->getDarkCover()->getOpacity(), 255);
        ASSERT_EQ(hand->getGlassPopup()->getScale(), 1);
    }
    // Removes the first `count` germs within one touch, one move event for each. It starts at germ
    // 0 on every call, so a test that continues after a partial removal has to aim at the next
    // germ itself.
    void removeGerms(size_t count) {
        down(kGelThumbSpot);
        ASSERT_EQ(hand->getSelectedTool(), Hand_Viwe::kGelTool);
        for (size_t i = 0; i < count; ++i) {
            tipTo(Hand_Viwe::kGelTool, hand->getGerms()[i]->getPosition());
        }
        lift();
    }
    void close() {
        harness.tap(kCloseSpot);
        harness.runFor(0.15f);
    }
};

TEST_F(Magnifier, OpensWhenTheMagnifierTipMeetsItsRingAndOnlyItsControlsRespond) {
    EXPECT_EQ(hand->getPanelTool(6)->getOpacity(), 255);
    EXPECT_EQ(hand->getPanelTool(6)->getScale(), 1);
    EXPECT_EQ(hand->getSelectedTool(), 0);
    pick(5);
    EXPECT_EQ(hand->getSelectedTool(), 0) << "the panel under the cover does not respond";
    lift();
}

TEST_F(Magnifier, ClosedEarlyKeepsItsWorkAndTool6WaitsForBothJobs) {
    removeGerms(2);
    down(kIceThumbSpot);
    // Each event takes one off the opacity, so 100 events leave 255 - 100 = 155, the value
    // expected again after reopening.
    rubAt(kZoomedDirtSpot, 100);
    lift();
    EXPECT_EQ(playingCount("ice_move.mp3"), 0);

    close();
    EXPECT_EQ(hand->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(hand->getGlassPopup()->getScale(), 0);
    EXPECT_EQ(hand->getPanelTool(6)->getOpacity(), 255) << "not done";
    EXPECT_TRUE(hand->getSettingPanel()->isVisible());

    openMagnifier();
    EXPECT_EQ(hand->getGerms()[0]->getTag(), 1);
    EXPECT_EQ(hand->getGerms()[1]->getTag(), 1);
    EXPECT_EQ(hand->getToolCount(Hand_Viwe::kGelTool), 2);
    EXPECT_EQ(hand->getZoomedDirt()->getOpacity(), 155);

    down(kGelThumbSpot);
    tipTo(Hand_Viwe::kGelTool, hand->getGerms()[2]->getPosition());
    lift();
    EXPECT_EQ(hand->getGelThumb()->getOpacity(), 150);
    EXPECT_EQ(hand->getPanelTool(6)->getOpacity(), 255) << "the ice job is still open";
    EXPECT_EQ(hand->getGlassPopup()->getScale(), 1);

    down(kIceThumbSpot);
    // These 105 events bring the dirt from 155 down to 50, which is not yet enough. The job ends
    // when the opacity falls below 50, so the single event that follows finishes it.
    rubAt(kZoomedDirtSpot, 105);
    EXPECT_EQ(hand->getIceThumb()->getOpacity(), 255);
    rubAt(kZoomedDirtSpot, 1);
    lift();
    EXPECT_EQ(hand->getIceThumb()->getOpacity(), 150);
    EXPECT_EQ(hand->getPanelTool(6)->getOpacity(), 150);
    // With both jobs done the pop-up closes by itself; no tap on the close button is needed.
    harness.runFor(0.25f);
    EXPECT_EQ(hand->getGlassPopup()->getScale(), 0);
    EXPECT_EQ(hand->getDarkCover()->getOpacity(), 0);
}

TEST_F(Magnifier, AFinishedJobsThumbCannotBePickedAgain) {
    removeGerms(3);
    EXPECT_EQ(hand->getGelThumb()->getOpacity(), 150);
    down(kGelThumbSpot);
    EXPECT_EQ(hand->getSelectedTool(), 0);
    lift();
}

TEST_F(Magnifier, TheCloseButtonUnderTheSettingsButtonCanBeTouched) {
    // The settings button sits at the same place; it must not take the touch.
    EXPECT_FALSE(hand->getSettingPanel()->isVisible());
    close();
    EXPECT_EQ(hand->getSettingPanel()->getPanelState(), 0);
    EXPECT_EQ(hand->getGlassPopup()->getScale(), 0);
}

class BandageChooser : public HandTest {
protected:
    void SetUp() override {
        start();
        advanceTo(7);
    }
    // Wounds count from 1 while the list counts from 0; a wound of 0 would wrap round to a huge
    // index.
    engine::Sprite* placed(int wound) const {
        return hand->getPlacedBandages()[static_cast<size_t>(wound - 1)];
    }
};

struct PlaceCase {
    int wound;
    int design;
    // Belongs to the wound and not to the design, so it must come out the same whichever design is
    // tapped.
    float rotation;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class BandagePlacing : public BandageChooser, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BandagePlacing, TheTouchedDesignLandsOnThatWoundWithTheWoundsTurn) {
    const PlaceCase& c = GetParam();
    openBandageChooser(c.wound);
    EXPECT_EQ(hand->getBandageSlot(), c.wound);
    EXPECT_EQ(hand->getDarkCover()->getOpacity(), 255);
    EXPECT_EQ(hand->getBandageChooser()->getScale(), 1);
    EXPECT_FALSE(placed(c.wound)->isVisible()) << "lifting the band-aid chooses nothing";
    EXPECT_EQ(hand->getFrontCount(2), 0);

    harness.tap(kDesignSpots[static_cast<size_t>(c.design - 1)]);
    harness.runFor(0.35f);
    EXPECT_TRUE(placed(c.wound)->isVisible());
    EXPECT_EQ(placed(c.wound)->getTextureName(), "t17use" + std::to_string(c.design) + ".png");
    EXPECT_FLOAT_EQ(placed(c.wound)->getRotation(), c.rotation);
    EXPECT_EQ(hand->getFrontCount(2), 1);
    EXPECT_EQ(hand->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(hand->getBandageChooser()->getScale(), 0);
    EXPECT_EQ(hand->getFrontPanelTool(2)->getOpacity(), 255) << "two wounds to go";
}

// The designs 1, 9 and 5 are the top left, bottom right and centre of the grid. Cases are named
// after their wound alone, and names must be unique, so a second case for one wound would need a
// different naming.
INSTANTIATE_TEST_SUITE_P(Wounds, BandagePlacing,
                         ::testing::Values(PlaceCase{1, 1, 30}, PlaceCase{2, 9, -60},
                                           PlaceCase{3, 5, 60}),
                         [](const auto& p) { return "Wound" + std::to_string(p.param.wound); });

TEST_F(BandageChooser, AWoundWithABandAidDoesNotOpenTheChooserAgain) {
    placeBandage(2, 4);
    // Makes the same drag that opened the chooser before. The count of 1 and the unchanged design
    // 4 show that the covered wound is passed over.
    openBandageChooser(2);
    EXPECT_EQ(hand->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(hand->getBandageChooser()->getScale(), 0);
    EXPECT_EQ(hand->getFrontCount(2), 1);
    EXPECT_EQ(placed(2)->getTextureName(), "t17use4.png");
}

TEST_F(BandageChooser, ATapWhileTheChooserClosesAddsNoSecondBandAid) {
    openBandageChooser(1);
    harness.tap(kDesignSpots[0]);
    // Only one frame passes between the taps, so the second design is touched while the chooser is
    // still closing.
    harness.step();
    harness.tap(kDesignSpots[1]);
    harness.runFor(0.35f);
    EXPECT_EQ(hand->getFrontCount(2), 1);
    EXPECT_EQ(placed(1)->getTextureName(), "t17use1.png");
}

TEST_F(BandageChooser, TheThirdBandAidFinishesTheToolAndLightsNextWithoutPulse) {
    // The other palm tools of this step are finished first, so that the third band-aid completes
    // the step as well as its own tool and Next can light up.
    finishPalm(1);
    finishPalm(3);
    const size_t sparklesBefore = effectsPlayed("object_tap_sparkle.mp3").size();
    for (int wound = 1; wound <= 3; ++wound)
        placeBandage(wound, wound);
    EXPECT_EQ(hand->getFrontPanelTool(2)->getOpacity(), 150);
    EXPECT_EQ(hand->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(hand->getNextButton()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size() - sparklesBefore, 3u)
        << "one sparkle for each band-aid, none more for the tool";
    // The wounds under the band-aids disappear shortly after the last one is placed, while the
    // band-aids themselves stay.
    harness.runFor(0.2f);
    for (auto* wound : hand->getBandageWounds())
        EXPECT_FALSE(wound->isVisible());
    for (auto* band : hand->getPlacedBandages())
        EXPECT_TRUE(band->isVisible());
}

}  // namespace
