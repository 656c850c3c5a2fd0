/*
 * Exercises the patient turntable: who stands in front, how the arrows turn it, and how
 * confirming, Home and the back key leave the scene. The global CharNo says who is in front and
 * changes as soon as an arrow is pressed, while the skeletons take a moment to reach their places.
 * Confirming copies the choice to Selected_Charater. Tests that compare positions therefore run
 * the clock until a turn is over, and tests that press during a turn or an exit check which input
 * is still accepted.
 */
#include <string>
#include <vector>

#include "core/PatientRoster.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"
#include "menus/ChareterSelection.h"

using engine::Color3B;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

const Vec2 kNext(735, 560);
const Vec2 kPrev(27, 560);
const Vec2 kHome(54.5f, 959);
// The spot to tap for confirming; the skeleton itself is positioned at kFrontPlace.
const Vec2 kFrontPatient(378.5f, 374.5f);
const Vec2 kFrontPlace(402, 175);
const Vec2 kBackPlace(402, 375);

class ChareterSelectionTest : public GameTest {
protected:
    ChareterSelection* start() {
        harness.runScene(ChareterSelection::createScene());
        harness.runFor(0.8f);  // the arrows have jumped in
        return harness.layer<ChareterSelection>();
    }

    /// The name of the skeleton standing at `place`, or "".
    static std::string standingAt(ChareterSelection* selection, Vec2 place) {
        for (int entry = 0; entry < ChareterSelection::kPlaces; ++entry) {
            if (selection->getCharSkel(entry)->getPosition() == place) {
                return selection->getCharName(entry);
            }
        }
        return "";
    }
    // Returns null when no place holds that name, so a wrong name in a test case would crash at
    // the first use of the result.
    static engine::SkeletonAnimation* skeletonNamed(ChareterSelection* selection,
                                                    const std::string& name) {
        for (int entry = 0; entry < ChareterSelection::kPlaces; ++entry) {
            if (selection->getCharName(entry) == name)
                return selection->getCharSkel(entry);
        }
        return nullptr;
    }
};

class TurntableRows : public ChareterSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(TurntableRows, PutThePatientOfCharNoInFrontAtOnce) {
    const int patient = GetParam();
    // Has to be set before the scene is created, since the rows are laid out from it. The test
    // does not use start(), whose 0.8 second run could hide a move made on arrival.
    CharNo = patient;
    harness.runScene(ChareterSelection::createScene());
    ChareterSelection* selection = harness.layer<ChareterSelection>();

    const std::string front = PatientRoster::patient(patient).selection;
    EXPECT_EQ(standingAt(selection, kFrontPlace), front);
    engine::SkeletonAnimation* frontSkeleton = skeletonNamed(selection, front);
    EXPECT_EQ(frontSkeleton->getNumberOfRunningActions(), 0u);  // no move on arrival
    // The front patient is drawn over the others and in full colour; the back one is lower in the
    // order, smaller and grey.
    EXPECT_EQ(frontSkeleton->getLocalZOrder(), 2);
    EXPECT_EQ(frontSkeleton->getColor(), Color3B::WHITE);

    engine::SkeletonAnimation* back = skeletonNamed(selection, standingAt(selection, kBackPlace));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(back->getScale(), 0.85f);
    EXPECT_EQ(back->getColor(), Color3B::GRAY);
    EXPECT_EQ(selection->getCharSkel(0)->getCurrent(0)->animation->getName(),
              "Idle_Without_movement");
}

INSTANTIATE_TEST_SUITE_P(EachPatient, TurntableRows, ::testing::Values(1, 2, 3, 4));

TEST_F(ChareterSelectionTest, InitLogsEachPatientAndResetsTheClinic) {
    // A value other than 1 makes the reset visible.
    LevelNo = 4;
    start();
    EXPECT_EQ(LevelNo, 1);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(harness.logged("Charater......." + std::to_string(i))) << i;
    }
    EXPECT_TRUE(harness.logged("Walk -> duration 0.80 "));
    EXPECT_TRUE(harness.unknownAssets().empty());
}

struct TurnCase {
    const char* label;
    bool next;
    int presses;
    // CharNo after all presses, counted from patient 1: one Next gives 2, one Prev wraps to 4, and
    // four presses either way come back to 1.
    int charNo;
    const char* front;
};

class TurntableTurns : public ChareterSelectionTest,
                       public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurntableTurns, MoveOnePlacePerPressAndWrap) {
    const TurnCase& c = GetParam();
    ChareterSelection* selection = start();
    for (int i = 0; i < c.presses; ++i) {
        harness.tap(c.next ? kNext : kPrev);
        // Lets the turn finish; a press made while it is still running would be ignored and the
        // count would fall behind.
        harness.runFor(0.45f);
    }
    EXPECT_EQ(CharNo, c.charNo);
    EXPECT_EQ(standingAt(selection, kFrontPlace), c.front);
    EXPECT_EQ(skeletonNamed(selection, c.front)->getColor(), Color3B::WHITE);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), static_cast<size_t>(c.presses));
}

