/*
 * Pins down how many frames an interval action lives and what it shows on each. The first step
 * applies elapsed time 0 and later steps add their frame time, so an action needs one step more
 * than the frames its duration spans. The tests step the manager and check the node and the number
 * of running actions.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::kFrame;
using action_test::ManagerTest;

namespace {

using IntervalTiming = ManagerTest;

TEST_F(IntervalTiming, FirstStepShowsTheStartAndEachLaterStepAddsTheFrame) {
    run(MoveBy::create(0.2f, Vec2(120, 0)));
    // Each frame is a twelfth of 0.2 s and so moves the node by 10.
    const float expectedX[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    for (float x : expectedX) {
        frames(1);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
        EXPECT_EQ(runningOn(), 1u) << "still running at x = " << x;
    }
    frames(1);  // the 13th step reaches 0.2 s
    EXPECT_EQ(node->getPositionX(), 120);
    EXPECT_EQ(runningOn(), 0u);
}

struct StepCount {
    float duration;
    float frame;
    int stepsUntilRemoved;
};

std::ostream& operator<<(std::ostream& out, const StepCount& count) {
    return out << count.duration << " s in frames of " << count.frame << " s";
}

class StepsUntilDone : public ManagerTest, public ::testing::WithParamInterface<StepCount> {};

// A duration of 0 makes the first call step no frames at all, which checks that such an action
// still waits for its first step.
TEST_P(StepsUntilDone, RemovedOnTheFirstStepWhoseElapsedReachesTheDuration) {
    run(DelayTime::create(GetParam().duration));
    frames(GetParam().stepsUntilRemoved - 1, GetParam().frame);
    EXPECT_EQ(runningOn(), 1u);
    frames(1, GetParam().frame);
    EXPECT_EQ(runningOn(), 0u);
}

// 1.67 s spans 100.2 frames, so 101 must follow the first step, 102 in all.
INSTANTIATE_TEST_SUITE_P(Durations, StepsUntilDone,
                         ::testing::Values(StepCount{0, kFrame, 1}, StepCount{0.1f, kFrame, 7},
                                           StepCount{0.2f, kFrame, 13}, StepCount{0.3f, kFrame, 19},
                                           StepCount{0.5f, kFrame, 31}, StepCount{1.0f, kFrame, 61},
                                           StepCount{1.67f, kFrame, 102},
                                           // three float tenths add up to a hair below 0.3f
                                           StepCount{0.3f, 0.1f, 4}));

TEST_F(IntervalTiming, NegativeDurationCountsAsZero) {
    auto* move = MoveTo::create(-1, Vec2(5, 5));
    EXPECT_EQ(move->getDuration(), 0);
    run(move);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(IntervalTiming, LastStepLandsExactlyOnTheEndDespiteAnUnevenFrame) {
    run(MoveTo::create(0.25f, Vec2(100, 0)));
    frames(1);
    // Elapsed time goes from 0 to 0.3 s, past the 0.25 s duration; the progress has to stop at 1
    // for x to be exactly 100.
    frames(1, 0.3f);  // overshoots the duration
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(IntervalTiming, RestartingAnActionStartsItsClockAgain) {
    auto* move = MoveBy::create(0.1f, Vec2(60, 0));
    run(move);
    frames(7);
    ASSERT_EQ(runningOn(), 0u);
    // The same object starts again from x = 60. With a clock left at its old value it would jump
    // ahead on the first frame.
    run(move);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 60);  // the repeat starts at elapsed 0
    frames(6);
    EXPECT_EQ(node->getPositionX(), 120);
}

}  // namespace
