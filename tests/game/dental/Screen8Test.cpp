/*
 * Exercises Screen8, where the mirror on the abscess opens a second panel with four treatment
 * steps, and a design tool fills two gaps through a pop-up. The panel's tools unlock one after
 * another: injection, incision, cotton, spray. Finishing the fourth closes the panel and marks the
 * mirror as done. The helpers for these steps have to be called in that order after openPanel, and
 * each waits for its animation because the next tool stays locked until then. The last test joins
 * both branches at the next button.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clinics/PopupLayer.h"
#include "dental/Screen8.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "game/dental/DentalFixture.h"

namespace {

using namespace tendwell::testing;
using engine::Vec2;

/// Where the finger goes for each tool of the second panel to reach its
/// place: the rings of the injection, the incision and the spray, and the
/// middle of the pus.
constexpr Vec2 kInjectFinger{300, 660};
// These are finger positions passed straight to the harness, unlike tipTo, which is given the
// place for the tool's tip.
constexpr Vec2 kCutFinger{510.5f, 526};
constexpr Vec2 kPusFinger{303.5f, 483};
constexpr Vec2 kSprayFinger{385, 540};

class Screen8Test : public DentalTest {
protected:
    Screen8* begin() {
        screen = start<Screen8>();
        return screen;
    }

    Vec2 ingThumbSpot(int tool) const {
        const engine::Sprite* holder = screen->ingThumb(tool);
        // The thumbs are placed relative to the panel, so their positions are converted to world
        // coordinates for the touch.
        return screen->ingPanel()->convertToWorldSpace(holder->getPosition());
    }
    void pickIng(int tool) {
        harness.touchDown(ingThumbSpot(tool));
        harness.step();
    }
    void moveTo(Vec2 finger, int moves = 1) {
        for (int i = 0; i < moves; ++i)
            harness.touchMove(finger + Vec2(static_cast<float>(i % 2), 0));
        harness.step();
    }
    void lift() {
        // Lifts where the finger already is, so the release adds no further movement.
        harness.touchUp(screen->getTouchPoint());
        harness.step();
    }

    void openPanel() {
        pick(Screen8::Mirror);
        tipTo(Screen8::Mirror, spotPlace(Screen8::kAbscess));
        release();
        // Gives the panel time to open before its tools are touched.
        harness.runFor(1.0f);
    }
    /// Each step of the second panel, done and left to settle.
    void inject() {
        pickIng(Screen8::Injection);
        moveTo(kInjectFinger);
        lift();
        harness.runFor(2.5f);
    }
    void cut() {
        pickIng(Screen8::Incision);
        moveTo(kCutFinger);
        lift();
        // The cut, then the pus swelling out before the cotton opens.
        harness.runFor(4.2f);
    }
    void rubPus() {
        pickIng(Screen8::Cotton);
        // Ten moves take 30 off the pus, or 3 a move, so 75 moves take 225. That is also the
        // opacity the soaked cotton ends with; the last 30 of the pus are gone once the step has
        // settled.
        moveTo(kPusFinger, 75);
        lift();
        harness.runFor(1.0f);
    }
    void spray() {
        pickIng(Screen8::Spray);
        moveTo(kSprayFinger);
        lift();
        harness.runFor(3.5f);
    }

    Vec2 gapPlace(int gap) const {
        return screen->designer().gaps().tooth(gap).dummy->getPosition();
    }
    // Does not check that the pop-up came up. On a gap that is already designed the tap simply
    // falls where the choice would be, which the test of repeated designs relies on.
    void design(int gap, int choice) {
        pick(Screen8::Design);
        tipTo(Screen8::Design, gapPlace(gap));
        release();
        harness.runFor(0.5f);
        const engine::Sprite* picture = screen->designer().popup().choice(choice);
        harness.tap(
            screen->designer().popup().layer()->convertToWorldSpace(picture->getPosition()));
        harness.runFor(0.6f);
    }

    std::vector<uint8_t> ingOpacities() const {
        std::vector<uint8_t> opacities;
        // Relies on the four tools having consecutive values, from the injection to the spray. The
        // expected lists in the tests follow that order.
        for (int tool = Screen8::Injection; tool <= Screen8::Spray; ++tool)
            opacities.push_back(screen->ingThumb(tool)->getOpacity());
        return opacities;
    }

    Screen8* screen = nullptr;
};

// --- the second panel ----------------------------------------------------------

TEST_F(Screen8Test, TheMirrorOnTheAbscessOpensTheSecondPanelOverTheTools) {
    begin();
    EXPECT_FALSE(screen->isIngPanelOpen());
    openPanel();
    EXPECT_TRUE(screen->isIngPanelOpen());
    EXPECT_EQ(screen->ingPanel()->getScale(), 1);
    // 255 marks the step that can be taken now; 150 marks both steps still locked and steps
    // already done.
    EXPECT_EQ(ingOpacities(), (std::vector<uint8_t>{255, 150, 150, 150}));
    // The tools under the panel are out of reach.
    pick(Screen8::Water);
    EXPECT_EQ(screen->getSelectedTool(), 0);
}

TEST_F(Screen8Test, TheFourStepsGoInTheirOrderEachUnlockingTheNext) {
    begin();
    openPanel();
    // A locked step cannot be taken.
    pickIng(Screen8::Incision);
    // A locked tool is not taken at all, so the selection stays at No_Ing.
    EXPECT_EQ(screen->ingSelected(), Screen8::No_Ing);
    lift();

    inject();
    EXPECT_EQ(screen->ingStep(), 1);
    EXPECT_EQ(ingOpacities(), (std::vector<uint8_t>{150, 255, 150, 150}));
    // Here the liquid ends at a tenth of its scale and not at zero.
    EXPECT_NEAR(screen->syringe().liquid()->getScaleY(), 0.1f, 1e-3f);

    cut();
    EXPECT_EQ(screen->ingStep(), 2);
    EXPECT_FLOAT_EQ(screen->incisionLine()->getPercentage(), 100);
    // The swelling has shrunk away and the pus has grown to full size, which has to happen before
    // the cotton unlocks.
    EXPECT_EQ(screen->pus()->getScale(), 1);
    EXPECT_EQ(screen->swelling()->getScale(), 0);
    EXPECT_EQ(ingOpacities(), (std::vector<uint8_t>{150, 150, 255, 150}));

    rubPus();
    EXPECT_EQ(screen->ingStep(), 3);
    EXPECT_EQ(screen->pus()->getOpacity(), 0);
    EXPECT_EQ(screen->soakedCotton()->getOpacity(), 225);
    EXPECT_EQ(ingOpacities(), (std::vector<uint8_t>{150, 150, 150, 255}));

    spray();
    EXPECT_EQ(screen->ingStep(), 4);
    EXPECT_FALSE(screen->isIngPanelOpen());
    EXPECT_EQ(screen->dust()[Screen8::kAbscess]->getTag(), 1);
    EXPECT_EQ(screen->dustRing(Screen8::kAbscess)->getTag(), Screen8::kDoneTag);
    EXPECT_EQ(screen->thumb(Screen8::Mirror)->getOpacity(), 150);
    EXPECT_TRUE(screen->thumb(Screen8::Mirror)->isVisible());
    // With the panel closed, the tools beneath it can be reached again.
    pick(Screen8::Water);
    EXPECT_EQ(screen->getSelectedTool(), Screen8::Water + 1);
}

TEST_F(Screen8Test, TheCottonRubsThePusOnlyWhileOnItWithItsSound) {
    begin();
    openPanel();
    inject();
    cut();
    pickIng(Screen8::Cotton);
    EXPECT_TRUE(screen->ingThumb(Screen8::Cotton)->isVisible());
    // Ten moves at 3 each: 255 becomes 225.
    moveTo(kPusFinger, 10);
    EXPECT_EQ(screen->pus()->getOpacity(), 255 - 30);
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 1);
    // 200 units above the pus the cotton is still in hand, but five more moves leave the opacity
    // alone and stop the sound.
    moveTo(kPusFinger + Vec2(0, 200), 5);
    EXPECT_EQ(screen->pus()->getOpacity(), 255 - 30);
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 0);
}

TEST_F(Screen8Test, APanelToolLiftedBeforeItsPlaceGoesBackAndCanBeTakenAgain) {
    begin();
    openPanel();
    pickIng(Screen8::Injection);
    moveTo(Vec2(600, 700));
    lift();
    harness.runFor(1.0f);
    EXPECT_EQ(screen->ingSelected(), Screen8::No_Ing);
    EXPECT_TRUE(screen->ingThumb(Screen8::Injection)->isVisible());
    EXPECT_FALSE(screen->ingDrag(Screen8::Injection)->isVisible());
    // The ring that marks the tool's target has to go too when the tool is put back.
    EXPECT_FALSE(screen->ingRing(Screen8::Injection)->isVisible());
    inject();
    EXPECT_EQ(screen->ingStep(), 1);
}

// --- the gaps and the end ------------------------------------------------------

TEST_F(Screen8Test, BothGapsTakeADesignOnceAndTheSecondFinishesTheTool) {
    begin();
    const DentalGaps& gaps = screen->designer().gaps();
    // An ASSERT, because the rest of the test uses indices 0 and 1.
    ASSERT_EQ(gaps.size(), 2u);
    for (size_t gap = 0; gap < gaps.size(); ++gap) {
        EXPECT_TRUE(gaps.needsDesign(static_cast<int>(gap)));
        EXPECT_EQ(gaps.tooth(static_cast<int>(gap)).overlay->getScale(), 0);
    }
    design(0, 4);
    EXPECT_TRUE(gaps.isDesigned(0));
    EXPECT_EQ(gaps.tooth(0).overlay->getScale(), 1);
    EXPECT_EQ(screen->thumb(Screen8::Design)->getOpacity(), 255);
    // A second design on gap 0 must not be counted, or the tool would finish with gap 1 still
    // open.
    design(0, 5);
    EXPECT_EQ(screen->designer().designCount(), 1);
    design(1, 6);
    EXPECT_TRUE(gaps.isDesigned(1));
    EXPECT_EQ(screen->thumb(Screen8::Design)->getOpacity(), 150);
    EXPECT_EQ(screen->toolDone(Screen8::Design)->getTag(), 1);
}

TEST_F(Screen8Test, NextLightsWithTheFourthStepOfTheSecondPanel) {
    begin();
    // The wiper, the rinse and both designs are done first, which leaves the mirror's panel as the
    // last condition.
    clean(Screen8::Wiper);
    clean(Screen8::Rinse);
    design(0, 1);
    design(1, 2);
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    openPanel();
    inject();
    cut();
    rubPus();
    // Three of the four steps are not enough.
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    spray();
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
}

}  // namespace
