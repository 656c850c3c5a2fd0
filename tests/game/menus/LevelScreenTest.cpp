/*
 * Drives the clinic selection screen with taps, the back key and stepped time, then reads the
 * outcome from LevelNo, card positions, scene names, recorded effects and host requests. The
 * global LevelNo goes both ways: a test sets it before start() builds the scene, and the arrows
 * change it afterwards. start() runs past the opening lock and slide() waits out one move, so
 * calls to slide() can follow each other directly. Many waits sit just before or just after a lock
 * or fade ends, so changing one can turn a refused tap into an accepted one.
 */
#include <map>
#include <set>
#include <string>

#include "core/GameApp.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/core/GameFixture.h"
#include "menus/LevelScreen.h"

using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

const Vec2 kNext(700, 560);
const Vec2 kPrev(67, 560);
const Vec2 kBack(54.5f, 959);
// The middle of the 768 by 1024 design area, where the current card rests once it has arrived.
const Vec2 kCard(384, 512);

class LevelScreenTest : public GameTest {
protected:
    /// The scene with its cards arrived and its start lock over.
    LevelScreen* start() {
        harness.runScene(LevelScreen::createScene());
        // The screen still refuses a tap at 1.0 s and takes one at 1.15 s; with a shorter wait the
        // first tap of most tests would be ignored.
        harness.runFor(1.15f);
        return harness.layer<LevelScreen>();
    }
    /// A press on an arrow, then the slide it starts.
    void slide(Vec2 arrow) {
        harness.tap(arrow);
        // A press 0.5 s into a slide is refused and one after 0.65 s is taken, so this wait lets
        // the next slide() count.
        harness.runFor(0.65f);
    }

    GameApp app;  // the advertisement requests go through it
};

// prev and next are the expected arrow opacities: 150 for a dimmed arrow, 255 for a usable one.
struct EntryCase {
    int levelNo;
    uint8_t prev;
    uint8_t next;
};

class LevelScreenEntry : public LevelScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelScreenEntry, BringsInTheCardOfLevelNoWithItsArrows) {
    const EntryCase& c = GetParam();
    LevelNo = c.levelNo;
    LevelScreen* clinics = start();

    for (int clinic = 1; clinic <= LevelScreen::kClinics; ++clinic) {
        // With levelNo 4, cards 1 to 3 wait at -400, card 4 stands at 384 and the later ones wait
        // at 1400.
        const float expected = clinic < c.levelNo ? -400 : clinic == c.levelNo ? 384 : 1400;
        EXPECT_NEAR(clinics->getLevelThumb(clinic)->getPositionX(), expected, 0.01) << clinic;
        // Titles stay in place and are folded flat by their vertical scale; just the current one
        // is open.
        EXPECT_FLOAT_EQ(clinics->getLevelTitle(clinic)->getScaleY(), clinic == c.levelNo ? 1 : 0);
    }
    EXPECT_EQ(clinics->getPrevBtn()->getOpacity(), c.prev);
    EXPECT_EQ(clinics->getNextBtn()->getOpacity(), c.next);
    EXPECT_EQ(clinics->getNextBtn()->getPosition(), Vec2(700, 560));
    EXPECT_TRUE(harness.unknownAssets().empty());
}

// The first clinic, a middle one and the last: each end dims one arrow, the middle dims neither.
INSTANTIATE_TEST_SUITE_P(Clinics, LevelScreenEntry,
                         ::testing::Values(EntryCase{1, 150, 255}, EntryCase{4, 255, 255},
                                           EntryCase{6, 255, 150}));

TEST_F(LevelScreenTest, RefusesTouchesUntilTheCardsHaveArrived) {
    harness.runScene(LevelScreen::createScene());
    harness.runFor(1.0f);
    harness.tap(kNext);
    EXPECT_EQ(LevelNo, 1);
    // No sound either, so the lock must be tested before the tap effect is played.
    EXPECT_TRUE(effectsPlayed("tap.mp3").empty());
    harness.runFor(0.15f);
    harness.tap(kNext);
    EXPECT_EQ(LevelNo, 2);
}

