/*
 * Runs progress actions on a timer in a running scene and checks the percentage after chosen
 * frames. The fixture gives each test a fresh timer, and sample() starts an action, steps the
 * harness and reads the timer. Expected values count 60 frames to a second from the action's first
 * step, so frame 15 of a one-second move from 20 to 80 shows 35.
 */
#include "engine/action/ProgressActions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "tests/support/Matchers.h"

namespace engine {
namespace {

class ProgressActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer = ProgressTimer::create(Sprite::create());
        Scene* scene = Scene::create();
        scene->addChild(timer);
        harness.runScene(scene);
    }

    /// Runs `action` and gives the percentage after each of the frames
    /// listed (counted from the action's first step).
    std::vector<float> sample(Action* action, const std::vector<int>& frames) {
        timer->runAction(action);
        std::vector<float> values;
        int done = 0;
        for (int frame : frames) {
            // The count carries on from one listed frame to the next, so the list must ascend: {0,
            // 15} steps once, then 15 times more.
            for (; done <= frame; ++done)
                harness.step();
            values.push_back(timer->getPercentage());
        }
        return values;
    }

    tendwell::testing::Harness harness{{Size(64, 64)}};
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressActionsTest, ProgressToMovesFromTheCurrentValue) {
    timer->setPercentage(20);
    EXPECT_THAT(sample(ProgressTo::create(1, 80), {0, 15, 30, 60}),
                testing::FloatsNear({20, 35, 50, 80}));
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressActionsTest, ProgressFromToStartsAtItsOwnValue) {
    // The old value of 90 must leave no trace. Frame 136 is 2.267 s, just short of the end; frame
    // 137 is 2.283 s, past it, and must stop at 100.
    timer->setPercentage(90);
    // The incision: 10 to 100 percent in 2.28 s.
    EXPECT_THAT(sample(ProgressFromTo::create(2.28f, 10, 100), {0, 57, 136, 137}),
                testing::FloatsNear(
                    {10, 10 + 90 * (57 / 60.0f) / 2.28f, 10 + 90 * (136 / 60.0f) / 2.28f, 100}));
}

TEST_F(ProgressActionsTest, ReverseOfFromToGoesBack) {
    ProgressFromTo* forward = ProgressFromTo::create(1, 0, 100);
    EXPECT_THAT(sample(forward->reverse(), {0, 30, 60}), testing::FloatsNear({100, 50, 0}));
}

TEST_F(ProgressActionsTest, OtherTargetsAreLeftAlone) {
    Node* plain = Node::create();
    // As a child of the timer the plain node is in the running scene too, so its action gets
    // stepped.
    timer->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    // 0.1 s is six frames, so ten steps see the action to its end.
    harness.steps(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
}

}  // namespace
}  // namespace engine
