/*
 * Finishes the tools of a step in different orders and checks that the Next button wakes with the
 * last one, then follows what Next does. On the last step it asks the host for an advertisement
 * and fades to another scene; on an earlier step it swaps the panel tools. The progress value
 * Current_Lavel is a global, so the order test sets it before watching it change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "game/hand/HandFixture.h"

using tendwell::testing::HandTest;
using tendwell::testing::kNextSpot;

namespace {

struct OrderCase {
    const char* name;
    int step;
    /// Tools in the order they are finished (palm tools from 101).
    std::vector<int> order;
};

class StepOrder : public HandTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(StepOrder, EndsOnlyWithTheLastOfItsToolsWhicheverThatIs) {
    const OrderCase& c = GetParam();
    start();
    advanceTo(c.step);
    // Starting from a known 1 makes the later change to 2 visible, and the loop shows that no
    // earlier tool causes it.
    Current_Lavel = 1;
    // Writing the bound as i + 1 avoids subtracting from an unsigned size. The list must still
    // hold at least one tool, because back() is called on it below.
    for (size_t i = 0; i + 1 < c.order.size(); ++i) {
        finishAny(c.order[i]);
        EXPECT_FALSE(hand->getSteps().isNextActive()) << "after tool " << c.order[i];
        EXPECT_EQ(Current_Lavel, 1);
    }
    finishAny(c.order.back());
    EXPECT_TRUE(hand->getSteps().isNextActive());
    EXPECT_GT(hand->getNextButton()->getNumberOfRunningActions(), 0u) << "and pulses";
    if (c.step == Hand_Viwe::kSteps) {
        EXPECT_EQ(Current_Lavel, 2) << "settled as soon as the palm is treated";
    }
}

// Across the three step 2 orders each of tools 4, 5 and 6 comes last once, and step 8 is run both
// ways round, so no tool can end its step early unnoticed.
INSTANTIATE_TEST_SUITE_P(Orders, StepOrder,
                         ::testing::Values(OrderCase{"Step2MaskLast", 2, {4, 6, 5}},
                                           OrderCase{"Step2MagnifierLast", 2, {5, 4, 6}},
                                           OrderCase{"Step2SkinLast", 2, {6, 5, 4}},
                                           OrderCase{"Step8CoolingFirst", 8, {104, 105}},
                                           OrderCase{"Step8PluckingFirst", 8, {105, 104}}),
                         [](const auto& p) { return std::string(p.param.name); });

using LastNext = HandTest;

TEST_F(LastNext, AsksForOneAdvertisementAndFadesToTheDecorationSceneIn02Seconds) {
    start();
    advanceTo(8);
    finishPalm(4);
    finishPalm(5);
    ASSERT_TRUE(hand->getSteps().isNextActive());
    ASSERT_EQ(hostRequests("showFullAd"), 0);

    harness.tap(kNextSpot);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    // The level was settled when the palm was treated, so pressing Next must not raise it again.
    EXPECT_EQ(Current_Lavel, 2);
    EXPECT_TRUE(harness.logged("next count 9"));
    // Nothing else can be done on the way out.
    harness.tap(kNextSpot);
    pickPalm(4);
    EXPECT_EQ(hand->getFrontTool(), 0);
    lift();
    EXPECT_EQ(hostRequests("showFullAd"), 1);

    harness.runFor(0.1f);
    EXPECT_NE(sceneName(), "Color_View");
    // 0.1 and 0.15 seconds make 0.25, just past the 0.2 second fade.
    harness.runFor(0.15f);
    EXPECT_EQ(sceneName(), "Color_View");
    EXPECT_EQ(hostRequests("showFullAd"), 1);
}

TEST_F(LastNext, EveryEarlierNextSlidesItsToolsOutAndTheNextOnesIn) {
    start();
    finishStep();
    // Tools 1 to 3 belong to the step just finished and end left of the screen at negative x;
    // tools 4 to 6 take their places for step 2.
    EXPECT_FLOAT_EQ(hand->getPanelTool(1)->getPositionX(), -555);
    EXPECT_FLOAT_EQ(hand->getPanelTool(2)->getPositionX(), -320);
    EXPECT_FLOAT_EQ(hand->getPanelTool(3)->getPositionX(), -80);
    EXPECT_FLOAT_EQ(hand->getPanelTool(4)->getPositionX(), 170);
    EXPECT_FLOAT_EQ(hand->getPanelTool(5)->getPositionX(), 425);
    EXPECT_FLOAT_EQ(hand->getPanelTool(6)->getPositionX(), 620);
    EXPECT_FLOAT_EQ(hand->getPanelTool(6)->getPositionY(), 145) << "the y stays";
}

}  // namespace
