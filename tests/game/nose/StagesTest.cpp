#include <gtest/gtest.h>

#include "game/nose/NoseFixture.h"
#include "support/LogCapture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class NoseStagesTest : public NoseTest {
protected:
    float thumbX(int tool) const { return nose->getThumb(tool)->getPositionX(); }
    bool nextLit() const { return nose->getNextButton()->getOpacity() == StepTracker::kAvailable; }
};

// The whole visit: each Next logs the count it acts on, and the last leads
// to the face decoration with the advertisement on the way.
TEST_F(NoseStagesTest, VisitEndsInTheFaceDecoration) {
    engine::testing::LogCapture log;
    start();
    stageOne();
    EXPECT_EQ(nose->getStepCount(), 3);
    tapNext();
    stageTwo();
    EXPECT_EQ(nose->getStepCount(), 6);
    tapNext();
    wash();
    openCloseUp();
    EXPECT_EQ(nose->getStepCount(), 8);
    tapGerms();
    wipeDirt();
    emptySyringe();
    cut();
    dab();
    EXPECT_EQ(nose->getStepCount(), Nose_View::kCloseUpDone);
    harness.runFor(1.2f);
    const int adsBefore = hostRequests("showFullAd");
    tapNext();
    harness.runFor(0.5f);

    EXPECT_EQ(log.count("tool count 3 "), 1);
    EXPECT_EQ(log.count("tool count 6 "), 1);
    EXPECT_EQ(log.count("tool count 15 "), 1);
    EXPECT_EQ(Current_Lavel, 5);
    EXPECT_EQ(hostRequests("showFullAd"), adsBefore + 1);
    EXPECT_EQ(sceneName(), "Color_View");
}

// Popping both bubbles, in either order, slides the first three tools in;
// a second tap on a popped bubble changes nothing.
class NoseBubbleOrderTest : public NoseStagesTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoseBubbleOrderTest, BothBubblesSlideTheFirstToolsIn) {
    start();
    const int first = GetParam();
    const int second = 3 - first;
    const float outside = thumbX(1);

    tap(at(nose->getBubble(first)));
    EXPECT_EQ(nose->getBubble(first)->getTag(), Nose_View::kDoneTag);
    EXPECT_TRUE(nose->getHandHint()->isVisible());
    EXPECT_FLOAT_EQ(thumbX(1), outside);
    tap(at(nose->getBubble(first)));
    EXPECT_FLOAT_EQ(thumbX(1), outside);

    tap(at(nose->getBubble(second)));
    EXPECT_FALSE(nose->getHandHint()->isVisible());
    for (int tool = 1; tool <= 3; ++tool)
        EXPECT_FLOAT_EQ(thumbX(tool), Nose_View::toolTable()[tool - 1].start.x - 900);
    tap(at(nose->getBubble(second)));
    EXPECT_FLOAT_EQ(thumbX(1), outside - 900);
}

INSTANTIATE_TEST_SUITE_P(Orders, NoseBubbleOrderTest, ::testing::Values(1, 2));

// Tools 1 and 2 in either order; the spreader opens only once both are done.
class NoseFirstPairTest : public NoseStagesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoseFirstPairTest, SpreaderWaitsForWipeAndScissors) {
    start();
    popBubbles();
    const bool wipeFirst = GetParam();
    if (wipeFirst)
        wipeBubbles();
    else
        cutHairs();
    EXPECT_EQ(nose->getThumb(3)->getOpacity(), StepTracker::kDone);
    pick(3);
    EXPECT_EQ(nose->getSelectedTool(), 0);
    lift();

    if (wipeFirst)
        cutHairs();
    else
        wipeBubbles();
    EXPECT_EQ(nose->getThumb(3)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getStepCount(), 2);
    spread();
    EXPECT_EQ(nose->getStepCount(), 3);
    EXPECT_TRUE(nose->getOpenedNose()->isVisible());
    EXPECT_TRUE(nose->getBubble(3)->isVisible());
    for (int spot = 1; spot <= 3; ++spot) {
        EXPECT_TRUE(nose->getRedSpot(spot)->isVisible());
        EXPECT_TRUE(nose->getPatchSpot(spot)->isVisible());
    }
    EXPECT_TRUE(nextLit());
}

INSTANTIATE_TEST_SUITE_P(Orders, NoseFirstPairTest, ::testing::Bool());

// Stage 2 lights Next whichever of tools 4, 5 and 6 finishes last, and only
// then; the press brings the spray and the magnifier.
class NoseSecondStageTest : public NoseStagesTest,
                            public ::testing::WithParamInterface<std::array<int, 3>> {
protected:
    void finish(int tool) {
        if (tool == 4)
            wipeBubbleThree();
        else if (tool == 5)
            injectAll();
        else
            patch();
    }
};

TEST_P(NoseSecondStageTest, NextLightsAfterTheLastOfTheThree) {
    start();
    stageOne();
    tapNext();
    const auto order = GetParam();
    finish(order[0]);
    finish(order[1]);
    EXPECT_FALSE(nextLit());
    finish(order[2]);
    EXPECT_TRUE(nextLit());
    EXPECT_EQ(nose->getStepCount(), 6);

    tapNext();
    for (int tool = 4; tool <= 6; ++tool)
        EXPECT_FLOAT_EQ(thumbX(tool), Nose_View::toolTable()[tool - 1].start.x - 1800);
    EXPECT_FLOAT_EQ(thumbX(7), 110);
    EXPECT_FLOAT_EQ(thumbX(8), 530);
}

INSTANTIATE_TEST_SUITE_P(Orders, NoseSecondStageTest,
                         ::testing::Values(std::array<int, 3>{4, 5, 6}, std::array<int, 3>{6, 4, 5},
                                           std::array<int, 3>{5, 6, 4}));

// Stage 3: the wash unlocks the magnifier after 2.5 s, and the magnifier
// opens the close-up once: moves after the opening count nothing more.
TEST_F(NoseStagesTest, WashUnlocksTheMagnifierWhichOpensTheCloseUpOnce) {
    start();
    stageOne();
    tapNext();
    stageTwo();
    tapNext();
    pick(7);
    tipTo(7, at(nose->getWaterRing()));
    lift();
    EXPECT_EQ(nose->getStepCount(), 7);
    EXPECT_EQ(nose->getBackground()->getOpacity(), Nose_View::kBusy);
    harness.runFor(2.4f);
    EXPECT_EQ(nose->getThumb(8)->getOpacity(), StepTracker::kDone);
    harness.runFor(0.2f);
    EXPECT_EQ(nose->getThumb(8)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getBackground()->getOpacity(), StepTracker::kAvailable);

    pick(8);
    tipTo(8, at(nose->getNoseRing()));
    for (int i = 0; i < 10; ++i)
        tipTo(8, at(nose->getNoseRing()) + Vec2(i % 2, 0));
    lift();
    EXPECT_EQ(nose->getStepCount(), 8);
    harness.runFor(2.0f);
    EXPECT_TRUE(nose->getGlassPopup()->isOpen());
    EXPECT_FLOAT_EQ(nose->getToolPanel()->getPositionY(), -800);
    EXPECT_EQ(nose->getThumb(8)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(nose->getStepCount(), 8);
}

// The back key leaves for clinic selection at any time.
TEST_F(NoseStagesTest, BackKeyLeavesForClinicSelection) {
    start();
    popBubbles();
    harness.keyBack();
    harness.runFor(1.0f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace tendwell::testing
