/*
 * Checks the value formulas of the interval actions. The table tests prepare a node, start an
 * action on it and apply one progress value directly, so a sample depends on the formula and not
 * on frame timing. The rotation tests cover the choice of direction and the exact final angle. The
 * Stacking tests go through the manager instead and check how relative and absolute actions behave
 * when something else changes the same node while they run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::ManagerTest;

namespace {

// One formula sample: a node prepared by `setup`, the action started on it
// and applied at progress t, then one property read back.
struct Sample {
    std::string name;
    // Runs before the action is made and started, so the values it sets are the ones the action
    // starts from.
    std::function<void(Node&)> setup;
    std::function<Action*()> make;
    float t;
    // Returns float for every property, including the byte-sized opacity and colour channels, so
    // that one comparison serves all samples.
    std::function<float(const Node&)> read;
    float expected;
};

// Gives googletest a readable parameter; the progress tells apart samples that share a name.
std::ostream& operator<<(std::ostream& out, const Sample& sample) {
    return out << sample.name << " at t=" << sample.t;
}

float x(const Node& n) {
    return n.getPositionX();
}
float y(const Node& n) {
    return n.getPositionY();
}
float scaleX(const Node& n) {
    return n.getScaleX();
}
float scaleY(const Node& n) {
    return n.getScaleY();
}
float skewX(const Node& n) {
    return n.getSkewX();
}
float skewY(const Node& n) {
    return n.getSkewY();
}
float rotation(const Node& n) {
    return n.getRotation();
}
float opacity(const Node& n) {
    return n.getOpacity();
}
float red(const Node& n) {
    return n.getColor().r;
}
float green(const Node& n) {
    return n.getColor().g;
}
float blue(const Node& n) {
    return n.getColor().b;
}

// The offset start set through this helper makes a formula that ignores the starting position
// fail, which a start at the origin would hide.
void at(Node& n, float px, float py) {
    n.setPosition(px, py);
}

class Formula : public ManagerTest, public ::testing::WithParamInterface<Sample> {};

// The order matters: the node must have its starting values before startWithTarget, because
// relative and absolute actions alike work from the state found there. Calling update directly
// skips the manager and its clock.
TEST_P(Formula, GivesTheValueAtProgress) {
    const Sample& sample = GetParam();
    sample.setup(*node);
    Action* action = sample.make();
    action->startWithTarget(node);
    action->update(sample.t);
    EXPECT_NEAR(sample.read(*node), sample.expected, 1e-3f);
}

const auto fromOrigin = [](Node& n) { at(n, 10, 20); };
// From (10, 20) this covers the same line as moveBy, so both must give x = 35 at a quarter of the
// way.
const auto moveTo = [] { return MoveTo::create(1, Vec2(110, -20)); };
const auto moveBy = [] { return MoveBy::create(1, Vec2(100, -40)); };
// Two hops of 50 over a move of 100 to the right.
const auto jumpBy = [] { return JumpBy::create(1, Vec2(100, 0), 50, 2); };
// One hop of 30 while rising 40.
const auto jumpUp = [] { return JumpBy::create(1, Vec2(0, 40), 30, 1); };
// The target is a position, not an offset: from (10, 20) the straight line is at (60, 35) halfway,
// and the hop of 20 lifts y to 55.
const auto jumpTo = [] { return JumpTo::create(1, Vec2(110, 50), 20, 1); };
// Leaves the node as created. The expected values rely on that state being position 0, scale 1,
// full opacity and white.
const auto noSetup = [](Node&) {};

// A hop is a parabola, height * 4 * f * (1 - f), where f is the progress within the current hop.
// For jumpBy at 0.125, two hops give f = 0.25 and y = 50 * 4 * 0.25 * 0.75 = 37.5. At 0.5 the
// first hop has just landed, so y is 0. The rise is added in proportion to the overall progress:
// jumpUp at 0.5 gives 30 + 20 = 50.
INSTANTIATE_TEST_SUITE_P(
    Moves, Formula,
    ::testing::Values(Sample{"MoveTo x", fromOrigin, moveTo, 0, x, 10},
                      Sample{"MoveTo x", fromOrigin, moveTo, 0.25f, x, 35},
                      Sample{"MoveTo y", fromOrigin, moveTo, 0.5f, y, 0},
                      Sample{"MoveTo x", fromOrigin, moveTo, 1, x, 110},
                      Sample{"MoveBy x", fromOrigin, moveBy, 0.25f, x, 35},
                      Sample{"MoveBy y", fromOrigin, moveBy, 0.75f, y, -10},
                      Sample{"MoveBy y", fromOrigin, moveBy, 1, y, -20},
                      Sample{"JumpBy x", noSetup, jumpBy, 0.125f, x, 12.5f},
                      Sample{"JumpBy quarter hop", noSetup, jumpBy, 0.125f, y, 37.5f},
                      Sample{"JumpBy hop top", noSetup, jumpBy, 0.25f, y, 50},
                      Sample{"JumpBy between hops", noSetup, jumpBy, 0.5f, y, 0},
                      Sample{"JumpBy second hop top", noSetup, jumpBy, 0.75f, y, 50},
                      Sample{"JumpBy landed", noSetup, jumpBy, 1, y, 0},
                      Sample{"JumpBy hop over the rise", noSetup, jumpUp, 0.5f, y, 50},
                      Sample{"JumpBy rise only at the end", noSetup, jumpUp, 1, y, 40},
                      Sample{"JumpTo x", fromOrigin, jumpTo, 0.5f, x, 60},
                      Sample{"JumpTo hop over the line", fromOrigin, jumpTo, 0.5f, y, 55},
                      Sample{"JumpTo landed", fromOrigin, jumpTo, 1, y, 50}));

const auto scaledTwice = [](Node& n) { n.setScale(2); };
const auto scaleTo = [] { return ScaleTo::create(1, 2, 0.5f); };
// The factors multiply the scale found at the start. From 2, the x factor 3 ends at 6 and is at 4
// halfway; the y factor 0.5 ends at 1.
const auto scaleBy = [] { return ScaleBy::create(1, 3, 0.5f); };
const auto skewTo = [] { return SkewTo::create(1, 10, -20); };
const auto rotateBy = [] { return RotateBy::create(1, 90); };
const auto turned30 = [](Node& n) { n.setRotation(30); };

// Both axes are sampled with different targets, so a mix-up of x and y shows. RotateBy turns on
// from the angle it finds: 30 + 90 / 2 = 75 halfway.
INSTANTIATE_TEST_SUITE_P(
    ScaleSkewRotate, Formula,
    ::testing::Values(Sample{"ScaleTo x", noSetup, scaleTo, 0.5f, scaleX, 1.5f},
                      Sample{"ScaleTo y", noSetup, scaleTo, 0.5f, scaleY, 0.75f},
                      Sample{"ScaleTo y", noSetup, scaleTo, 1, scaleY, 0.5f},
                      Sample{"ScaleBy x", scaledTwice, scaleBy, 0.5f, scaleX, 4},
                      Sample{"ScaleBy x", scaledTwice, scaleBy, 1, scaleX, 6},
                      Sample{"ScaleBy y", scaledTwice, scaleBy, 1, scaleY, 1},
                      Sample{"SkewTo x", noSetup, skewTo, 0.5f, skewX, 5},
                      Sample{"SkewTo y", noSetup, skewTo, 0.25f, skewY, -5},
                      Sample{"RotateBy", turned30, rotateBy, 0.5f, rotation, 75},
                      Sample{"RotateBy", turned30, rotateBy, 1, rotation, 120}));

const auto fadeOut = [] { return FadeOut::create(1); };
const auto fadeIn = [] { return FadeIn::create(1); };
const auto fadeTo = [] { return FadeTo::create(1, 155); };
const auto transparent = [](Node& n) { n.setOpacity(0); };
const auto tintTo = [] { return TintTo::create(1, 0, 128, 255); };

// Byte values are rounded to the nearest whole number, not cut off. Half of 255 is 127.5 and gives
// 128, a quarter faded is 191.25 and gives 191, and green halfway from 255 to 128 is 191.5 and
// gives 192.
INSTANTIATE_TEST_SUITE_P(
    Look, Formula,
    ::testing::Values(Sample{"FadeOut rounds to nearest", noSetup, fadeOut, 0.5f, opacity, 128},
                      Sample{"FadeOut", noSetup, fadeOut, 0.25f, opacity, 191},
                      Sample{"FadeOut", noSetup, fadeOut, 1, opacity, 0},
                      Sample{"FadeIn", transparent, fadeIn, 0.2f, opacity, 51},
                      Sample{"FadeTo", noSetup, fadeTo, 0.5f, opacity, 205},
                      Sample{"TintTo red", noSetup, tintTo, 0.5f, red, 128},
                      Sample{"TintTo green", noSetup, tintTo, 0.5f, green, 192},
                      Sample{"TintTo blue", noSetup, tintTo, 0.5f, blue, 255},
                      Sample{"TintTo green", noSetup, tintTo, 1, green, 128}));

// Elastic eases pass progress outside 0 to 1. Unclamped, a fade out would compute 255 * (1 - 1.2)
// = -51 and 255 * 1.5 = 382.5, neither of which fits a byte.
TEST(FadeAndTint, OvershootingProgressIsClampedIntoAByte) {
    Node* node = Node::create();
    auto* fade = FadeOut::create(1);
    fade->startWithTarget(node);
    fade->update(1.2f);
    EXPECT_EQ(node->getOpacity(), 0);
    fade->update(-0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
    AutoreleasePool::instance().drain();
}

// The halfway angle reveals the direction taken, which the end angle alone could not.
struct Turn {
    float from;
    float to;
    float halfway;
};

std::ostream& operator<<(std::ostream& out, const Turn& turn) {
    return out << turn.from << " to " << turn.to;
}

class RotateToShortWay : public ManagerTest, public ::testing::WithParamInterface<Turn> {};

// The final angle is compared exactly with the one asked for, even where the path leads to an
// equivalent angle. From 10 to 350 the node turns by -20 through 0 towards -10, yet must read 350
// at the end.
TEST_P(RotateToShortWay, TurnsAtMostHalfARoundAndEndsOnTheGivenAngle) {
    node->setRotation(GetParam().from);
    auto* rotate = RotateTo::create(1, GetParam().to);
    rotate->startWithTarget(node);
    rotate->update(0.5f);
    EXPECT_NEAR(node->getRotation(), GetParam().halfway, 1e-3f);
    rotate->update(1);
    EXPECT_EQ(node->getRotation(), GetParam().to);
}

// From 720 to 90 the difference is -630, which is the same as a turn of +90, so halfway is 765 and
// the extra rounds are not unwound. A half round goes the positive way whichever sign the target
// has, so 0 to -180 passes 90.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToShortWay,
                         ::testing::Values(Turn{10, 350, 0}, Turn{350, 10, 360}, Turn{0, 270, -45},
                                           Turn{0, 180, 90}, Turn{0, -180, 90}, Turn{720, 90, 765},
                                           Turn{-5, 5, 0}, Turn{0, -5, -2.5f}));

// The range is above -180 and up to 180 inclusive. A turn of exactly half a round therefore has
// one answer: 180 to 0 is -180, which becomes 180.
TEST(RotateTo, ShortestTurnStaysInTheHalfOpenRange) {
    EXPECT_EQ(RotateTo::shortestTurn(0, 180), 180);
    EXPECT_EQ(RotateTo::shortestTurn(180, 0), 180);
    EXPECT_EQ(RotateTo::shortestTurn(0, 540), 180);
    EXPECT_EQ(RotateTo::shortestTurn(0, 181), -179);
    EXPECT_EQ(RotateTo::shortestTurn(0, -181), 179);
}

using Stacking = ManagerTest;

// Each action may add only its own change since its last step. If either wrote start plus offset,
// it would undo the other's share: at halfway x has gained 30 and y has gained 15.
TEST_F(Stacking, TwoMoveBysOnOneNodeAddUp) {
    node->setPosition(10, 10);
    run(MoveBy::create(0.2f, Vec2(60, 0)));
    run(MoveBy::create(0.2f, Vec2(0, 30)));
    frames(7);  // halfway
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3f);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 70, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3f);
    EXPECT_EQ(runningOn(), 0u);
}

// Both hops are back at height 0 at the end, so only the offsets remain. The scale contributions
// are added rather than multiplied, which is why the result is 4 and not 2 * 3 = 6.
TEST_F(Stacking, ByActionsOfEveryKindAddUp) {
    node->setScale(1);
    run(RotateBy::create(0.2f, 90));
    run(RotateBy::create(0.2f, 45));
    run(JumpBy::create(0.2f, Vec2(10, 0), 20, 1));
    run(JumpBy::create(0.2f, Vec2(0, 10), 20, 1));
    run(ScaleBy::create(0.2f, 2));
    run(ScaleBy::create(0.2f, 3));
    frames(13);
    EXPECT_NEAR(node->getRotation(), 135, 1e-3f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 4, 1e-3f);  // 1 + (2 - 1) + (3 - 1)
}

TEST_F(Stacking, MoveByKeepsAPositionSetWhileItRuns) {
    run(MoveBy::create(0.2f, Vec2(120, 0)));
    frames(7);
    node->setPositionY(500);  // e.g. a drag
    // At this point x is 60. The shift makes it 1060, and the remaining half of the move adds 60
    // more. The move has no y part, so the y set from outside has to survive exactly.
    node->setPositionX(node->getPositionX() + 1000);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 1120, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 500);
}

// In contrast to MoveBy, the target is absolute: changes made from outside are overwritten and do
// not shift the end.
TEST_F(Stacking, MoveToEndsOnItsTargetWhateverHappenedMeanwhile) {
    run(MoveTo::create(0.2f, Vec2(120, 0)));
    frames(7);
    node->setPosition(-500, 300);
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(120, 0));
}

}  // namespace
