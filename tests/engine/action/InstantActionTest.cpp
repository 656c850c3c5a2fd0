/*
 * Checks actions without duration: they take effect on the first frame after being run, not at the
 * call, and are then dropped. Most tests step the manager on a single node; the removal test works
 * on a whole scene and counts live nodes.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::DirectorTest;
using action_test::ManagerTest;

namespace {

using InstantActions = ManagerTest;

TEST_F(InstantActions, TakeEffectOnTheirFirstStepAndAreThenDone) {
    node->setVisible(false);
    int calls = 0;
    run(Show::create());
    run(Place::create(Vec2(3, 4)));
    run(CallFunc::create([&] { ++calls; }));
    EXPECT_FALSE(node->isVisible());  // not before the next frame
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runningOn(), 3u);
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runningOn(), 0u);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(InstantActions, HideHides) {
    run(Hide::create());
    frames(1);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(InstantActions, ReversesSwapShowAndHide) {
    Action* hide = Show::create()->reverse();
    run(hide);
    frames(1);
    EXPECT_FALSE(node->isVisible());
    // The node is hidden by now, so becoming visible can only come from the reversed Hide.
    run(Hide::create()->reverse());
    frames(1);
    EXPECT_TRUE(node->isVisible());
}

// The original is never run; the count of 2 comes from its clone and its reverse, which both reach
// the same captured counter.
TEST_F(InstantActions, CallFuncCloneCallsTheSameFunction) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    run(call->clone());
    run(call->reverse());
    frames(1);
    EXPECT_EQ(calls, 2);
}

using RemoveSelfTest = DirectorTest;

TEST_F(RemoveSelfTest, RemovesTheNodeAndStopsItsOtherActions) {
    // Taken before the node is created, so the final comparison fails if any running action still
    // holds the node or its child.
    const int nodesBefore = Node::liveNodeCount();
    Node* node = addNode();
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(10, 0))));
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // A delay of 0.1 s ends on the seventh step, so after six the node must still be attached. The
    // removal then happens in the same step that ends the delay.
    frames(6);
    EXPECT_EQ(node->getParent(), scene);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(1);  // the pool lets go of what the removal released
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore);
}

}  // namespace