INSTANTIATE_TEST_SUITE_P(Presses, TurntableTurns,
                         ::testing::Values(TurnCase{"NextOnce", true, 1, 2, "Level_Girl_2_f"},
                                           TurnCase{"NextFourTimes", true, 4, 1, "Level_Girl_1"},
                                           TurnCase{"PrevOnce", false, 1, 4, "Level_Front"},
                                           TurnCase{"PrevFourTimes", false, 4, 1, "Level_Girl_1"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ChareterSelectionTest, LogsTheTurns) {
    start();
    // Each press logs the number before and after the turn: Prev goes from 1 to 4, and Next then
    // wraps from 4 back to 1.
    harness.tap(kPrev);
    EXPECT_TRUE(harness.logged("char-- no 1"));
    EXPECT_TRUE(harness.logged("char--1 no 4"));
    harness.runFor(0.45f);
    harness.tap(kNext);
    EXPECT_TRUE(harness.logged("char no 4"));
    EXPECT_TRUE(harness.logged("char 1 no 1"));
}

TEST_F(ChareterSelectionTest, ASecondPressWithinTheTurnIsIgnored) {
    start();
    harness.tap(kNext);
    // At 0.3 seconds the turn is still running, so both presses are dropped and CharNo stays 2.
    // Another 0.15 seconds make 0.45, and the next press moves on to 3.
    harness.runFor(0.3f);
    harness.tap(kNext);
    harness.tap(kPrev);
    EXPECT_EQ(CharNo, 2);
    harness.runFor(0.15f);
    harness.tap(kNext);
    EXPECT_EQ(CharNo, 3);
}

TEST_F(ChareterSelectionTest, ConfirmChoosesThePatientInFrontAndFadesToClinics) {
    ChareterSelection* selection = start();
    // Two presses of Prev go from patient 1 to 4 and then to 3.
    harness.tap(kPrev);
    harness.runFor(0.45f);
    harness.tap(kPrev);  // Level_B_1, patient 3, in front
    harness.runFor(0.45f);
    ASSERT_EQ(CharNo, 3);

    harness.tap(kFrontPatient);
    EXPECT_EQ(Selected_Charater, 3);
    EXPECT_TRUE(harness.logged("Selected_Charater=3"));
    EXPECT_TRUE(harness.logged("select charecyer 3"));
    // The darkened button background marks that the choice was taken.
    EXPECT_EQ(selection->getSelectBg()->getOpacity(), 254);
    engine::SkeletonAnimation* walker = skeletonNamed(selection, "Level_B_1");
    EXPECT_EQ(walker->getCurrent(0)->animation->getName(), "Walk");

    harness.tap(kNext);  // refused: the scene is leaving
    EXPECT_EQ(CharNo, 3);
    EXPECT_EQ(PatientRoster::selected().body, std::string("B_1"));
    EXPECT_EQ(PatientRoster::selected().teeth, std::string("Boy_1"));

    // One frame makes the transition the running scene; before that the cast would not find it.
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.8f);
    // Long enough for the walk from y 175 down to 25, yet short of the 1.8 second fade. The walker
    // belongs to the scene being left, so it is read before that scene goes.
    harness.runFor(1.0f);
    EXPECT_NEAR(walker->getPositionX(), 402, 0.01);
    EXPECT_NEAR(walker->getPositionY(), 25, 0.01);
    // 1.0 and 0.9 seconds make 1.9, past the fade's 1.8.
    harness.runFor(0.9f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

// CharNo changes at the press, not at the end of the turn, so confirming at once takes patient 2
// while the skeletons are still moving.
TEST_F(ChareterSelectionTest, ConfirmDuringATurnTakesTheNewPatient) {
    start();
    harness.tap(kNext);
    harness.tap(kFrontPatient);
    EXPECT_EQ(Selected_Charater, 2);
}

TEST_F(ChareterSelectionTest, HomeLeavesForTheTitle) {
    ChareterSelection* selection = start();
    harness.tap(Vec2(kHome));
    EXPECT_EQ(selection->getSelectBg()->getOpacity(), 254);
    // Home does not switch at once: the selection is still the running scene after 0.25 seconds,
    // and the title has replaced it by 0.5.
    harness.runFor(0.25f);
    EXPECT_EQ(sceneName(), "ChareterSelection");
    harness.runFor(0.25f);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

TEST_F(ChareterSelectionTest, BackKeyLeavesForTheTitle) {
    start();
    harness.keyBack();
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    // Covers the rest of the 0.4 second fade.
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

struct QuietTapCase {
    const char* label;
    Vec2 where;
};

class ChareterSelectionTaps : public ChareterSelectionTest,
                              public ::testing::WithParamInterface<QuietTapCase> {};

TEST_P(ChareterSelectionTaps, PlayTheTapWithoutStoppingOtherEffects) {
    start();
    // The effect loops, so it can't end by itself; if it is silent after the tap, the button
    // stopped it.
    const unsigned other = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    harness.tap(GetParam().where);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    EXPECT_TRUE(audio->isEffectPlaying(other));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ChareterSelectionTaps,
                         ::testing::Values(QuietTapCase{"Next", kNext}, QuietTapCase{"Prev", kPrev},
                                           QuietTapCase{"Confirm", kFrontPatient},
                                           QuietTapCase{"Home", kHome}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ChareterSelectionTest, BackKeyRightAfterHomeBuildsOneTitleScene) {
    start();
    harness.tap(kHome);
    harness.runFor(0.1f);
    // Home is already on its way out, so the back key must not build another title scene. The
    // scene name alone could not show a second one, which is why the title sound is counted.
    harness.keyBack();
    harness.runFor(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
    // Each title scene plays its sound once as it is built.
    EXPECT_EQ(effectsPlayed("TitleSound.mp3").size(), 1u);
}

}  // namespace
