/*
 * Checks the easing curves by wrapping an inner action and looking at what reaches it. The curve
 * tests build an ease through a factory, start it, apply one progress value by hand and read what
 * the inner probe received, so no frame timing is involved. The EasedActions tests use real moves,
 * sequences and probes, mostly stepped by the manager, whose first frame applies elapsed time 0.
 * The last test covers reversal alone and drains the autorelease pool itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

using namespace engine;
using action_test::ManagerTest;
using action_test::Probe;

namespace {

using EaseFactory = std::function<ActionEase*(ActionInterval*)>;

// Pairs a curve with its name, so that a failure inside the shared loop says which curve broke.
struct NamedEase {
    std::string name;
    EaseFactory make;
};

// The elastic entries use their default period. A new ease has to be added here to have its end
// values checked.
std::vector<NamedEase> allEases() {
    return {
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"CubicIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }},
        {"CubicOut", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }},
        {"CubicInOut", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); }},
        {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    };
}

// The progress the inner action receives when the ease is at `t`.
float easedProgress(const EaseFactory& make, float t) {
    std::vector<std::string> log;
    auto* probe = Probe::create(1, log, "inner");
    ActionEase* ease = make(probe);
    // The curve depends on progress alone, so no node is needed as target.
    ease->startWithTarget(nullptr);
    ease->update(t);
    return probe->lastProgress();
}

class EaseEnds : public ManagerTest {};

// Exact equality matters here: the elastic formula still carries a factor of 2^-10, about 0.001,
// at its far end, and such a remainder would leave a finished action slightly off its target.
TEST_F(EaseEnds, EveryCurveGivesExactlyZeroAndOneAtItsEnds) {
    for (const NamedEase& ease : allEases()) {
        EXPECT_EQ(easedProgress(ease.make, 0), 0) << ease.name;
        EXPECT_EQ(easedProgress(ease.make, 1), 1) << ease.name;
    }
}

struct CurvePoint {
    std::string name;
    EaseFactory make;
    float t;
    float expected;
};

// googletest prints the parameter with this operator. The progress is part of the text because
// some curves are sampled twice under one name.
std::ostream& operator<<(std::ostream& out, const CurvePoint& point) {
    return out << point.name << " at t=" << point.t;
}

class EaseCurve : public ManagerTest, public ::testing::WithParamInterface<CurvePoint> {};

TEST_P(EaseCurve, GivesTheCurveValue) {
    EXPECT_NEAR(easedProgress(GetParam().make, GetParam().t), GetParam().expected, 1e-4f);
}

// Each lambda returns a pointer to its own ease class; std::function converts it to ActionEase*,
// so that all curves share one parameter type.
const EaseFactory sineIn = [](ActionInterval* a) { return EaseSineIn::create(a); };
const EaseFactory sineOut = [](ActionInterval* a) { return EaseSineOut::create(a); };
const EaseFactory sineInOut = [](ActionInterval* a) { return EaseSineInOut::create(a); };
const EaseFactory cubicIn = [](ActionInterval* a) { return EaseCubicActionIn::create(a); };
const EaseFactory cubicOut = [](ActionInterval* a) { return EaseCubicActionOut::create(a); };
const EaseFactory cubicInOut = [](ActionInterval* a) { return EaseCubicActionInOut::create(a); };
const EaseFactory elasticIn = [](ActionInterval* a) { return EaseElasticIn::create(a); };
const EaseFactory elasticOut = [](ActionInterval* a) { return EaseElasticOut::create(a); };
const EaseFactory elasticInOut = [](ActionInterval* a) { return EaseElasticInOut::create(a); };
// With a period of 0.5 the sine is at its peak at t = 0.25: (0.25 - 0.5 / 4) * 2 pi / 0.5 = pi /
// 2.
const EaseFactory elasticOutHalf = [](ActionInterval* a) {
    return EaseElasticOut::create(a, 0.5f);
};
// The period divides the sine's argument, so 0 needs its own case to give a finite value.
const EaseFactory elasticOutFlat = [](ActionInterval* a) { return EaseElasticOut::create(a, 0); };

// SineIn at 0.5 is 1 - cos(pi / 4), and CubicOut is 1 - 0.5^3 = 0.875. An InOut curve is the In
// curve at half size, then the Out curve at half size: CubicInOut at 0.25 gives 0.5^3 / 2 =
// 0.0625, and ElasticInOut at 0.55 gives 0.5 + 1.25 / 2 = 1.125.
INSTANTIATE_TEST_SUITE_P(
    Samples, EaseCurve,
    ::testing::Values(CurvePoint{"SineIn", sineIn, 0.5f, 0.292893f},
                      CurvePoint{"SineOut", sineOut, 0.5f, 0.707107f},
                      CurvePoint{"SineInOut", sineInOut, 0.25f, 0.146447f},
                      CurvePoint{"SineInOut", sineInOut, 0.5f, 0.5f},
                      CurvePoint{"CubicIn", cubicIn, 0.5f, 0.125f},
                      CurvePoint{"CubicOut", cubicOut, 0.5f, 0.875f},
                      CurvePoint{"CubicInOut", cubicInOut, 0.25f, 0.0625f},
                      CurvePoint{"CubicInOut", cubicInOut, 0.75f, 0.9375f},
                      // 2^-1 * sin(pi / 6) + 1
                      CurvePoint{"ElasticOut overshoots", elasticOut, 0.1f, 1.25f},
                      // -2^-1 * sin(-7 pi / 6)
                      CurvePoint{"ElasticIn winds back", elasticIn, 0.9f, -0.25f},
                      CurvePoint{"ElasticInOut first half", elasticInOut, 0.45f, -0.125f},
                      CurvePoint{"ElasticInOut second half", elasticInOut, 0.55f, 1.125f},
                      CurvePoint{"ElasticInOut middle", elasticInOut, 0.5f, 0.5f},
                      // 2^-2.5 * sin(pi / 2) + 1
                      CurvePoint{"ElasticOut period 0.5", elasticOutHalf, 0.25f, 1.176777f},
                      // without a period only the envelope is left: 1 - 2^-5
                      CurvePoint{"ElasticOut period 0", elasticOutFlat, 0.5f, 0.96875f}));

using EasedActions = ManagerTest;

TEST_F(EasedActions, AnEasedMoveOvershootsAndLandsExactly) {
    run(EaseElasticOut::create(MoveTo::create(1, Vec2(100, 0))));
    frames(7);  // t = 0.1
    EXPECT_NEAR(node->getPositionX(), 125, 1e-2f);
    frames(54);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(runningOn(), 0u);
}

TEST_F(EasedActions, TheInnerActionStartsAndStopsWithTheEase) {
    std::vector<std::string> log;
    auto* ease = EaseSineOut::create(Probe::create(0.1f, log, "inner"));
    EXPECT_FLOAT_EQ(ease->getDuration(), 0.1f);
    run(ease);
    // The inner action is started by run itself, before any frame has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"inner start"}));
    frames(7);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "inner stop"}));
}

TEST_F(EasedActions, AnEasedSequenceHandsEachPartItsShareOfTheCurve) {
    auto* sequence =
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)));
    auto* ease = EaseCubicActionIn::create(sequence);
    ease->startWithTarget(node);
    ease->update(0.5f);  // eased 0.125: a quarter of the first part
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    // 0.9^3 = 0.729 lies (0.729 - 0.5) / 0.5 = 0.458 into the second part, so y is 45.8. The first
    // part never saw its own end in an update, so the sequence has to finish it on the way, which
    // brings x to 100.
    ease->update(0.9f);  // eased 0.729: past the first part
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 45.8f, 1e-3f);
}

// The casts check the class of the reversed ease, since reverse hands back a more general pointer.
// The period must travel along, or the reversed curve would swing at a different rate.
TEST(EaseReverse, InAndOutSwapAndThePeriodStays) {
    auto* move = MoveBy::create(1, Vec2(10, 0));
    auto* reversed = EaseElasticIn::create(move, 0.4f)->reverse();
    auto* out = dynamic_cast<EaseElasticOut*>(reversed);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getPeriod(), 0.4f);
    EXPECT_NE(dynamic_cast<EaseSineIn*>(EaseSineOut::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseCubicActionOut*>(EaseCubicActionIn::create(move)->reverse()),
              nullptr);
    AutoreleasePool::instance().drain();
}

}  // namespace