TEST_F(LevelScreenTest, NextArrowWalksToTheTeethCardAndDimsAtTheEnd) {
    LevelScreen* clinics = start();
    // Starting from clinic 1, five slides end at 1 + 5 = 6.
    for (int i = 0; i < 5; ++i)
        slide(kNext);
    EXPECT_EQ(LevelNo, 6);
    EXPECT_EQ(clinics->getNextBtn()->getOpacity(), 150);
    EXPECT_EQ(clinics->getPrevBtn()->getOpacity(), 255);
    EXPECT_NEAR(clinics->getLevelThumb(6)->getPositionX(), 384, 0.01);
    EXPECT_NEAR(clinics->getLevelThumb(5)->getPositionX(), -400, 0.01);
    EXPECT_FLOAT_EQ(clinics->getLevelTitle(5)->getScaleY(), 0);

    slide(kNext);  // dimmed: nothing
    EXPECT_EQ(LevelNo, 6);
    // Six presses but five sounds: the press on the dimmed arrow is silent.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 5u);
}

TEST_F(LevelScreenTest, PrevArrowSlidesTheCardOutToTheRight) {
    LevelNo = 3;
    LevelScreen* clinics = start();
    slide(kPrev);
    EXPECT_EQ(LevelNo, 2);
    // A card sent away by the arrow parks at 1168, not at the 1400 used when the screen opens; the
    // last slide below brings card 2 back from there.
    EXPECT_NEAR(clinics->getLevelThumb(3)->getPositionX(), 768 + 400, 0.01);
    EXPECT_NEAR(clinics->getLevelThumb(2)->getPositionX(), 384, 0.01);
    slide(kPrev);
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(clinics->getPrevBtn()->getOpacity(), 150);
    slide(kPrev);  // dimmed
    EXPECT_EQ(LevelNo, 1);
    slide(kNext);  // the card waiting at the right comes back
    EXPECT_NEAR(clinics->getLevelThumb(2)->getPositionX(), 384, 0.01);
}

TEST_F(LevelScreenTest, ASecondPressDuringASlideIsRefused) {
    start();
    harness.tap(kNext);
    harness.runFor(0.5f);
    harness.tap(kNext);
    EXPECT_EQ(LevelNo, 2);
    // 0.5 + 0.15 = 0.65 s after the first press, when the slide is over.
    harness.runFor(0.15f);
    harness.tap(kNext);
    EXPECT_EQ(LevelNo, 3);
}

// clinic is compared with the running scene's name character by character, so its spelling must
// match the one the scene reports.
struct Card_Case {
    int levelNo;
    const char* clinic;
};

class BodyClinicCards : public LevelScreenTest, public ::testing::WithParamInterface<Card_Case> {};

// Each body clinic card starts its clinic.
TEST_P(BodyClinicCards, StartTheirClinic) {
    LevelNo = GetParam().levelNo;
    start();
    harness.tap(kCard);
    harness.runFor(0.6f);
    EXPECT_EQ(sceneName(), GetParam().clinic);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cards, BodyClinicCards,
                         ::testing::Values(Card_Case{1, "Hand_Viwe"}, Card_Case{2, "Foot_View"},
                                           Card_Case{3, "Eye_View"}, Card_Case{4, "Ear_View"},
                                           Card_Case{5, "Nose_View"}));

TEST_F(LevelScreenTest, ABuiltClinicGetsOneAdvertisementThenAShortFadeToIt) {
    LevelNo = 1;
    start();
    harness.tap(kCard);
    harness.runFor(0.2f);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    // The change of scene needs one more frame; until the fade ends the running scene is the
    // transition, which holds the clinic as its incoming scene.
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    EXPECT_EQ(fade->getInScene()->getSceneName(), "Hand_Viwe");
    harness.runFor(0.3f);
    EXPECT_EQ(sceneName(), "Hand_Viwe");
    // Asked again after the fade, to show that arriving in the clinic requests no second
    // advertisement.
    EXPECT_EQ(hostRequests("showFullAd"), 1);
}

