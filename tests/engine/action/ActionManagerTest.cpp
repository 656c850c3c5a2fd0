/*
 * Checks how an action manager holds, counts, pauses and removes actions, above all when a
 * callback changes that set in the middle of a step. The first group steps a manager by hand
 * through the fixture's run and frames, and the second goes through nodes, a running scene and the
 * director's main loop. An action's first step is at elapsed 0, so at 60 steps a second a length
 * of 0.1 s completes on step 7 and 0.2 s on step 13, which explains most frame counts. Probes and
 * callbacks write to a shared log, from which the tests read order and number of events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::DirectorTest;
using action_test::kFrame;
using action_test::ManagerTest;
using action_test::Probe;
using Log = std::vector<std::string>;

namespace {

// A delay that tells when it is destroyed.
class TrackedDelay : public DelayTime {
public:
    // The autorelease pool holds the new object, so the flag cannot turn true before the pool is
    // drained and the manager has let go as well.
    static TrackedDelay* create(float duration, bool& destroyed) {
        auto* delay = new TrackedDelay(destroyed);
        delay->initWithDuration(duration);
        delay->autorelease();
        return delay;
    }
    ~TrackedDelay() override { _destroyed = true; }

private:
    explicit TrackedDelay(bool& destroyed) : _destroyed(destroyed) {}
    // Refers to a local of the test, which must outlive the action.
    bool& _destroyed;
};

class Manager : public ManagerTest {
protected:
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { log.push_back(text); });
    }
    CallFunc* call(std::function<void()> function) { return CallFunc::create(std::move(function)); }
    // Probes and note callbacks write here until they are removed. The base TearDown removes all
    // actions while this member still exists, because a probe's stop also logs.
    Log log;
};

// --- ownership and counting ---------------------------------------------------

TEST_F(Manager, HoldsActionAndTargetUntilTheActionIsRemoved) {
    bool actionDestroyed = false;
    // The fixture's own node already exists, so counts are compared with this baseline and not
    // with zero.
    const int nodesBefore = Node::liveNodeCount();
    Node* target = Node::create();
    run(TrackedDelay::create(0.1f, actionDestroyed), target);
    // Drops the pool's references, which leaves the manager as the sole holder of both the action
    // and its target.
    AutoreleasePool::instance().drain();
    // Six steps reach elapsed 5/60 s, just short of the delay's 0.1 s; the seventh completes it.
    frames(6);
    EXPECT_FALSE(actionDestroyed);
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore + 1);
    frames(1);
    EXPECT_TRUE(actionDestroyed);
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore);
}

TEST_F(Manager, TeardownStopsEveryActionOnceAndReleasesTheTargets) {
    const int nodesBefore = Node::liveNodeCount();
    {
        // The inner scope destroys this manager at its closing brace, and both stops are expected
        // from that destruction.
        ActionManager local;
        Node* target = Node::create();
        local.addAction(Probe::create(1, log, "a"), target, false);
        // Being added as paused does not spare this action its start, so it is owed a stop just
        // like the first.
        local.addAction(Probe::create(1, log, "b"), target, true);
        AutoreleasePool::instance().drain();
        local.update(kFrame);
    }
    EXPECT_EQ(log, (Log{"a start", "b start", "a stop", "b stop"}));
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore);
}

TEST_F(Manager, CountsEveryActionNotYetRemovedIncludingTheOneInItsLastStep) {
    size_t seenInCallback = 0;
    // The count is taken from inside the sequence's own last part, before the manager has had a
    // chance to drop the sequence.
    run(Sequence::create(DelayTime::create(0.1f), call([&] { seenInCallback = runningOn(); })));
    run(MoveBy::create(1, Vec2(1, 0)));
    EXPECT_EQ(runningOn(), 2u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 2u);
    frames(7);
    EXPECT_EQ(seenInCallback, 2u);  // the finishing sequence still counts itself
    EXPECT_EQ(runningOn(), 1u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 1u);
}

TEST_F(Manager, IgnoresNullAndAnActionAlreadyRunning) {
    auto* move = MoveBy::create(1, Vec2(1, 0));
    Node* other = Node::create();
    run(move);
    run(move);
    // An action that is already running stays with its first target, so the other node gains
    // nothing.
    run(move, other);
    run(nullptr);
    // Calls the manager directly because run would replace a null target with the fixture's node.
    manager.addAction(move, nullptr, false);
    EXPECT_EQ(runningOn(), 1u);
    EXPECT_EQ(runningOn(other), 0u);
    frames(61);
    EXPECT_EQ(node->getPositionX(), 1);  // stepped once per frame, not twice
}

TEST_F(Manager, FindsAndRemovesByTag) {
    auto tagged = [](Action* action, int tag) {
        action->setTag(tag);
        return action;
    };
    Action* first = tagged(DelayTime::create(1), 7);
    Action* other = tagged(DelayTime::create(1), 8);
    Action* second = tagged(DelayTime::create(1), 7);
    run(first);
    run(other);
    run(second);
    // With two matches the one added first is returned.
    EXPECT_EQ(manager.getActionByTag(7, node), first);
    EXPECT_EQ(manager.getActionByTag(9, node), nullptr);
    // Takes out a single match, the first, so the next lookup finds the second.
    manager.removeActionByTag(7, node);
    EXPECT_EQ(manager.getActionByTag(7, node), second);
    EXPECT_EQ(runningOn(), 2u);
    // Gives the removal below two matches to clear, the second action and this one, leaving just
    // the action with tag 8.
    run(tagged(DelayTime::create(1), 7));
    manager.removeAllActionsByTag(7, node);
    EXPECT_EQ(runningOn(), 1u);
    EXPECT_EQ(manager.getActionByTag(8, node), other);
}

TEST_F(Manager, RemovingStopsOnceAndRemovingAgainDoesNothing) {
    auto* probe = Probe::create(1, log, "p");
    run(probe);
    frames(1);
    manager.removeAction(probe);
    // The fixture drains the pool in TearDown, so the pool still keeps the probe alive and the
    // pointer is valid after the first removal.
    manager.removeAction(probe);
    manager.removeAllActionsFromTarget(node);
    manager.removeAllActions();
    EXPECT_EQ(log, (Log{"p start", "p stop"}));
    EXPECT_EQ(runningOn(), 0u);
}

// --- pausing ----------------------------------------------------------------------

TEST_F(Manager, PausedTargetsKeepTheirActionsWithoutSteppingThem) {
    // Goes past run, which always adds unpaused.
    manager.addAction(MoveBy::create(0.2f, Vec2(120, 0)), node, true);
    EXPECT_TRUE(manager.isTargetPaused(node));
    // An unpaused move would be over after 13 steps, so 20 show that no time passes for it.
    frames(20);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(runningOn(), 1u);
    manager.resumeTarget(node);
    frames(7);  // starts at elapsed 0 once resumed
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    manager.pauseTarget(node);
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    manager.resumeTarget(node);
    // Time spent paused is not made up: six more steps take elapsed from 0.1 to 0.2 s.
    frames(6);
    EXPECT_EQ(node->getPositionX(), 120);
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Manager, ATargetPausedByACallbackIsNotSteppedFurtherThatFrame) {
    auto* probe = Probe::create(1, log, "later");
    // Added before the probe so that it is stepped first and the pause falls between the two.
    run(call([this] { manager.pauseTarget(node); }));
    run(probe);
    frames(1);
    // The value -1 is what a probe starts with before any update.
    EXPECT_EQ(probe->lastProgress(), -1);  // never updated
    // The callback itself has finished and is gone although its target is now paused; the probe
    // remains.
    EXPECT_EQ(runningOn(), 1u);
}

// --- changes made by callbacks --------------------------------------------------

TEST_F(Manager, ActionsAddedDuringAFrameAreFirstSteppedOnTheNext) {
    Node* second = Node::create();
    Node* fresh = Node::create();
    // Covers three places for a new action: the target being stepped, a target still to be walked
    // this frame, and a target the manager does not hold yet.
    run(call([&] {
        log.push_back("a");
        run(note("a again"));
        run(note("b"), second);
        run(note("c"), fresh);
    }));
    run(DelayTime::create(1), second);  // second is walked after node
    frames(1);
    EXPECT_EQ(log, (Log{"a"}));
    frames(1);
    EXPECT_EQ(log, (Log{"a", "a again", "b", "c"}));
}

TEST_F(Manager, ACallbackCanStopActionsBeforeAndAfterItAndOnOtherTargets) {
    Node* other = Node::create();
    auto* before = Probe::create(1, log, "before");
    auto* after = Probe::create(1, log, "after");
    auto* elsewhere = Probe::create(1, log, "elsewhere");
    run(before);
    // When this fires on step 7, one victim sits before the sequence in the same target, one after
    // it, and one on another target.
    run(Sequence::create(DelayTime::create(0.1f), call([&] {
                             manager.removeAction(before);
                             manager.removeAction(after);
                             manager.removeAction(elsewhere);
                         })));
    run(after);
    run(elsewhere, other);
    frames(7);
    // Read after the removals, so any later step of a removed probe would change the value.
    const float afterProgress = after->lastProgress();
    const float elsewhereProgress = elsewhere->lastProgress();
    frames(5);
    EXPECT_EQ(after->lastProgress(), afterProgress);
    EXPECT_EQ(elsewhere->lastProgress(), elsewhereProgress);
    EXPECT_EQ(runningOn(), 0u);
    EXPECT_EQ(runningOn(other), 0u);
    for (const char* name : {"before", "after", "elsewhere"}) {
        // Exactly one stop each: none may be missed by removal during the walk, and none repeated
        // afterwards.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(name) + " stop"), 1) << name;
    }
}

TEST_F(Manager, ACallbackThatStopsItsOwnNodeStopsEachActionOnce) {
    Node* other = Node::create();
    auto* inner = Probe::create(0.2f, log, "inner");
    // The note is due at the same instant as the removal, so it would run in the same step if the
    // sequence went on after being stopped. The inner probe is halfway through its 0.2 s, hence a
    // stop without an end.
    run(Spawn::create(inner, Sequence::create(DelayTime::create(0.1f), call([&] {
                                                  manager.removeAllActionsFromTarget(node);
                                              }),
                                              note("never"))));
    run(MoveBy::create(0.2f, Vec2(120, 0)), other);
    frames(7);
    EXPECT_EQ(log, (Log{"inner start", "inner stop"}));
    EXPECT_EQ(runningOn(), 0u);
    EXPECT_NEAR(other->getPositionX(), 60, 1e-3f);  // other targets still stepped that frame
}

TEST_F(Manager, ACallbackCanRestartTheActionThatCalledIt) {
    int calls = 0;
    Sequence* sequence = nullptr;
    // Captures the variable by reference, since the pointer is assigned only when create returns,
    // well before the callback can run.
    sequence = Sequence::create(DelayTime::create(0.1f), call([&] {
                                    if (++calls < 3) {
                                        // Removal has to come first, because adding an action that
                                        // is still running is ignored.
                                        manager.removeAction(sequence);
                                        run(sequence);
                                    }
                                }));
    run(sequence);
    // A restarted sequence is first stepped on the next frame, so the calls fall on steps 7, 14
    // and 21; the third does not restart it, and 40 frames leave room to see that it stays
    // finished.
    frames(40);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(runningOn(), 0u);
}

// --- nodes in the running scene -------------------------------------------------

using SceneActions = DirectorTest;

TEST_F(SceneActions, RunActionCountsAtOnceAndCompletesOnTheThirteenthFrame) {
    Node* node = addNode();
    node->runAction(ScaleTo::create(0.2f, 0.8f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(12);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScale(), 0.8f);
}

TEST_F(SceneActions, ActionsWaitUntilTheirNodeEntersTheRunningScene) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.2f, Vec2(120, 0)));
    // The node is in no scene yet, so these frames must not use up any of the move's 0.2 s.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    frame();  // the first step after entering is at elapsed 0
    EXPECT_EQ(node->getPositionX(), 0);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    node->removeFromParentAndCleanup(false);  // leaving without clean-up: the action waits
    // Keeps the node alive while it has no parent; the matching release follows once the scene
    // holds it again.
    node->retain();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    scene->addChild(node);
    node->release();
    frames(6);
    EXPECT_EQ(node->getPositionX(), 120);
}

TEST_F(SceneActions, LeavingWithCleanUpRemovesTheActions) {
    Node* node = addNode();
    // The node is queried after it has left its parent, so the test needs its own reference.
    node->retain();
    // Never finishes by itself, so a count of zero can come only from the clean-up.
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frames(2);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(SceneActions, ACallbackThatRemovesItsOwnNodeLeavesOtherNodesStepping) {
    const int nodesBefore = Node::liveNodeCount();
    Node* first = addNode();
    Node* doomed = addNode();
    Node* last = addNode();
    first->runAction(MoveBy::create(0.2f, Vec2(120, 0)));
    // This move and the one added last surround the sequence, so the callback removes actions on
    // both sides of the one being stepped.
    doomed->runAction(MoveBy::create(1, Vec2(1, 0)));
    // The failing part is due at the same instant as the removal and would run in the same step if
    // the sequence carried on.
    doomed->runAction(Sequence::create(DelayTime::create(0.1f),
                                       CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       CallFunc::create([] { FAIL() << "ran after removal"; })));
    doomed->runAction(MoveBy::create(1, Vec2(1, 0)));
    last->runAction(MoveBy::create(0.2f, Vec2(120, 0)));
    frames(7);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_NEAR(first->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(last->getPositionX(), 60, 1e-3f);
    frames(6);
    EXPECT_EQ(last->getPositionX(), 120);
    // The first and last nodes remain; the doomed one must really be destroyed, not just detached.
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore + 2);
}

TEST_F(SceneActions, ACallbackCanReplaceTheScene) {
    Node* node = addNode();
    Scene* next = Scene::create();
    next->retain();  // only the callback knows it until then
    Node* newcomer = Node::create();
    next->addChild(newcomer);
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([next, newcomer] {
                                         // The newcomer's scene is not running yet, so this move
                                         // waits until the replacement has taken place.
                                         newcomer->runAction(MoveBy::create(0.2f, Vec2(120, 0)));
                                         Director::getInstance()->replaceScene(next);
                                     })));
    // The old scene may go away with its children, yet the node's action count is read afterwards.
    node->retain();
    frames(7);
    frames(1);  // the replacement takes effect at the start of this frame
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The replacing frame already gave the move its step at elapsed 0, so twelve more make the
    // thirteen that 0.2 s needs.
    frames(12);
    EXPECT_EQ(newcomer->getPositionX(), 120);
    node->release();
    next->release();
}

}  // namespace
