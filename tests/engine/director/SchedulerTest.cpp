/*
 * Steps timers with fixed frame times and checks on which frame they fire. Most tests drive a bare
 * Scheduler by calling update themselves; the last goes through a Node and the harness, where
 * entering and leaving the running scene starts and stops the timers. A timer is found by its key
 * together with its target's address, so a plain local int can serve as target.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

TEST(Scheduler, OneShotFiresOnTheFrameItsDelayIsReached) {
    Scheduler scheduler;
    int fired = 0;
    int target = 0;
    scheduler.scheduleOnce([&](float) { ++fired; }, &target, 0.5f, false, "once");
    // 29 frames make about 0.483 s, still short of the delay.
    for (int frame = 1; frame < 30; ++frame)
        scheduler.update(1.0f / 60);
    EXPECT_EQ(fired, 0);
    scheduler.update(1.0f / 60);  // the 30th frame brings the time to 0.5 s
    EXPECT_EQ(fired, 1);
    for (int frame = 0; frame < 60; ++frame)
        scheduler.update(1.0f / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(scheduler.isScheduled("once", &target));
}

TEST(Scheduler, RepeatingCallbackFiresFirstAfterDelayThenEveryInterval) {
    Scheduler scheduler;
    std::vector<int> frames;
    int frame = 0;
    int target = 0;
    // The 0.5 s delay is 30 frames and the 0.25 s interval 15. The repeat count of 2 comes on top
    // of the first call, so there are three: at frames 30, 45 and 60.
    scheduler.schedule([&](float) { frames.push_back(frame); }, &target, 0.25f, 2, 0.5f, false,
                       "tick");
    // Counts with the outer variable, which the callback reads by reference to note the current
    // frame.
    for (frame = 1; frame <= 120; ++frame)
        scheduler.update(1.0f / 60);
    EXPECT_EQ(frames, (std::vector<int>{30, 45, 60}));
}

TEST(Scheduler, PausedTargetsWaitAndRemovedTargetsNeverFire) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int fired_a = 0, fired_b = 0;
    scheduler.scheduleOnce([&](float) { ++fired_a; }, &a, 0.1f, true, "k");
    // Same key as the timer above but another target, so removing everything for b must leave a's
    // timer alone.
    scheduler.scheduleOnce([&](float) { ++fired_b; }, &b, 0.1f, false, "k");
    scheduler.unscheduleAllForTarget(&b);
    for (int i = 0; i < 30; ++i)
        scheduler.update(1.0f / 60);
    EXPECT_EQ(fired_a, 0);
    // The 30 paused frames count for nothing: the whole 0.1 s is still ahead, so five more frames
    // are too few and the sixth fires.
    scheduler.resumeTarget(&a);
    for (int i = 0; i < 5; ++i)
        scheduler.update(1.0f / 60);
    EXPECT_EQ(fired_a, 0);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(fired_a, 1);
    EXPECT_EQ(fired_b, 0);
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndScheduleMore) {
    Scheduler scheduler;
    int target = 0;
    int every = 0, added = 0;
    scheduler.schedule(
        [&](float) {
            ++every;
            if (every == 2) {
                // Removes the timer whose callback is running at this moment and adds another, so
                // update must cope with its timers changing under it. The new one has a repeat
                // count of 0 and fires once, in the third update; the fourth finds nothing to run.
                scheduler.unschedule("every", &target);
                scheduler.schedule([&](float) { ++added; }, &target, 0, 0, 0, false, "added");
            }
        },
        &target, 0, Scheduler::kRepeatForever, 0, false, "every");
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    EXPECT_EQ(added, 0);  // scheduled during the frame: runs from the next one
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST(Scheduler, NodeCallbacksWaitUntilTheNodeEntersAndStopWhenItLeaves) {
    Harness harness;
    // The references keep both objects alive while no running scene holds them, before entering
    // and again after the node is removed.
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> node = Node::create();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.1f, "late");
    harness.runFor(1.0f);  // not in any running scene yet
    EXPECT_EQ(fired, 0);

    scene->addChild(node.get());
    harness.runScene(scene.get());  // enters; its first frame counts
    // With the frame run on entering, these five make six, or 0.1 s.
    harness.steps(5);
    EXPECT_EQ(fired, 1);

    int repeats = 0;
    node->schedule([&](float) { ++repeats; }, 0, "each");
    harness.steps(3);
    EXPECT_EQ(repeats, 3);
    // The node itself lives on through its reference; leaving the scene is enough to silence its
    // timer.
    node->removeFromParent();
    harness.steps(3);
    EXPECT_EQ(repeats, 3);
}
