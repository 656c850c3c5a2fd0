/*
 * Plays Screen6 through pulling three bad teeth, filling six gaps with designs from a pop-up, and
 * placing the finish item. The stages depend on each other: a pulled tooth becomes a gap once its
 * fall is over, a gap opens the pop-up, and the sixth design makes the finish usable, which in
 * turn lights the next button. The helpers follow that order, and their waits let falls, flights
 * and pop-up movements end before the next gesture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clinics/PopupLayer.h"
#include "core/mHelper.h"
#include "dental/Screen6.h"
#include "engine/scene/ParticleSystem.h"
#include "game/dental/DentalFixture.h"

namespace {

using namespace tendwell::testing;
using engine::Vec2;

// Where the tool's tip is taken for the finish item to settle in the mouth.
constexpr Vec2 kFinishSpot{383, 482};

/// Screen6 with its own moves: grips and pulls, and designs from the pop-up.
class Screen6Test : public DentalTest {
protected:
    Screen6* begin(int patient = 1) {
        // No reaction voice (odd draws), so only the pulls speak.
        engine::setRandomSource(std::make_unique<ScriptedRandom>(std::vector<uint32_t>{1}));
        screen = start<Screen6>(true, patient);
        return screen;
    }

    /// The grip on bad tooth `tooth`, the finger lifted, then the tap on it.
    void pull(int tooth) {
        grip(tooth);
        harness.tap(spotPlace(tooth));
        // Outlasts the fall. A shorter wait leaves the screen refusing touches, as the test with
        // 0.3 s shows.
        harness.runFor(1.3f);
    }
    // The release does not let go of the tooth: the pliers keep hold until the tooth is tapped.
    void grip(int tooth) {
        pick(Screen6::Pliers);
        tipTo(Screen6::Pliers, spotPlace(tooth));
        release();
    }

    // Turns a row and tooth number into the index that the gap list and the selected gap use.
    int gap(bool upper, int number) const { return screen->designer().gaps().find(upper, number); }
    Vec2 gapPlace(bool upper, int number) const {
        return screen->designer().gaps().tooth(gap(upper, number)).dummy->getPosition();
    }
    bool popupUp() const { return screen->designer().popup().isUp(); }

    /// The design tool over a gap; true when the pop-up came up.
    bool openOver(bool upper, int number) {
        // The pop-up opens while the finger is still down, so the release comes after it and the
        // wait lets it settle before a choice is tapped.
        pick(Screen6::Design);
        tipTo(Screen6::Design, gapPlace(upper, number));
        release();
        harness.runFor(0.5f);
        return popupUp();
    }
    void choose(int design) {
        const engine::Sprite* choice = screen->designer().popup().choice(design);
        // The choice's position is relative to the pop-up's layer, while a tap needs world
        // coordinates.
        harness.tap(screen->designer().popup().layer()->convertToWorldSpace(choice->getPosition()));
        harness.runFor(0.6f);
    }

    void pullAll() {
        for (int tooth = 0; tooth < Screen6::kBadTeeth; ++tooth)
            pull(tooth);
    }
    // Call after pullAll. Lower 3, lower 8 and upper 9 are missing from the start, but lower 4,
    // upper 5 and upper 3 become gaps through the pulls. Designs 1 to 6 are used in turn.
    void designAll() {
        int design = 1;
        for (auto [upper, number] : std::vector<std::pair<bool, int>>{
                 {false, 3}, {false, 4}, {false, 8}, {true, 9}, {true, 5}, {true, 3}}) {
            // A failed ASSERT leaves this helper but not the test that called it, so later checks
            // there still run. The message prints the row as 0 or 1 and then the number: "19" is
            // upper tooth 9.
            ASSERT_TRUE(openOver(upper, number)) << upper << number;
            choose(design++);
        }
    }

    // Adds up the plays of the three numbered variants, such as Man1.mp3 to Man3.mp3, so a test
    // need not know which one was drawn.
    int voices(const char* format) const {
        int played = 0;
        for (int k = 1; k <= 3; ++k)
            played += static_cast<int>(effectsPlayed(mHelper::numbered(format, k)).size());
        return played;
    }

    Screen6* screen = nullptr;
};

// --- the pliers ----------------------------------------------------------------

struct VoiceCase {
    int patient;
    // A format with %d for the number of the variant.
    const char* voice;
};

class Screen6Pulls : public Screen6Test, public ::testing::WithParamInterface<VoiceCase> {};

// Runs the grip, a stray tap and the real tap on the three teeth. The voice count equals the
// tooth's index before its tap and one more after, so for tooth 1 it goes from 1 to 2.
TEST_P(Screen6Pulls, ThreePullsEachWithAVoiceAndPlayGoesOnAfterEach) {
    begin(GetParam().patient);
    engine::Sprite* pliers = screen->thumb(Screen6::Pliers);
    for (int tooth = 0; tooth < Screen6::kBadTeeth; ++tooth) {
        grip(tooth);
        EXPECT_TRUE(screen->isPliersHold());
        EXPECT_EQ(screen->selectedTooth(), tooth);
        EXPECT_TRUE(screen->pointer()->isVisible());
        // Only the tap on the held tooth counts.
        harness.tap(thumbSpot(Screen6::Water));
        EXPECT_EQ(screen->getSelectedTool(), 0);
        EXPECT_TRUE(screen->isPliersHold());
        EXPECT_EQ(voices(GetParam().voice), tooth);

        harness.tap(spotPlace(tooth));
        EXPECT_EQ(voices(GetParam().voice), tooth + 1);
        EXPECT_FALSE(screen->isPliersHold());
        EXPECT_FALSE(screen->pointer()->isVisible());
        harness.runFor(1.3f);
        EXPECT_FALSE(screen->dust()[static_cast<size_t>(tooth)]->isVisible());
        // The pull is over: the screen takes touches again.
        EXPECT_EQ(screen->getBackground()->getOpacity(), 255);
        // Teeth 0 and 1 leave the pliers open at 255 and -1; the pull of tooth 2 finishes them at
        // 150 and 1.
        EXPECT_EQ(pliers->getOpacity(), tooth < 2 ? 255 : 150) << tooth;
        EXPECT_EQ(screen->toolDone(Screen6::Pliers)->getTag(), tooth < 2 ? -1 : 1);
    }
    EXPECT_EQ(screen->pliersCount(), 3);
    pick(Screen6::Water);
    EXPECT_EQ(screen->getSelectedTool(), Screen6::Water + 1);
}

INSTANTIATE_TEST_SUITE_P(Dental, Screen6Pulls,
                         ::testing::Values(VoiceCase{1, "Man%d.mp3"}, VoiceCase{3, "Girl_%d.mp3"}));

TEST_F(Screen6Test, ATeethStillHeldOrFallingIsNoGapYet) {
    begin();
    grip(0);
    // The held tooth blocks other tools, although the finger is already up.
    pick(Screen6::Design);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    harness.tap(spotPlace(0));
    harness.runFor(0.3f);
    // The tooth is still falling: the screen waits for the pull.
    pick(Screen6::Design);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    // Together with the 0.3 s above this makes the 1.3 s of a full pull. Lower 4 is the gap that
    // bad tooth 0 leaves.
    harness.runFor(1.0f);
    EXPECT_TRUE(openOver(false, 4));
}

// --- the designs ---------------------------------------------------------------

TEST_F(Screen6Test, TheThreeMissingTeethAreGapsFromTheStartAndHaveNoOverlay) {
    begin();
    const DentalGaps& gaps = screen->designer().gaps();
    // Three teeth missing from the start, three that are still to be pulled, and two that are
    // never pulled, upper 4 and lower 10.
    for (auto [upper, number, isGap] :
         std::vector<std::tuple<bool, int, bool>>{{false, 3, true},
                                                  {false, 8, true},
                                                  {true, 9, true},
                                                  {false, 4, false},
                                                  {true, 5, false},
                                                  {true, 3, false},
                                                  {true, 4, false},
                                                  {false, 10, false}}) {
        EXPECT_EQ(gaps.needsDesign(gap(upper, number)), isGap) << upper << number;
        EXPECT_EQ(gaps.tooth(gap(upper, number)).dummy->getOpacity(), 0);
    }
    // The overlay's scale does not tell whether a tooth is a gap: upper 5 has none yet, though it
    // still needs pulling before it takes a design. Upper 4, which stays, has its overlay at full
    // scale.
    EXPECT_EQ(gaps.tooth(gap(true, 5)).overlay->getScale(), 0);
    EXPECT_EQ(gaps.tooth(gap(true, 4)).overlay->getScale(), 1);
}

TEST_F(Screen6Test, ThePopupOpensOnlyOverAGapAndTheToolGoesHome) {
    begin();
    pick(Screen6::Design);
    tipTo(Screen6::Design, kAboveTheMouth);
    tipTo(Screen6::Design, gapPlace(true, 5));  // not pulled yet: no gap
    EXPECT_FALSE(popupUp());
    EXPECT_EQ(screen->getSelectedTool(), Screen6::Design + 1);
    tipTo(Screen6::Design, gapPlace(false, 3));
    // Reaching the gap is enough: the pop-up comes up and the tool leaves the hand before the
    // finger is lifted.
    EXPECT_TRUE(popupUp());
    EXPECT_EQ(screen->getSelectedTool(), 0);
    EXPECT_EQ(screen->designer().selectedGap(), gap(false, 3));
    release();
    harness.runFor(0.6f);
    // isUp already holds when the pop-up starts to come up; isOpen is checked after time for it to
    // arrive.
    EXPECT_TRUE(screen->designer().popup().isOpen());
    EXPECT_FALSE(screen->dragSprite(Screen6::Design)->isVisible());
    EXPECT_TRUE(screen->thumb(Screen6::Design)->isVisible());
}

TEST_F(Screen6Test, ThePopupClosesOnlyWithADesignWhichGoesOntoTheGap) {
    begin();
    ASSERT_TRUE(openOver(false, 8));
    // Neither a tap beside the choices nor one on a tool may close the pop-up or select anything.
    harness.tap(Vec2(384, 950));
    harness.tap(thumbSpot(Screen6::Water));
    harness.runFor(0.6f);
    EXPECT_TRUE(screen->designer().popup().isOpen());
    EXPECT_EQ(screen->getSelectedTool(), 0);

    choose(7);
    const DentalGaps::Tooth& designed = screen->designer().gaps().tooth(gap(false, 8));
    EXPECT_FALSE(popupUp());
    EXPECT_EQ(designed.dummy->getTag(), DentalGaps::kDesigned);
    EXPECT_EQ(designed.ring->getTag(), DentalGaps::kDesigned);
    EXPECT_TRUE(designed.design->isVisible());
    // The design brings the missing tooth's overlay back to full scale, along with tagging its
    // dummy and ring.
    EXPECT_EQ(designed.overlay->getScale(), 1);
    EXPECT_EQ(screen->designer().designCount(), 1);
    // A designed gap does not open the pop-up again.
    EXPECT_FALSE(openOver(false, 8));
    EXPECT_EQ(screen->designer().designCount(), 1);
}

TEST_F(Screen6Test, SixDesignsOpenTheFinishAndASeventhIsImpossible) {
    begin();
    pullAll();
    designAll();
    EXPECT_EQ(screen->designer().designCount(), 6);
    EXPECT_EQ(screen->finishRing()->getTag(), 0);
    EXPECT_EQ(screen->thumb(Screen6::Design)->getOpacity(), 150);
    pick(Screen6::Design);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    // The designs alone do not light the next button; the finish item has to be placed as well.
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
}

TEST_F(Screen6Test, TheFinishDoesNothingBeforeTheSixDesigns) {
    begin();
    pick(Screen6::Finish);
    // Before the six designs the pick still lifts the item off, but its thumb stays and its ring
    // does not show. Carrying it to the spot changes nothing, and the release sends it back.
    EXPECT_TRUE(screen->thumb(Screen6::Finish)->isVisible());
    EXPECT_FALSE(screen->finishItem()->isVisible());
    tipTo(Screen6::Finish, kFinishSpot);
    EXPECT_FALSE(screen->finishRing()->isVisible());
    EXPECT_FALSE(screen->finishedTool()->isVisible());
    release();
    harness.runFor(1.0f);
    EXPECT_TRUE(screen->finishItem()->isVisible());
    EXPECT_EQ(screen->thumb(Screen6::Finish)->getOpacity(), 255);
}

TEST_F(Screen6Test, TheFinishAfterTheDesignsLightsNext) {
    begin();
    pullAll();
    designAll();
    pick(Screen6::Finish);
    // The ring now appears with the pick, before the item has moved.
    EXPECT_TRUE(screen->finishRing()->isVisible());
    tipTo(Screen6::Finish, kFinishSpot);
    EXPECT_TRUE(screen->finishedTool()->isVisible());
    EXPECT_EQ(screen->getSelectedTool(), 0);
    EXPECT_EQ(screen->thumb(Screen6::Finish)->getOpacity(), 150);
    // Placing the item lights the button before the release, and without the water tool having
    // been used.
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
    release();
    harness.runFor(1.0f);
    // The item stays in the mouth.
    EXPECT_FALSE(screen->finishItem()->isVisible());
}

}  // namespace