TEST_F(LevelScreenTest, TheTeethCardDrawsOneOfTheEightTeethScenes) {
    LevelNo = 6;
    start();
    harness.tap(kCard);
    harness.runFor(0.25f);
    EXPECT_EQ(hostRequests("showFullAd"), 1);
    // Exactly one of the eight is drawn, and it starts after its fade.
    harness.runFor(0.3f);
    std::set<std::string> teeth;
    for (int draw = 0; draw < LevelScreen::kTeethScenes; ++draw)
        teeth.insert(LevelScreen::teethSceneName(draw));
    // The draw is random, so the test can only ask that the scene's name belongs to the set of
    // possible ones.
    EXPECT_EQ(teeth.count(sceneName()), 1u) << sceneName();
}

TEST_F(LevelScreenTest, TeethDrawIsTheLowestThreeBitsOfTheRandomSource) {
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(42));
    // A twin generator with the same seed stays in step only if each draw takes exactly one number
    // from the source.
    engine::SeededRandom same(42);
    std::map<int, int> counts;
    const int draws = 800;
    for (int i = 0; i < draws; ++i) {
        const int draw = LevelScreen::drawTeethScene();
        EXPECT_EQ(draw, static_cast<int>(same.next() & 7u));
        ++counts[draw];
    }
    // Eight different keys with lowest 0 and highest 7 can only be 0 to 7. The assertion also
    // keeps begin() and rbegin() off an empty map.
    ASSERT_EQ(counts.size(), 8u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 7);
    for (const auto& [draw, count] : counts) {
        // 800 draws over 8 scenes average 100 each, so a count must lie strictly between 50 and
        // 200.
        EXPECT_GT(count, draws / 8 / 2) << draw;
        EXPECT_LT(count, draws / 8 * 2) << draw;
    }
    std::set<std::string> names;
    for (int draw = 0; draw < 8; ++draw)
        names.insert(LevelScreen::teethSceneName(draw));
    // Two draws that gave the same name would leave fewer than eight entries in the set.
    EXPECT_EQ(names, (std::set<std::string>{"PlayArea", "Screen_2", "Screen_3", "Screen4",
                                            "Screen5", "Screen6", "Screen7", "Screen8"}));
}

TEST_F(LevelScreenTest, BackButtonLeavesForSelectionAndRefusesEverythingElse) {
    LevelScreen* clinics = start();
    harness.tap(kBack);
    // 254 instead of 255 is barely visible but marks the screen as leaving; the arrow tap that
    // follows is refused.
    EXPECT_EQ(clinics->getLevelBg()->getOpacity(), 254);
    harness.tap(kNext);
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    harness.runFor(0.25f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    harness.runFor(0.25f);
    EXPECT_EQ(sceneName(), "ChareterSelection");
}

TEST_F(LevelScreenTest, BackKeyLeavesForSelection) {
    start();
    harness.keyBack();
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "ChareterSelection");
}

struct QuietTapCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* label;
    Vec2 where;
};

class LevelScreenTaps : public LevelScreenTest,
                        public ::testing::WithParamInterface<QuietTapCase> {};

TEST_P(LevelScreenTaps, PlayTheTapWithoutStoppingOtherEffects) {
    LevelNo = 3;  // both arrows usable
    start();
    // Looped, so it cannot end by itself: if it has gone after the tap, the tap stopped it.
    const unsigned other = audio->playEffect("Bg.mp3", true, 1, 0, 1);
    harness.tap(GetParam().where);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    EXPECT_TRUE(audio->isEffectPlaying(other));
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelScreenTaps,
                         ::testing::Values(QuietTapCase{"Next", kNext}, QuietTapCase{"Prev", kPrev},
                                           QuietTapCase{"Back", kBack},
                                           QuietTapCase{"Card", kCard}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(LevelScreenTest, BackKeyRightAfterACardGoesBackAndStartsNoClinic) {
    LevelNo = 1;  // a clinic that is built
    start();
    harness.tap(kCard);
    // Pressed before the card's delayed start is due, so neither the advertisement nor the clinic
    // may follow. The full second that comes next would reveal a late one.
    harness.keyBack();
    harness.runFor(1);
    EXPECT_EQ(sceneName(), "ChareterSelection");
    EXPECT_EQ(hostRequests("showFullAd"), 0);
}

}  // namespace
