/*
 * Checks how sequences, spawns and repeats share out elapsed time among their parts: when each
 * part starts, ends and stops, how leftover time crosses into the next part, and how composites
 * behave when stopped, reversed or cloned. Every test steps the inherited manager by hand. The
 * first step is at elapsed 0, so step n stands at (n - 1)/60 s and a 0.1 s part ends on step 7.
 * Order is read from a shared log, and positions, rotation or scale show how far a part has come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::kFrame;
using action_test::ManagerTest;
using action_test::Probe;
using Log = std::vector<std::string>;

namespace {

class Composites : public ManagerTest {
protected:
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { log.push_back(text); });
    }
    // Probes keep a reference to this log and write to it even when stopped, so actions must be
    // removed before the fixture is destroyed, as the base TearDown does.
    Log log;
};

// --- Sequence -------------------------------------------------------------------

TEST_F(Composites, SequenceRunsPartsOneAfterAnotherAtTheirOwnTimes) {
    int frame = 0;
    std::vector<int> calledAt;
    // Builds a new instant per call, since the sequence needs two separate ones.
    auto mark = [&] { return CallFunc::create([&] { calledAt.push_back(frame); }); };
    run(Sequence::create(DelayTime::create(0.1f), mark(), DelayTime::create(0.1f), mark()));
    // Counts with the outer variable so that the callbacks record the step they run in.
    for (frame = 1; frame <= 20; ++frame)
        manager.update(kFrame);
    EXPECT_EQ(calledAt, (std::vector<int>{7, 13}));
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, SequenceDurationIsTheSumAndPartsStartWhenReached) {
    auto* sequence = Sequence::create(Probe::create(0.1f, log, "a"), Probe::create(0.2f, log, "b"));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.3f);
    run(sequence);
    // Adding the sequence starts none of its parts; the first one starts on the first step.
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (Log{"a start"}));
    // Step 7 is elapsed 0.1 s, where a is ended and stopped before b starts, all within one step.
    frames(6);
    EXPECT_EQ(log, (Log{"a start", "a end", "a stop", "b start"}));
    frames(12);
    EXPECT_EQ(log, (Log{"a start", "a end", "a stop", "b start", "b end", "b stop"}));
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, ZeroLengthPartsTakeEffectWhenTheSequenceReachesThem) {
    run(Sequence::create(MoveBy::create(0.1f, Vec2(60, 0)), MoveTo::create(0, Vec2(0, 500)),
                         MoveBy::create(0.1f, Vec2(0, 60))));
    // Step 6 is elapsed 5/60 s, five sixths of the first move's 60 units.
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 0);
    frames(1);  // the first move ends; the jump and the second move's start follow at once
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(node->getPositionY(), 500, 1e-3f);
    // The second move measures from where the jump left the node, so it ends at 500 + 60.
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(0, 560));
}

TEST_F(Composites, ZeroLengthPartsAtTheStartTakeEffectOnTheFirstStep) {
    run(Sequence::create(note("a"), Place::create(Vec2(7, 7)), note("b"), DelayTime::create(0.1f),
                         note("c")));
    // Everything ahead of the delay is due at elapsed 0 and so runs in this one step.
    frames(1);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(node->getPosition(), Vec2(7, 7));
    frames(6);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST_F(Composites, OneLongFrameRunsEveryCrossedInstantExactlyOnceInOrder) {
    run(Sequence::create(DelayTime::create(0.05f), note("a"), DelayTime::create(0.05f), note("b"),
                         DelayTime::create(0.05f), note("c")));
    // The first step counts as elapsed 0 whatever its length, so the long frame has to come
    // second.
    frames(1);
    EXPECT_TRUE(log.empty());
    // Jumps past the instants at 0.05, 0.1 and 0.15 s together.
    frames(1, 1.0f);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, OneLongFrameFinishesEveryCrossedIntervalPart) {
    run(Sequence::create(Probe::create(0.1f, log, "a"), Probe::create(0.1f, log, "b"),
                         Probe::create(0.5f, log, "c")));
    frames(1);
    // Elapsed 0.25 s lies beyond a and b and 0.05 s into c, so b is started, ended and stopped
    // within a single step.
    frames(1, 0.25f);
    EXPECT_EQ(log, (Log{"a start", "a end", "a stop", "b start", "b end", "b stop", "c start"}));
}

TEST_F(Composites, EmptySequenceIsDoneOnItsFirstStep) {
    run(Sequence::create(std::vector<FiniteTimeAction*>{}));
    frames(1);
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, StoppingASequenceStopsOnlyItsRunningPartOnce) {
    auto* sequence = Sequence::create(Probe::create(0.1f, log, "a"), Probe::create(0.1f, log, "b"),
                                      Probe::create(0.1f, log, "c"));
    run(sequence);
    // Step 10 is elapsed 0.15 s, the middle of b: a has had its stop already and c has not
    // started, so neither may log another.
    frames(10);
    manager.removeAction(sequence);
    EXPECT_EQ(log, (Log{"a start", "a end", "a stop", "b start", "b stop"}));
}

TEST_F(Composites, APartThatStopsItsOwnSequenceEndsItAtOnce) {
    run(Sequence::create(note("first"),
                         CallFunc::create([this] { manager.removeAllActionsFromTarget(node); }),
                         note("never"), Probe::create(0.1f, log, "later")));
    // The removal happens on the first step; the two extra frames would show a part that lived on.
    frames(3);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_EQ(runningOn(), 0u);
}

// --- Spawn ----------------------------------------------------------------------

TEST_F(Composites, SpawnLastsAsLongAsItsLongestPartAndStopsShortOnesAtTheirEnd) {
    auto* spawn =
        Spawn::create(Probe::create(0.1f, log, "short"), Probe::create(0.2f, log, "long"));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.2f);
    run(spawn);
    frames(6);
    EXPECT_EQ(log, (Log{"short start", "long start"}));
    frames(1);
    EXPECT_EQ(log, (Log{"short start", "long start", "short end", "short stop"}));
    // Up to step 12, elapsed 11/60 s; the long part ends on the next.
    frames(5);
    EXPECT_EQ(runningOn(), 1u);
    frames(1);
    EXPECT_EQ(log.back(), "long stop");
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, SpawnMovesAndFadesTogether) {
    run(Spawn::create(MoveBy::create(0.2f, Vec2(120, 0)), FadeOut::create(0.1f)));
    frames(7);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    // The fade took half as long as the move and is complete here, while the move is halfway.
    EXPECT_EQ(node->getOpacity(), 0);
    frames(6);
    EXPECT_EQ(node->getPositionX(), 120);
}

TEST_F(Composites, SpawnReverseEndsAllPartsTogether) {
    auto* spawn =
        Spawn::create(MoveBy::create(0.2f, Vec2(120, 0)), MoveBy::create(0.1f, Vec2(0, 60)));
    // In reverse the 0.1 s part is held back by 0.1 s, so that both parts end at 0.2 s.
    run(spawn->reverse());
    frames(7);
    EXPECT_NEAR(node->getPositionX(), -60, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);  // the short part waits for its turn
    frames(6);
    EXPECT_NEAR(node->getPositionX(), -120, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -60, 1e-3f);
}

// --- Repeat ---------------------------------------------------------------------

TEST_F(Composites, RepeatLastsTimesThePassAndRestartsEachPass) {
    auto* repeat = Repeat::create(Probe::create(0.5f, log, "p"), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    run(repeat);
    // Step 90 is elapsed 89/60 s, one frame before the 1.5 s are up.
    frames(90);
    EXPECT_EQ(runningOn(), 1u);
    frames(1);
    EXPECT_EQ(runningOn(), 0u);
    const Log pass = {"p start", "p end", "p stop"};
    Log expected;
    // A pass is a full start, end and stop, not a continued run of the same start.
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(log, expected);
}

TEST_F(Composites, RepeatCarriesLeftoverTimeIntoTheNextPass) {
    // A step of 0.2 s does not divide a pass of 0.5 s, so passes end inside a frame. At elapsed
    // 0.6 s the first pass has given 10 and the 0.1 s left over gives 2 more, hence 12; dropping
    // the leftover would give 10.
    run(Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3));
    frames(1, 0.2f);
    const float expectedX[] = {4, 8, 12, 16, 20, 24, 28};  // elapsed 0.2 ... 1.4
    for (float x : expectedX) {
        frames(1, 0.2f);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
    }
    // Elapsed is now 1.6 s, past the end, and the surplus must not move the node beyond 30.
    frames(1, 0.2f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, RepeatOfAnInstantRunsEveryPassOnTheFirstStep) {
    // Each pass has zero length, so all three are due at elapsed 0.
    run(Repeat::create(note("x"), 3));
    frames(1);
    EXPECT_EQ(log, (Log{"x", "x", "x"}));
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, RepeatOfZeroTimesDoesNothing) {
    run(Repeat::create(note("x"), 0));
    frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(Composites, RepeatForeverNeverFinishes) {
    run(RepeatForever::create(RotateBy::create(1, 360)));
    frames(631);  // elapsed 10.5 s
    EXPECT_EQ(runningOn(), 1u);
    // Rotation adds up without wrapping: ten full turns and a half.
    EXPECT_NEAR(node->getRotation(), 10 * 360 + 180, 0.05f);
}

TEST_F(Composites, RepeatForeverKeepsItsBeatOverManyPasses) {
    int calls = 0;
    run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }))));
    // Pass k calls at elapsed 0.5 k, that is on step 30 k + 1; a pass that
    // lost a frame would fall behind.
    frames(3000);
    // Call 99 came on step 2971, and call 100 is due on step 3001, the very next one.
    EXPECT_EQ(calls, 99);
    frames(1);
    EXPECT_EQ(calls, 100);
}

TEST_F(Composites, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    // Passes of zero length use up no time, so running all that are due would never leave the
    // step; one pass per frame is the rule instead.
    run(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(Composites, ANeverEndingPartKeepsItsSequenceRunning) {
    run(Sequence::create(ScaleTo::create(0.1f, 2),
                         RepeatForever::create(RotateBy::create(1, 360))));
    // On step 7 the scaling is finished and the rotation has just started, at its own elapsed 0.
    frames(7);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3f);
    // Half a second into a one-second turn gives 180 degrees.
    frames(30);
    EXPECT_NEAR(node->getRotation(), 180, 0.05f);
    EXPECT_EQ(runningOn(), 1u);
}

// --- clone and reverse ----------------------------------------------------------

TEST_F(Composites, ReversedCompositesLeadBackToTheStart) {
    // Starts away from the origin, so that coming back is told apart from being reset to zero.
    node->setPosition(5, 5);
    // Lasts 0.1 s, then 0.2 s for the longer spawn part, then two passes of 0.1 s: 0.5 s in all,
    // or 1 s with its reverse, which takes 61 steps.
    auto* there = Sequence::create(
        MoveBy::create(0.1f, Vec2(30, 0)),
        Spawn::create(JumpBy::create(0.1f, Vec2(0, 20), 10, 2), RotateBy::create(0.2f, 45)),
        Repeat::create(ScaleBy::create(0.1f, 2), 2));
    run(Sequence::create(there, there->reverse()));
    frames(61);
    EXPECT_EQ(runningOn(), 0u);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3f);
    EXPECT_NEAR(node->getScale(), 1, 1e-3f);
}

TEST_F(Composites, CloneRunsLikeTheOriginalOnAnotherNode) {
    Node* other = Node::create();
    auto* original = Sequence::create(MoveBy::create(0.1f, Vec2(30, 0)), DelayTime::create(0.1f),
                                      RepeatForever::create(MoveBy::create(0.1f, Vec2(0, 10))));
    run(original);
    run(original->clone(), other);
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // Stops at the first frame that differs, since the later ones would differ as well.
        ASSERT_EQ(other->getPosition(), node->getPosition()) << "frame " << i + 1;
    }
    // Guards against both nodes agreeing merely because neither reached the endless part.
    EXPECT_GT(node->getPositionY(), 0);
}

}  // namespace
