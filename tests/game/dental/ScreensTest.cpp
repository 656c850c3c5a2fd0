/*
 * Covers PlayArea, Screen_2 and Screen4, then the ways into and out of the dental screens and the
 * table of values that sets the screens apart. The screen tests mostly pair a tool with the rule
 * for when it cleans or sounds: boxes meeting, distance from the centre, or a spot already clean.
 * Move counts are split across several rubs to show that progress is kept. The entry tests script
 * the random source to fix which screen the level menu starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "dental/PlayArea.h"
#include "dental/Screen4.h"
#include "dental/Screen_2.h"
#include "engine/scene/TransitionFade.h"
#include "game/dental/DentalFixture.h"
#include "menus/LevelScreen.h"

using engine::Vec2;
using tendwell::testing::DentalTest;
using tendwell::testing::kAboveTheMouth;
using tendwell::testing::ScriptedRandom;

namespace {

// --- PlayArea --------------------------------------------------------------------

TEST_F(DentalTest, PlayAreaSprayLeavesTheHandTheMomentItsSpotIsClean) {
    PlayArea* screen = start<PlayArea>();
    engine::Sprite* spot = screen->dust()[6];
    pick(PlayArea::Spray);
    // The spray sounds from the pick on, before it reaches a spot.
    EXPECT_EQ(playingCount("cs5_spray1.mp3"), 1);
    rub(PlayArea::Spray, 6, 226);
    EXPECT_EQ(spot->getTag(), 1);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    EXPECT_EQ(playingCount("cs5_spray1.mp3"), 0);
    // The sprite is parked at a far-off position when the spot is clean. Both the rest of the
    // touch and the release have to leave it there, so neither may start a flight home.
    EXPECT_EQ(screen->dragSprite(PlayArea::Spray)->getPosition(), Vec2(-1000, -800));
    EXPECT_TRUE(screen->thumb(PlayArea::Spray)->isVisible());
    EXPECT_EQ(screen->thumb(PlayArea::Spray)->getOpacity(), 150);

    // The rest of that touch does nothing, and its release returns nothing.
    rub(PlayArea::Spray, 6, 5);
    EXPECT_EQ(screen->dragSprite(PlayArea::Spray)->getPosition(), Vec2(-1000, -800));
    release();
    EXPECT_EQ(screen->dragSprite(PlayArea::Spray)->getPosition(), Vec2(-1000, -800));
    EXPECT_EQ(sparkles(), 1);
}

TEST_F(DentalTest, PlayAreaToolsJumpHomeAtOnce) {
    PlayArea* screen = start<PlayArea>();
    pick(PlayArea::Wiper);
    tipTo(PlayArea::Wiper, kAboveTheMouth);
    release();
    // No time runs between the release and these checks, so a flight home would fail them.
    EXPECT_TRUE(screen->thumb(PlayArea::Wiper)->isVisible());
    EXPECT_FALSE(screen->dragSprite(PlayArea::Wiper)->isVisible());
    EXPECT_EQ(screen->dragSprite(PlayArea::Wiper)->getPosition(),
              screen->thumb(PlayArea::Wiper)->getPosition());
}

TEST_F(DentalTest, PlayAreaNextAppearsWithTheFourCountedToolsOnly) {
    PlayArea* screen = start<PlayArea>();
    const std::vector<int> counted{PlayArea::Wiper, PlayArea::Turner, PlayArea::Spray,
                                   PlayArea::Scrubber};
    for (int tool : counted) {
        // Checked before each of the four, so the button may not light after one, two or three of
        // them.
        EXPECT_EQ(screen->getNextButton()->getOpacity(), 150) << tool;
        clean(tool);
    }
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
    // The button does not just brighten: it is also animated.
    EXPECT_NE(screen->getNextButton()->getNumberOfRunningActions(), 0u);
}

// --- Screen_2 ------------------------------------------------------------------------

TEST_F(DentalTest, Screen2BrushScrubsOnlyWhileOnItsSpot) {
    Screen_2* screen = start<Screen_2>();
    const DentalBrush& brush = screen->brush();
    pick(Screen_2::Brush);
    tipTo(Screen_2::Brush, kAboveTheMouth);
    EXPECT_FALSE(brush.isScrubbing());
    rub(Screen_2::Brush, Screen_2::kBrushSpot, 10);
    EXPECT_TRUE(brush.isScrubbing());
    EXPECT_EQ(playingCount("Tool1.mp3"), 1);

    // Sliding off the uncleaned spot stops the sound and the smoke.
    tipTo(Screen_2::Brush, kAboveTheMouth);
    EXPECT_FALSE(brush.isScrubbing());
    EXPECT_EQ(playingCount("Tool1.mp3"), 0);
    EXPECT_EQ(screen->dragSprite(Screen_2::Brush)->getNumberOfRunningActions(), 0u);

    // Back on it: again; and once the spot is clean it keeps going.
    rub(Screen_2::Brush, Screen_2::kBrushSpot, 216);
    EXPECT_EQ(screen->dust()[0]->getTag(), 1);
    tipTo(Screen_2::Brush, kAboveTheMouth);
    EXPECT_TRUE(brush.isScrubbing());
    EXPECT_EQ(playingCount("Tool1.mp3"), 1);
    release();
    EXPECT_FALSE(brush.isScrubbing());
    EXPECT_EQ(playingCount("Tool1.mp3"), 0);
    // Two starts in all, one for each arrival on the spot. Going on after the spot is clean does
    // not start the sound anew.
    EXPECT_EQ(effectsPlayed("Tool1.mp3").size(), 2u);
}

TEST_F(DentalTest, Screen2FoamCleansOnlyNearTheSpotsCentre) {
    Screen_2* screen = start<Screen_2>();
    engine::Sprite* spot = screen->dust()[6];
    pick(Screen_2::Foam);
    // 22 units off: the boxes meet, but the tip is too far from the centre.
    for (int i = 0; i < 80; ++i)
        tipTo(Screen_2::Foam, spotPlace(6) + Vec2(22, static_cast<float>(i % 2)));
    // The 80 moves are more than the 76 that clean the spot from its centre, so the full opacity
    // is due to the distance and not to too few moves.
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_EQ(playingCount("Tool2.mp3"), 1);  // the sound only wants the boxes to meet
    rub(Screen_2::Foam, 6, 76);
    EXPECT_EQ(spot->getTag(), 1);
    tipTo(Screen_2::Foam, spotPlace(6));
    EXPECT_EQ(playingCount("Tool2.mp3"), 0);  // cleaned spots are quiet
}

TEST_F(DentalTest, Screen2FoamsEachSpotAtMostOnceASecond) {
    Screen_2* screen = start<Screen_2>();
    pick(Screen_2::Foam);
    // Counted after the pick, so that the difference afterwards is the foam alone.
    const size_t before = screen->getChildrenCount();
    rub(Screen_2::Foam, 7, 30);
    const size_t foamed = screen->getChildrenCount();
    EXPECT_EQ(foamed, before + 1);
    EXPECT_EQ(screen->getChildrenCount(), foamed);
    harness.runFor(0.5f);
    // About half a second after the first foam, 30 more moves add none. After another half second
    // a single move is enough.
    rub(Screen_2::Foam, 7, 30);
    EXPECT_EQ(screen->getChildrenCount(), foamed);
    harness.runFor(0.5f);
    rub(Screen_2::Foam, 7, 1);
    EXPECT_EQ(screen->getChildrenCount(), foamed + 1);
}

TEST_F(DentalTest, Screen2ReleasedSuctionLetsTheWaterFillAgain) {
    Screen_2* screen = start<Screen_2>();
    engine::Sprite* water = screen->getCharWater();
    // Sets the water to full directly, which spares the test from filling it first.
    water->setScale(1);
    pick(Screen_2::Suction);
    tipTo(Screen_2::Suction, tendwell::testing::kInSuctionZone);
    // Just past the 1.5 s that this screen has for suction, and below for filling, in the table of
    // values.
    harness.runFor(1.6f);
    EXPECT_EQ(water->getOpacity(), 254);
    release();
    harness.runFor(0.6f);
    pick(Screen_2::Water);
    // Picking the water tool enlarges the tip, before any water has flowed.
    EXPECT_FLOAT_EQ(screen->getBrushTip()->getScale(), 1.2f);
    tipTo(Screen_2::Water, tendwell::testing::kInFillZone);
    harness.runFor(1.6f);
    // The water is full again after the suction, so a finished suction does not lock the filling.
    EXPECT_FLOAT_EQ(water->getScale(), 1.0f);
}

// --- Screen4 ---------------------------------------------------------------------------

TEST_F(DentalTest, Screen4WiperPassesOverASpotUnlessAimedWithin35) {
    Screen4* screen = start<Screen4>();
    pick(Screen4::Wiper);
    // 36 units from the centre fails and 34 succeeds, one on either side of the limit of 35.
    tipTo(Screen4::Wiper, spotPlace(2) + Vec2(0, 36));
    EXPECT_NE(screen->dust()[2]->getTag(), 1);
    tipTo(Screen4::Wiper, spotPlace(2) + Vec2(0, 34));
    EXPECT_EQ(screen->dust()[2]->getTag(), 1);
}

TEST_F(DentalTest, Screen4RinseSoundFollowsTheTipOnAndOffSpot3) {
    Screen4* screen = start<Screen4>();
    pick(Screen4::Rinse);
    rub(Screen4::Rinse, 3, 10);
    EXPECT_EQ(playingCount("Tool11.mp3"), 1);
    tipTo(Screen4::Rinse, kAboveTheMouth);
    EXPECT_EQ(playingCount("Tool11.mp3"), 0);
    rub(Screen4::Rinse, 3, 10);
    EXPECT_EQ(playingCount("Tool11.mp3"), 1);
    EXPECT_EQ(effectsPlayed("Tool11.mp3").size(), 2u);
    // With the two earlier runs of 10 this makes 226 moves, so leaving the spot lost nothing.
    rub(Screen4::Rinse, 3, 206);
    EXPECT_EQ(screen->dust()[3]->getTag(), 1);
    // One more move on the clean spot silences the rinse, whereas the brush of Screen_2 keeps
    // sounding.
    rub(Screen4::Rinse, 3, 1);
    EXPECT_EQ(playingCount("Tool11.mp3"), 0);
}

TEST_F(DentalTest, Screen4RinseToolGoesBackIntoItsHolder) {
    Screen4* screen = start<Screen4>();
    engine::Sprite* holder = screen->thumb(Screen4::Rinse);
    pick(Screen4::Rinse);
    // The holder stays in the panel while its tool is carried, so both are visible at once.
    EXPECT_TRUE(holder->isVisible());
    EXPECT_TRUE(screen->dragSprite(Screen4::Rinse)->isVisible());
    tipTo(Screen4::Rinse, kAboveTheMouth);
    release();
    // This tool needs time to travel back, unlike those of PlayArea.
    harness.runFor(1.0f);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_FALSE(screen->dragSprite(Screen4::Rinse)->isVisible());
}

// --- the way in and the way out ------------------------------------------------------

struct DrawCase {
    // The raw random number handed to the draw, before it is reduced to a choice of screen.
    uint32_t number;
    const char* scene;
};

class TeethCard : public DentalTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TeethCard, StartsTheDrawnScreenWhenItIsBuilt) {
    // Chooses the dental level, and is set before the menu is built.
    LevelNo = 6;
    harness.runScene(LevelScreen::createScene());
    LevelScreen* clinics = harness.layer<LevelScreen>();
    // Replaced once the menu is up and right before GotoPlay, so that draws made while building
    // the menu do not use up the scripted number.
    engine::setRandomSource(
        std::make_unique<ScriptedRandom>(std::vector<uint32_t>{GetParam().number}));
    clinics->GotoPlay();
    harness.runFor(0.3f);
    EXPECT_EQ(sceneName(), GetParam().scene);
}

// 8 has to give the same screen as 0, and 0xfffffffb the same as 3, which fits the remainder of a
// division by 8. The last row also guards the sign: read as a signed 32-bit number it is -5, whose
// remainder in C++ is negative and matches no screen.
INSTANTIATE_TEST_SUITE_P(Dental, TeethCard,
                         ::testing::Values(DrawCase{0, "PlayArea"}, DrawCase{1, "Screen_2"},
                                           DrawCase{3, "Screen4"}, DrawCase{8, "PlayArea"},
                                           DrawCase{0xfffffffbu, "Screen4"}));

TEST_F(DentalTest, TheBackKeyLeavesForClinicSelection) {
    start<Screen4>();
    harness.keyBack();
    // Leaves time for the change of scene before its name is read.
    harness.runFor(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

struct ValuesCase {
    Dental_Screen screen;
    float fill;
    float suction;
    float lastToolX;
    float fade;
};

// Built on the plain gtest class and not on DentalTest, since the values are read through a static
// call and need no running scene.
class ScreenValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(ScreenValues, OneRowPerScreen) {
    const ValuesCase& row = GetParam();
    const Dental_Values& values = DentalScene::valuesOf(row.screen);
    EXPECT_FLOAT_EQ(values.fillSeconds, row.fill);
    EXPECT_FLOAT_EQ(values.suctionSeconds, row.suction);
    EXPECT_FLOAT_EQ(values.lastToolX, row.lastToolX);
    EXPECT_FLOAT_EQ(values.fadeSeconds, row.fade);
}

// PlayArea differs from the rest in its tool position and its short fade of 0.1 s, and Screen_2 in
// its filling time. A change to a screen's timing has to be made here too, and the waits in the
// tests above may then need to grow.
INSTANTIATE_TEST_SUITE_P(
    Dental, ScreenValues,
    ::testing::Values(ValuesCase{Dental_Screen::PlayArea, 2, 2, 95.57f, 0.1f},
                      ValuesCase{Dental_Screen::Screen_2, 1.5f, 1.5f, 35.57f, 0.5f},
                      ValuesCase{Dental_Screen::Screen4, 2, 1.5f, 35.57f, 0.5f},
                      ValuesCase{Dental_Screen::Screen8, 2, 1.5f, 35.57f, 0.5f}));

}  // namespace
