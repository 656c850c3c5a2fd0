/*
 * Checks when the hand scene refuses a tool and when it lets go again: the short pauses after a
 * scissor or nail cut, and tools that stay locked until the one before them is done. A panel
 * tool's opacity carries the state, 150 for locked or done and 255 for ready to pick. The timed
 * tests step the clock to just before and just after a pause ends, so the waits depend on the
 * pause lengths. The hint and ring tests check what the scene shows for the tool in hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/hand/HandFixture.h"

using engine::Vec2;
using tendwell::testing::HandTest;

namespace {

using ToolLocks = HandTest;

TEST_F(ToolLocks, EachScissorCutPausesTheScissorsAndRefusesNewTouchesFor04Seconds) {
    start();
    const auto& marks = hand->getScissorMarks();
    pick(2);
    tipTo(2, marks[0]->getPosition());
    ASSERT_EQ(hand->getToolCount(2), 1);
    EXPECT_EQ(marks[0]->getTag(), 1);
    EXPECT_EQ(effectsPlayed("Kelmo_scissorcut.mp3").size(), 1u);
    const Vec2 heldAt = hand->getDragTool(2)->getPosition();

    harness.runFor(0.2f);
    // Only 0.2 of the 0.4 seconds have passed, so the tip over an uncut mark must neither cut nor
    // move the scissors.
    tipTo(2, marks[1]->getPosition());
    EXPECT_EQ(hand->getToolCount(2), 1) << "paused: no second cut";
    EXPECT_EQ(hand->getDragTool(2)->getPosition(), heldAt) << "the scissors hold still";
    lift();
    pick(3);
    EXPECT_EQ(hand->getSelectedTool(), 0) << "a new touch is refused during the pause";
    // Ends the refused touch, so that the next pick begins with a fresh one.
    lift();

    // 0.2 and 0.25 seconds make 0.45, past the 0.4 second pause.
    harness.runFor(0.25f);
    pick(2);
    tipTo(2, marks[1]->getPosition());
    EXPECT_EQ(hand->getToolCount(2), 2);
}

TEST_F(ToolLocks, EachNailCutPausesTheClipperFor03SecondsWithoutLockingInput) {
    start();
    advanceTo(6);
    const auto& nails = hand->getNails();
    pick(14);
    tipTo(14, nails[0]->getPosition());
    ASSERT_EQ(hand->getToolCount(14), 1);
    const Vec2 heldAt = hand->getDragTool(14)->getPosition();

    harness.runFor(0.15f);
    tipTo(14, nails[1]->getPosition());
    EXPECT_EQ(hand->getToolCount(14), 1);
    EXPECT_EQ(hand->getDragTool(14)->getPosition(), heldAt);
    // No action runs on the background during the clipper's pause, so nothing there is holding
    // input back.
    EXPECT_EQ(hand->getBackground()->getNumberOfRunningActions(), 0u)
        << "the clipper's pause is its own";

    // 0.15 and 0.17 seconds make 0.32, just past the 0.3 second pause. The finger has stayed down
    // since the pick, so the clipper works again without being picked anew.
    harness.runFor(0.17f);
    tipTo(14, nails[1]->getPosition());
    EXPECT_EQ(hand->getToolCount(14), 2);
    EXPECT_EQ(hand->getDragTool(14)->getPosition(),
              nails[1]->getPosition() - tendwell::testing::kBackTips[14])
        << "free again, the clipper follows the finger";
}

TEST_F(ToolLocks, TheLastNailFinishesTheClipperOnlyAfterItsPause) {
    start();
    advanceTo(6);
    // With tool 13 out of the way, the step depends on the clipper alone, and the Next button
    // shows exactly when the clipper counts as done.
    finishTool(13);
    pick(14);
    for (const auto* nail : hand->getNails()) {
        // Each cut pauses the clipper for 0.3 seconds, so without this wait the following nail
        // would be skipped and the count would fall short of 5.
        harness.runFor(0.32f);
        tipTo(14, nail->getPosition());
    }
    ASSERT_EQ(hand->getToolCount(14), 5);
    // All five nails are cut, but the finish waits for the last pause, so the panel tool is not
    // yet dimmed.
    EXPECT_EQ(hand->getPanelTool(14)->getOpacity(), 255);
    EXPECT_FALSE(hand->getSteps().isNextActive());
    harness.runFor(0.32f);
    EXPECT_EQ(hand->getPanelTool(14)->getOpacity(), 150);
    EXPECT_EQ(hand->getPanelTool(14)->getScale(), 1);
    EXPECT_FALSE(hand->getDragTool(14)->isVisible());
    EXPECT_TRUE(hand->getSteps().isNextActive()) << "the step check waits for the tool, then runs";
    lift();
}

struct LockedCase {
    const char* name;
    int step;
    int locked;
    // The tool whose finish unlocks `locked`; it must belong to the same step, since the test
    // finishes it without moving on.
    int predecessor;
};

class LockedTools : public HandTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedTools, CannotBePickedUntilTheToolBeforeIsDone) {
    const LockedCase& c = GetParam();
    start();
    advanceTo(c.step);
    ASSERT_EQ(hand->getPanelTool(c.locked)->getOpacity(), 150);
    pick(c.locked);
    EXPECT_EQ(hand->getSelectedTool(), 0);
    // The scale of 1 shows that the refused touch left the panel picture in place.
    EXPECT_EQ(hand->getPanelTool(c.locked)->getScale(), 1);
    lift();

    finishTool(c.predecessor);
    EXPECT_EQ(hand->getPanelTool(c.locked)->getOpacity(), 255);
    EXPECT_FALSE(hand->getSteps().isNextActive()) << "the step is not over yet";
    pick(c.locked);
    EXPECT_EQ(hand->getSelectedTool(), c.locked);
}

// Tool 13 is not in this table because finishing the tweezers ends step 5, while this test expects
// the step to go on. It has its own test below.
INSTANTIATE_TEST_SUITE_P(Tools, LockedTools,
                         ::testing::Values(LockedCase{"CottonAfterNeedles", 4, 10, 9},
                                           LockedCase{"TweezersAfterCream", 5, 12, 11}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ToolLocks, TheYellowMaskAndItsOverlayUnlockWhenTheTweezersAreDone) {
    start();
    advanceTo(5);
    EXPECT_EQ(hand->getPanelTool(13)->getOpacity(), 150);
    EXPECT_EQ(hand->getYellowOverlay()->getOpacity(), 150);
    finishTool(11);
    finishTool(12);
    EXPECT_EQ(hand->getPanelTool(13)->getOpacity(), 255);
    EXPECT_EQ(hand->getYellowOverlay()->getOpacity(), 255);
    EXPECT_TRUE(hand->getSteps().isNextActive()) << "tool 13 belongs to the next step";
}

struct HintCase {
    int step;
    /// The tool picked; palm tools from 101, the pop-up's gel and ice as 15, 16.
    int tool;
    const char* hint;
    /// Tools finished first, in the step, to unlock `tool`.
    std::vector<int> before;
};

class HintPictures : public HandTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintPictures, ThePickedToolShowsItsOwnHint) {
    const HintCase& c = GetParam();
    start();
    advanceTo(c.step);
    for (int tool : c.before)
        finishAny(tool);
    // Gel and ice are taken from the magnifier pop-up, so it has to be opened before they can be
    // pressed.
    if (c.tool == Hand_Viwe::kGelTool || c.tool == Hand_Viwe::kIceTool) {
        openMagnifier();
        down(c.tool == Hand_Viwe::kGelTool ? tendwell::testing::kGelThumbSpot
                                           : tendwell::testing::kIceThumbSpot);
        EXPECT_EQ(hand->getSelectedTool(), c.tool);
    } else if (c.tool > 100) {
        // Palm tools are numbered from 1 in the scene, so 101 in the table picks palm tool 1.
        pickPalm(c.tool - 100);
        EXPECT_EQ(hand->getFrontTool(), c.tool - 100);
    } else {
        pick(c.tool);
        EXPECT_EQ(hand->getSelectedTool(), c.tool);
    }
    // Gives the bubble time to unfold to its full height before it is measured.
    harness.runFor(0.15f);
    EXPECT_EQ(hand->getHintBubble()->getTextureName(), c.hint);
    EXPECT_FLOAT_EQ(hand->getHintBubble()->getScaleY(), 1);
    lift();
    EXPECT_FLOAT_EQ(hand->getHintBubble()->getScaleY(), 0) << "put down, the hint folds";
}

// Tools 10 and 12 start locked, so their rows finish 9 and 11 first. Test names are built from the
// tool number, so a tool may appear in just one row.
INSTANTIATE_TEST_SUITE_P(
    Tools, HintPictures,
    ::testing::Values(
        HintCase{1, 1, "handhint1.png", {}}, HintCase{1, 2, "handhint2.png", {}},
        HintCase{1, 3, "handhint3.png", {}}, HintCase{2, 4, "handhint4.png", {}},
        HintCase{2, 5, "handhint5.png", {}}, HintCase{2, 6, "handhint6.png", {}},
        HintCase{2, 15, "handhint7.png", {}}, HintCase{2, 16, "handhint8.png", {}},
        HintCase{3, 7, "handhint9.png", {}}, HintCase{3, 8, "handhint10.png", {}},
        HintCase{4, 9, "handhint11.png", {}}, HintCase{4, 10, "handhint12.png", {9}},
        HintCase{5, 11, "handhint13.png", {}}, HintCase{5, 12, "handhint14.png", {11}},
        HintCase{6, 13, "handhint15.png", {}}, HintCase{6, 14, "handhint14.png", {}},
        HintCase{7, 101, "handhint17.png", {}}, HintCase{7, 102, "handhint18.png", {}},
        HintCase{7, 103, "handhint19.png", {}}, HintCase{8, 104, "handhint20.png", {}},
        HintCase{8, 105, "handhint21.png", {}}),
    [](const auto& p) { return "Tool" + std::to_string(p.param.tool); });

TEST_F(ToolLocks, RingsShowOnTheUntreatedTargetsOfTheToolInHandOnly) {
    start();
    const RingHints& rings = hand->getRings(2);
    pick(2);
    for (size_t i = 0; i < rings.size(); ++i)
        EXPECT_TRUE(rings.ring(i)->isVisible()) << i;
    EXPECT_FALSE(hand->getRings(3).ring(0)->isVisible());
    tipTo(2, hand->getScissorMarks()[3]->getPosition());
    EXPECT_FALSE(rings.ring(3)->isVisible());
    lift();
    for (size_t i = 0; i < rings.size(); ++i)
        EXPECT_FALSE(rings.ring(i)->isVisible()) << i;

    // The cut of mark 3 pauses the scissors and refuses touches for 0.4 seconds; picking again
    // sooner would select nothing and show no rings.
    harness.runFor(0.45f);
    pick(2);
    for (size_t i = 0; i < rings.size(); ++i)
        EXPECT_EQ(rings.ring(i)->isVisible(), i != 3) << i;
}

}  // namespace
