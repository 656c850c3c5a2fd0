/*
 * Tests the small helpers behind the tools apart from the hand scene: wearing and filling a node's
 * opacity, keeping one looping sound, checking a step's tools, and finishing a tool after a delay.
 * They meet in the node's opacity, which rubbing lowers, filling raises, and the step check
 * compares with kDone. A finisher dims the panel tool before it calls back, so a check made in
 * that callback can already see the tool as done.
 */
#include <gtest/gtest.h>

#include "clinics/LoopingSound.h"
#include "clinics/StepTracker.h"
#include "clinics/ToolFinisher.h"
#include "clinics/ToolRub.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

using engine::Node;
using tendwell::testing::GameTest;

namespace {

struct RubCase {
    const char* name;
    int before;
    // Opacity taken per event, then the line that must be crossed to finish.
    Rub_Rule rule;
    int after;
    ToolRub::Result result;
};

class ToolRubbing : public ::testing::TestWithParam<RubCase> {};

// Finished is reported for the one event that starts at or above the line and ends below it, so a
// caller can count a target without remembering that it was done.
TEST_P(ToolRubbing, WearsDownByItsStepAndFinishesOnlyWhenCrossingTheLine) {
    const RubCase& c = GetParam();
    engine::RefPtr<Node> target = Node::create();
    target->setOpacity(static_cast<uint8_t>(c.before));
    EXPECT_EQ(ToolRub::rub(target.get(), c.rule), c.result);
    EXPECT_EQ(target->getOpacity(), c.after);
}

// With rule {1, 51}, 52 goes to 51, still on the line, so it is Worn; 51 goes to 50 and is
// Finished. With {3, 1}, 2 minus 3 stops at 0 instead of wrapping round the 8-bit opacity.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRubbing,
    ::testing::Values(RubCase{"OneAboveTheLine", 52, {1, 51}, 51, ToolRub::Result::Worn},
                      RubCase{"CrossesTheLine", 51, {1, 51}, 50, ToolRub::Result::Finished},
                      RubCase{"NeverWrapsBelowZero", 2, {3, 1}, 0, ToolRub::Result::Finished},
                      // A target the caller left below the line is not finished a second time.
                      RubCase{"AlreadyBelowTheLine", 40, {1, 51}, 39, ToolRub::Result::Worn},
                      RubCase{"NothingLeft", 0, {1, 51}, 0, ToolRub::Result::Untouched}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ToolFilling, FillsToFullOnceAndNeverPasses255) {
    engine::RefPtr<Node> mask = Node::create();
    mask->setOpacity(249);
    // 249 plus 1 passes the line of 249, so this event finishes; the next one starts beyond the
    // line and is merely Worn.
    EXPECT_EQ(ToolRub::fill(mask.get(), {1, 249}), ToolRub::Result::Finished);
    EXPECT_EQ(mask->getOpacity(), 250);
    EXPECT_EQ(ToolRub::fill(mask.get(), {1, 249}), ToolRub::Result::Worn);
    mask->setOpacity(254);
    // 254 plus 3 would be 257, which an 8-bit opacity would wrap to 1, so the fill stops at 255.
    EXPECT_EQ(ToolRub::fill(mask.get(), {3, 249}), ToolRub::Result::Worn);
    EXPECT_EQ(mask->getOpacity(), 255);
}

using LoopingSounds = GameTest;

TEST_F(LoopingSounds, PlayWhileKeepsOneLoopAsLongAsTheConditionHolds) {
    LoopingSound sound;
    sound.playWhile(true, "Cotton_rub.mp3");
    sound.playWhile(true, "Cotton_rub.mp3");
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 1) << "not restarted on every move event";
    EXPECT_EQ(effectsPlayed("Cotton_rub.mp3").size(), 1u);
    // A false condition ends the loop, and a later true starts a new one.
    sound.playWhile(false, "Cotton_rub.mp3");
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 0);
    EXPECT_FALSE(sound.isPlaying());
    sound.playWhile(true, "Cotton_rub.mp3");
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 1);
    sound.stop();
}

/// Two tools in one step and a Next button on a running scene.
class StepMechanics : public GameTest {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        harness.runScene(scene);
        for (auto*& tool : tools) {
            tool = engine::Sprite::create();
            layer->addChild(tool);
        }
        next = engine::Sprite::create();
        // Next starts at the dimmed opacity, so it is inactive until a check succeeds.
        next->setOpacity(StepTracker::kDone);
        layer->addChild(next);
        // The single addStep makes step 1 the one valid step number in the tests below.
        steps.addStep({{tools[0], 100, -100}, {tools[1], 300, -300}});
        steps.setNextButton(next, StepTracker::Next_Style{});
    }

    // Adding the nodes to the scene keeps them alive; these plain pointers just let the tests
    // reach them.
    engine::Layer* layer = nullptr;
    std::array<engine::Sprite*, 2> tools{};
    engine::Sprite* next = nullptr;
    StepTracker steps;
};

TEST_F(StepMechanics, TheCheckLightsNextOnlyWhenEveryToolOfTheStepIsDone) {
    tools[0]->setOpacity(StepTracker::kDone);
    EXPECT_FALSE(steps.check(1, true));
    EXPECT_FALSE(steps.isNextActive());
    tools[1]->setOpacity(StepTracker::kDone);
    EXPECT_FALSE(steps.check(2, true)) << "a step that does not exist is never done";
    EXPECT_TRUE(steps.check(1, true));
    EXPECT_TRUE(steps.isNextActive());
    EXPECT_TRUE(steps.check(1, true));
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u) << "checking again adds no second pulse";
}

TEST_F(StepMechanics, ADelayedFinishRunsTheStepCheckAfterThePanelToolTurnsDone) {
    ToolFinisher finisher;
    int checks = 0;
    uint8_t opacityAtCheck = 0;
    // Records the tool's opacity at the moment of the callback, because reading it afterwards
    // could not show which came first.
    finisher.setup(layer, next, [&](bool) {
        ++checks;
        opacityAtCheck = tools[0]->getOpacity();
    });
    engine::Sprite* drag = engine::Sprite::create();
    layer->addChild(drag);
    // Starting from 0 makes the finisher's reset to scale 1 observable.
    tools[0]->setScale(0);

    ToolFinisher::Style style;
    // With the sparkle off, the burst is the one child added, so the count rises by exactly 1.
    style.sparkle = false;
    style.burst = "bl.plist";
    style.delay = 0.35f;
    const size_t children = layer->getChildrenCount();
    finisher.finish(tools[0], drag, style);
    EXPECT_EQ(layer->getChildrenCount(), children + 1) << "the burst";
    harness.runFor(0.3f);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(drag->isVisible());
    // 0.3 and 0.1 seconds make 0.4, past the 0.35 second delay; until then the dragged tool stays
    // visible and no check runs.
    harness.runFor(0.1f);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(opacityAtCheck, StepTracker::kDone);
    EXPECT_EQ(tools[0]->getScale(), 1);
    EXPECT_FALSE(drag->isVisible());
    harness.runFor(2.0f);
    EXPECT_EQ(layer->getChildrenCount(), children) << "a spent burst removes itself";
}

}  // namespace
