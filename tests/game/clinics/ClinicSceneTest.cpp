/*
 * Drives clinic scenes, target groups and step tables through their public calls and checks the
 * resulting nodes, counts and sounds. The scene tests build one small scene with three tools, then
 * act only through simulated touches: pick a thumb, move the tool's tip over targets, lift. State
 * runs from the tool rows to the named groups they work on, and from there to rings, counts and
 * the Next button. The group tests need no scene, just a parent node to hold the sprites. The
 * table tests call the group and sprite builders directly and compare the children they leave
 * behind.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "clinics/ClinicScene.h"
#include "clinics/TargetGroup.h"
#include "core/mHelper.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

// --- a small treatment scene on the framework ---------------------------------

/// Two steps' worth of tools in one step: a sponge that wears two spots of
/// dirt away, a picker that removes three crumbs at once each (the teeth's
/// treated tag 5), and a brush that stays locked until the picker is done.
class Test_Clinic : public ClinicScene {
public:
    // Values double as indexes into the rows returned by tools(), so the two orders must stay the
    // same; toolRow, panelTool and dragTool are all called with them.
    enum Tool { Sponge, Picker, Brush };

    // With this offset the finger rides 100 below the sponge's tip: to touch dirt at (200, 500)
    // the touch goes to (200, 400).
    static constexpr Vec2 kSpongeTip{0, 100};
    static constexpr int kCrumbTag = 5;
    static constexpr int kBurstZ = 20;

    static Test_Clinic* create() { return createLayer<Test_Clinic>(); }

    bool init() override {
        if (!Layer::init())
            return false;
        Sprite* background = mHelper::addSprite(this, "handbg.png", Vec2(384, 512));
        setInputLockNode(background);
        addNextButton("View_Next.png", Vec2(725, 979.73f), 10);
        addHintBubble("handhint1.png", Vec2(90, 950), Vec2(0.5f, 1), 20);

        // Judged by opacity because the sponge's Wear work fades the sprite; a spot counts as
        // treated once its opacity is 0.
        addGroup("dirt", TargetGroup::Treated::ByOpacity)
            .addTargets(this, {"laser1injury.png", {{200, 500}, {560, 500}}});
        // The tag given here is both what the group puts on a removed crumb and what it tests for,
        // so a crumb carrying another tag still counts as untreated.
        TargetGroup& crumbs = addGroup("crumbs", TargetGroup::Treated::ByTag, kCrumbTag);
        crumbs.addTargets(this, {"pimple%d.png", {{200, 300}, {400, 300}, {600, 300}}});
        crumbs.addRingsOnTargets(this, 5);
        addGroup("tangle").addTargets(this, {"pimple1.png", {{400, 700}}});

        setTools(tools());
        addToolPanel("Com_Panel.png", Vec2(384, 0), Vec2(0, 15), 5);
        addBrushTip("Brush_1.png", 100);
        buildSteps();
        setupFinisher(this);
        Next_Count = 1;
        SetTool();
        addInputListeners();
        return true;
    }

    // One entry per treated target, in order, written as tool name and index within its group,
    // such as "picker 1".
    std::vector<std::string> treated;

private:
    // Later rows start as copies of earlier ones, so a field set on the sponge also reaches the
    // picker and brush unless it is reset. The target strings must match the names given to
    // addGroup in init(), since an unknown name yields an empty group instead of an error.
    static std::vector<Clinic_Tool> tools() {
        Clinic_Tool sponge;
        sponge.name = "sponge";
        sponge.thumb = "Clean_Tool_1.png";
        sponge.drag = "Clean_Use_1.png";
        sponge.tipOffset = kSpongeTip;
        sponge.hint = "handhint1.png";
        sponge.target = "dirt";
        sponge.work.kind = Work_Kind::Wear;
        // Each move over a spot takes 5 off its opacity, and a spot that falls below the line at
        // 51 is cleared to 0. From 255, 40 moves leave 55, still above the line; the 41st gives 50
        // and clears it.
        sponge.work.rub = {5, 51};
        sponge.work.sound = "Cotton_rub.mp3";
        sponge.work.soundRule = Work_Sound::While_Working;
        sponge.work.burst = "bl.plist";
        sponge.step = 1;
        sponge.start = Vec2(1150, 150);
        sponge.panelX = 150;
        sponge.outX = -500;

        Clinic_Tool picker = sponge;
        picker.name = "picker";
        picker.thumb = "Clean_Tool_2.png";
        picker.drag = "Clean_Use_2.png";
        picker.tipOffset = Vec2();
        picker.target = "crumbs";
        // Clears the copied work as a whole; otherwise the sponge's rub values and While_Working
        // sound rule would stay on a tool that removes targets in one touch.
        picker.work = {};
        picker.work.kind = Work_Kind::Remove;
        picker.work.sound = "Pimple_Rem.mp3";
        picker.work.leave = [](Sprite* crumb) { crumb->setVisible(false); };
        picker.work.burst = "bl.plist";
        picker.work.burstZ = kBurstZ;
        // Finishing the crumbs makes the brush available. All three rows share step 1, so the step
        // then has to wait for the brush too.
        picker.finish.unlocks = {"brush"};
        picker.start = Vec2(1400, 150);
        picker.panelX = 400;

        Clinic_Tool brush = picker;
        brush.name = "brush";
        brush.thumb = "Clean_Tool_3.png";
        brush.drag = "Clean_Use_3.png";
        brush.target = "tangle";
        // Copied from the picker, this list would otherwise have the brush unlock itself.
        brush.finish.unlocks = {};
        brush.work.burst = nullptr;
        brush.startsLocked = true;
        brush.start = Vec2(1650, 150);
        brush.panelX = 650;
        return {sponge, picker, brush};
    }

    void onTargetTreated(int tool, size_t index) override {
        treated.push_back(toolRow(tool).name + " " + std::to_string(index));
    }
};

class ClinicProtocol : public GameTest {
protected:
    // The clinic goes into a running scene and gets 0.35 seconds of game time before a test sends
    // its first touch. The member is a plain pointer, so it is valid only while the scene holds
    // the node.
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        clinic = Test_Clinic::create();
        scene->addChild(clinic);
        harness.runScene(scene);
        harness.runFor(0.35f);
    }

    // A thumb's position is relative to the panel, while touches are in world space. It is read
    // afresh on each call, so the spot follows the thumb if the panel or thumb has moved.
    Vec2 thumbSpot(int tool) const {
        return clinic->getToolPanel()->convertToWorldSpace(clinic->panelTool(tool)->getPosition());
    }
    // Only sends the touch; it does not check that a tool was taken. Tests on locked tools depend
    // on that and look at toolInHand() afterwards.
    void pick(int tool) {
        last = thumbSpot(tool);
        harness.touchDown(last);
    }
    void tipTo(int tool, Vec2 target) {
        // Works back from where the tip should be to where the finger must be, and remembers it so
        // that lift() releases at the last touched point.
        last = target - clinic->toolRow(tool).tipOffset;
        harness.touchMove(last);
    }
    // Sends exactly this many moves, which matters because wear is counted per move. The half-unit
    // swing to either side makes consecutive moves within one call differ while the tip stays on
    // the target.
    void rub(int tool, Vec2 target, int events) {
        for (int i = 0; i < events; ++i)
            tipTo(tool, target + Vec2(i % 2 == 0 ? 0.5f : -0.5f, 0));
    }
    void lift() {
        harness.touchUp(last);
        harness.step();
    }
    // Returns a position in the parent's space that tests use directly as a touch point. That
    // holds because the targets are direct children of the clinic, and would break if the clinic
    // were moved or scaled within its scene.
    Vec2 targetPlace(const char* group, size_t index) const {
        return clinic->group(group).at(index)->getPosition();
    }
    int visibleRings() const {
        const RingHints& rings = clinic->group("crumbs").rings();
        int shown = 0;
        for (size_t i = 0; i < rings.size(); ++i)
            shown += rings.ring(i)->isVisible() ? 1 : 0;
        return shown;
    }
    /// Bursts on the scene at `place`, at the picker's burst z.
    int burstsAt(Vec2 place) const {
        int bursts = 0;
        for (engine::Node* child : clinic->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) && child->getPosition() == place &&
                child->getLocalZOrder() == Test_Clinic::kBurstZ) {
                ++bursts;
            }
        }
        return bursts;
    }
    // One touch sweeps all three crumbs; a single move on each is enough because Remove work
    // treats a target at first contact.
    void finishPicker() {
        pick(Test_Clinic::Picker);
        for (size_t i = 0; i < 3; ++i)
            tipTo(Test_Clinic::Picker, targetPlace("crumbs", i));
        lift();
    }

    Test_Clinic* clinic = nullptr;
    Vec2 last;
};

TEST_F(ClinicProtocol, WearClearsATargetOnlyOnTheEventThatCrossesTheLine) {
    pick(Test_Clinic::Sponge);
    ASSERT_EQ(clinic->toolInHand(), Test_Clinic::Sponge);
    Sprite* dirt = clinic->group("dirt").at(0);

    // Stops one event short: 40 moves at 5 each leave opacity 55, so nothing is counted and no
    // sparkle is heard.
    rub(Test_Clinic::Sponge, dirt->getPosition(), 40);
    EXPECT_EQ(dirt->getOpacity(), 255 - 40 * 5);
    EXPECT_EQ(clinic->group("dirt").count(), 0);
    EXPECT_TRUE(effectsPlayed("object_tap_sparkle.mp3").empty());

    // The 41st move crosses the line. Opacity jumps to 0 instead of resting at 50, which is also
    // what makes the ByOpacity group see the spot as treated.
    rub(Test_Clinic::Sponge, dirt->getPosition(), 1);
    EXPECT_EQ(dirt->getOpacity(), 0);
    EXPECT_EQ(clinic->group("dirt").count(), 1);
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size(), 1u);

    rub(Test_Clinic::Sponge, dirt->getPosition(), 30);
    EXPECT_EQ(clinic->group("dirt").count(), 1) << "a clear target never counts again";
    // The second spot is still dirty, so the tool is not finished and stays in hand.
    EXPECT_EQ(clinic->toolInHand(), Test_Clinic::Sponge);
}

TEST_F(ClinicProtocol, TheLastTargetFinishesTheToolWhileTheFingerStillHoldsIt) {
    pick(Test_Clinic::Sponge);
    rub(Test_Clinic::Sponge, targetPlace("dirt", 0), 41);
    // Each spot needs its own 41 moves; the last of these completes the group, and the checks
    // below run before any lift.
    rub(Test_Clinic::Sponge, targetPlace("dirt", 1), 41);

    EXPECT_EQ(clinic->toolInHand(), ClinicScene::kNoTool);
    EXPECT_EQ(clinic->panelTool(Test_Clinic::Sponge)->getOpacity(), StepTracker::kDone);
    EXPECT_FALSE(clinic->dragTool(Test_Clinic::Sponge)->isVisible());
    EXPECT_EQ(clinic->getToolSound(), 0u) << "a finished tool falls silent";
    // Further moves of the same touch do nothing.
    rub(Test_Clinic::Sponge, targetPlace("dirt", 1), 3);
    EXPECT_EQ(clinic->group("dirt").count(), 2);
}

TEST_F(ClinicProtocol, TheWorkSoundLastsAsLongAsTheRubbing) {
    pick(Test_Clinic::Sponge);
    rub(Test_Clinic::Sponge, targetPlace("dirt", 0), 2);
    EXPECT_NE(clinic->getToolSound(), 0u);
    // A point well away from both spots, which lie at y 500. Leaving the dirt stops the sound
    // though the sponge is still held, and zero means that nothing is playing.
    tipTo(Test_Clinic::Sponge, Vec2(380, 800));
    EXPECT_EQ(clinic->getToolSound(), 0u);
    rub(Test_Clinic::Sponge, targetPlace("dirt", 0), 2);
    // Two rubs of two moves give two plays, not four: the sound starts once per stretch of rubbing
    // and carries on through it.
    EXPECT_EQ(effectsPlayed("Cotton_rub.mp3").size(), 2u);
    lift();
    EXPECT_EQ(clinic->getToolSound(), 0u);
    EXPECT_EQ(playingCount("Cotton_rub.mp3"), 0);
}

TEST_F(ClinicProtocol, RemoveTagsWithTheGroupsTagAndCountsEachTargetOnce) {
    pick(Test_Clinic::Picker);
    EXPECT_EQ(visibleRings(), 3);
    tipTo(Test_Clinic::Picker, targetPlace("crumbs", 1));
    // Two units to the side is still on the same crumb, so this second contact must add no count,
    // sound, burst or callback.
    tipTo(Test_Clinic::Picker, targetPlace("crumbs", 1) + Vec2(2, 0));

    const TargetGroup& crumbs = clinic->group("crumbs");
    EXPECT_EQ(crumbs.at(1)->getTag(), Test_Clinic::kCrumbTag);
    EXPECT_TRUE(crumbs.isTreated(1));
    EXPECT_FALSE(crumbs.at(1)->isVisible());
    EXPECT_EQ(crumbs.count(), 1);
    EXPECT_EQ(effectsPlayed("Pimple_Rem.mp3").size(), 1u);
    EXPECT_EQ(burstsAt(crumbs.at(1)->getPosition()), 1) << "one burst, at the removed crumb";
    EXPECT_TRUE(effectsPlayed("object_tap_sparkle.mp3").empty()) << "the row's sound only";
    EXPECT_EQ(clinic->treated, std::vector<std::string>{"picker 1"});
    EXPECT_EQ(visibleRings(), 2);

    lift();
    // Letting go hides the rings of untreated crumbs as well; picking the tool up again brings
    // back the two for crumbs 0 and 2.
    EXPECT_EQ(visibleRings(), 0);
    EXPECT_EQ(clinic->panelTool(Test_Clinic::Picker)->getScale(), 1);
    EXPECT_FALSE(clinic->dragTool(Test_Clinic::Picker)->isVisible());
    EXPECT_EQ(clinic->toolInHand(), ClinicScene::kNoTool);

    pick(Test_Clinic::Picker);
    EXPECT_EQ(visibleRings(), 2) << "rings show on the untreated targets only";
}

TEST_F(ClinicProtocol, AToolUnlockedByAFinishKeepsTheStepOpenUntilItIsDone) {
    pick(Test_Clinic::Brush);
    EXPECT_EQ(clinic->toolInHand(), ClinicScene::kNoTool) << "a locked tool cannot be picked";
    lift();

    pick(Test_Clinic::Sponge);
    rub(Test_Clinic::Sponge, targetPlace("dirt", 0), 41);
    rub(Test_Clinic::Sponge, targetPlace("dirt", 1), 41);
    lift();
    finishPicker();
    EXPECT_EQ(clinic->panelTool(Test_Clinic::Brush)->getOpacity(), StepTracker::kAvailable);
    // Gives a delayed activation time to show itself, so the check proves that Next really waits
    // for the brush.
    harness.runFor(0.3f);
    EXPECT_FALSE(clinic->getSteps().isNextActive());

    pick(Test_Clinic::Brush);
    tipTo(Test_Clinic::Brush, targetPlace("tangle", 0));
    lift();
    EXPECT_TRUE(clinic->getSteps().isNextActive());
}

TEST_F(ClinicProtocol, AGroupTheSceneNeverMadeIsEmpty) {
    // Asking for an unknown name is allowed and gives a group of size 0, so callers need no check
    // beforehand.
    EXPECT_EQ(clinic->group("leaves").size(), 0u);
    EXPECT_EQ(clinic->group("leaves").count(), 0);
}

// --- target groups on their own ---------------------------------------------

class TargetGroups : public GameTest {
protected:
    // Created with the fixture and released after the test body, so the sprites a group refers to
    // outlive the groups declared inside a test.
    engine::RefPtr<engine::Node> parent{engine::Node::create()};
};

TEST_F(TargetGroups, NumberedPicturesPlacesAndVisibilityComeFromTheTable) {
    TargetGroup group;
    group.addTargets(parent.get(), {"pimple%d.png", {{10, 20}, {30, 40}}, 4, false});
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group.at(1)->getPosition(), Vec2(30, 40));
    EXPECT_EQ(group.at(0)->getLocalZOrder(), 4);
    EXPECT_FALSE(group.at(0)->isVisible());
    EXPECT_EQ(group.at(0)->getTextureName(), "pimple1.png");
    EXPECT_EQ(group.at(1)->getTextureName(), "pimple2.png");
    EXPECT_EQ(group.indexOf(group.at(1)), 1u);
    // A node outside the group gives the group's size, here 2, as the "not found" result; it must
    // not be used as an index.
    EXPECT_EQ(group.indexOf(parent.get()), 2u);
}

// One row of the table: how the group judges, then the tag and opacity put on its single target,
// then the expected verdict. The treatedTag has no effect on a ByOpacity group.
struct TreatedCase {
    const char* name;
    TargetGroup::Treated treated;
    int treatedTag;
    int tag;
    uint8_t opacity;
    bool isTreated;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter, so it
// has to stay in the same namespace as TreatedCase.
void PrintTo(const TreatedCase& c, std::ostream* os) {
    *os << c.name;
}

class TargetGroupTreated : public TargetGroups,
                           public ::testing::WithParamInterface<TreatedCase> {};

TEST_P(TargetGroupTreated, FollowsTheGroupsTest) {
    const TreatedCase& c = GetParam();
    TargetGroup group(c.treated, c.treatedTag);
    group.addTargets(parent.get(), {"pimple1.png", {{0, 0}}});
    group.addRingsOnTargets(parent.get(), 0);
    group.at(0)->setTag(c.tag);
    group.at(0)->setOpacity(c.opacity);
    EXPECT_EQ(group.isTreated(0), c.isTreated);
    group.showRings();
    // The ring must be the exact opposite of the verdict, which ties showRings() to the same rule
    // as isTreated().
    EXPECT_EQ(group.ring(0)->isVisible(), !c.isTreated);
}

// Rows come in pairs that change one thing at a time; opacity 1 with a matching tag, for example,
// is still untreated by opacity. The names become part of the test names, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetGroupTreated,
    ::testing::Values(
        TreatedCase{"TagOne", TargetGroup::Treated::ByTag, 1, 1, 255, true},
        TreatedCase{"TagFiveIsNotTagOne", TargetGroup::Treated::ByTag, 1, 5, 255, false},
        TreatedCase{"TeethTagFive", TargetGroup::Treated::ByTag, 5, 5, 255, true},
        TreatedCase{"TeethIgnoreTagOne", TargetGroup::Treated::ByTag, 5, 1, 255, false},
        TreatedCase{"ByTagIgnoresOpacity", TargetGroup::Treated::ByTag, 1, 0, 0, false},
        TreatedCase{"RubbedAway", TargetGroup::Treated::ByOpacity, 1, 0, 0, true},
        TreatedCase{"ByOpacityIgnoresTag", TargetGroup::Treated::ByOpacity, 1, 1, 1, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TargetGroups, SharedAndLoneRingsShowWithTheirOwnTargets) {
    TargetGroup needles;
    needles.addTargets(parent.get(), {"pimple1.png", {{0, 0}, {50, 0}}});
    needles.addRingsOnTargets(parent.get(), 0);
    TargetGroup wipes(TargetGroup::Treated::ByOpacity);
    wipes.addTargets(parent.get(), {"pimple2.png", {{0, 0}, {50, 0}}});
    wipes.shareRings(needles);
    ASSERT_EQ(wipes.ring(1), needles.ring(1));

    // The two groups now disagree: needles has target 0 treated, wipes has target 1. Since the
    // ring nodes are shared, the group that calls showRings() decides what is seen.
    needles.markTreated(0);
    wipes.at(1)->setOpacity(0);
    wipes.showRings();
    EXPECT_TRUE(wipes.ring(0)->isVisible()) << "the wipe's own target is not treated";
    EXPECT_FALSE(wipes.ring(1)->isVisible());
    wipes.hideRings();

    TargetGroup magnifier;
    engine::Node* lone = RingHints::createRing(parent.get(), Vec2(), 0);
    // This group has a ring but no targets. With no target to judge, the ring simply shows, and it
    // is hidden by its ring index.
    magnifier.addLoneRing(lone);
    magnifier.showRings();
    EXPECT_TRUE(lone->isVisible());
    magnifier.hideRingOf(0);
    EXPECT_FALSE(lone->isVisible());
}

// Counting is separate from marking: no target is treated here, yet the group completes. With two
// targets the calls return false, true, false, so a caller can run its finish on the true result
// and have it happen once.
TEST_F(TargetGroups, CountsUpToItsSizeOnce) {
    TargetGroup group;
    group.addTargets(parent.get(), {"pimple1.png", {{0, 0}, {9, 9}}});
    EXPECT_FALSE(group.countOne());
    EXPECT_FALSE(group.isComplete());
    EXPECT_TRUE(group.countOne());
    EXPECT_TRUE(group.isComplete());
    EXPECT_FALSE(group.countOne()) << "only the count that reaches the size is the last";
}

// --- target groups from a step table ----------------------------------------

/// A clinic that only builds its groups from a step table.
class Group_Table_Clinic : public ClinicScene {
public:
    // Its init() sets up the layer alone, with no tools, panel or input, so the children found in
    // the tests come solely from the tables. The using lines make the builders callable from the
    // tests.
    static Group_Table_Clinic* create() { return createLayer<Group_Table_Clinic>(); }
    bool init() override { return Layer::init(); }
    using ClinicScene::addSprites;
    using ClinicScene::buildGroups;
};

class GroupSteps : public GameTest {
protected:
    void SetUp() override {
        clinic = Group_Table_Clinic::create();
        holder->addChild(clinic);
    }
    // Holds the clinic through the parent link, keeping the plain pointer below valid for the
    // whole test.
    engine::RefPtr<engine::Node> holder{engine::Node::create()};
    Group_Table_Clinic* clinic = nullptr;
};

TEST_F(GroupSteps, NodesAreMadeInTheOrderOfTheTable) {
    using G = Group_Step;
    std::vector<std::string> touched;
    // Steps run from first to last, so the rings for needles must come before the step that shares
    // them. The thenDo callback runs once its own targets exist, which is why it sees a size of 2.
    clinic->buildGroups(
        clinic, {G::targets("needles", {"pimple%d.png", {{10, 10}, {20, 10}}, 3}),
                 G::targets("wipes", {"pimple2.png", {{10, 10}, {20, 10}}, 0, false},
                            TargetGroup::Treated::ByOpacity)
                     .thenDo([&touched](TargetGroup& wipes) {
                         touched.push_back("wipes " + std::to_string(wipes.size()));
                     }),
                 G::rings("needles", {{10, 10}, {20, 10}}, 5), G::sharing("wipes", "needles")});

    const TargetGroup& needles = clinic->group("needles");
    const TargetGroup& wipes = clinic->group("wipes");
    ASSERT_EQ(needles.size(), 2u);
    ASSERT_EQ(wipes.size(), 2u);
    EXPECT_EQ(needles.at(1)->getTextureName(), "pimple2.png");
    EXPECT_EQ(needles.at(0)->getLocalZOrder(), 3);
    EXPECT_FALSE(wipes.at(0)->isVisible());
    EXPECT_EQ(wipes.treatedBy(), TargetGroup::Treated::ByOpacity);
    EXPECT_EQ(touched, std::vector<std::string>{"wipes 2"}) << "the touches see the built group";

    // Targets first, then the rings, in the table's order among the children.
    const std::vector<engine::Node*> expected{needles.at(0), needles.at(1),   wipes.at(0),
                                              wipes.at(1),   needles.ring(0), needles.ring(1)};
    // Six children, as sharing adds no nodes. The order is that of creation, not of z: the needles
    // at z 3 come before the wipes at z 0.
    EXPECT_EQ(clinic->getChildren(), expected);
    EXPECT_EQ(wipes.ring(1), needles.ring(1));
    EXPECT_EQ(needles.ring(0)->getLocalZOrder(), 5);
}

TEST_F(GroupSteps, APictureRuleNamesEachTargetInTurn) {
    std::vector<int> asked;
    // The rule is called once per target with a number starting at 1, so number 2 picks the
    // picture for the target at index 1.
    clinic->buildGroups(clinic, {Group_Step::targets("pimples", {"", {{0, 0}, {5, 5}, {9, 9}}})
                                     .picturedBy([&asked](int number) {
                                         asked.push_back(number);
                                         return number == 2 ? "pimple2.png" : "pimple1.png";
                                     })});
    const TargetGroup& pimples = clinic->group("pimples");
    ASSERT_EQ(pimples.size(), 3u);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pimples.at(1)->getTextureName(), "pimple2.png");
    EXPECT_EQ(pimples.at(2)->getTextureName(), "pimple1.png");
}

TEST_F(GroupSteps, ADecorationTableKeepsItsOrderAndLooks) {
    Sprite* mask = nullptr;
    Sprite* tip = nullptr;
    // The leading pointer receives the new sprite; with null the sprite is still made and added,
    // only not handed back. Left-out fields fall back to visible and full opacity, as the second
    // and third rows show.
    Group_Table_Clinic::addSprites(clinic, {{&mask, "pimple1.png", Vec2(5, 6), 3, true, 0},
                                            {nullptr, "pimple2.png", Vec2(7, 8)},
                                            {&tip, "pimple1.png", Vec2(), 30, false}});
    ASSERT_EQ(clinic->getChildrenCount(), 3u);
    EXPECT_EQ(clinic->getChildren()[0], mask);
    EXPECT_EQ(clinic->getChildren()[2], tip);
    // Opacity and visibility are set independently: the mask is fully transparent yet still
    // visible, while the tip is hidden at opacity 255.
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->getLocalZOrder(), 3);
    EXPECT_EQ(mask->getPosition(), Vec2(5, 6));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->getOpacity(), 255);
    const auto* plain = static_cast<const Sprite*>(clinic->getChildren()[1]);
    EXPECT_EQ(plain->getTextureName(), "pimple2.png");
    EXPECT_TRUE(plain->isVisible());
}

}  // namespace
