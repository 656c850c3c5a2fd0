/*
 * Checks which touches the teeth screens accept and what each accepted one changes, from the first
 * touch through picking, water and dust to the last tool. A test starts a screen, picks a tool
 * from the panel, moves its tip onto a spot or zone, releases and lets time run, then reads the
 * state back from sprites and played sounds. Selection reads 0 with no tool held and the tool's
 * index plus one while one is dragged. Opacity doubles as state: 150 marks a finished thumbnail or
 * a Next that does not react, 254 marks water that has just settled. Waits matter, because running
 * actions block picks.
 */
#include <gtest/gtest.h>

#include "dental/PlayArea.h"
#include "dental/Screen4.h"
#include "dental/Screen_2.h"
#include "engine/action/Actions.h"
#include "game/dental/DentalFixture.h"

using engine::Vec2;
using tendwell::testing::DentalTest;
using tendwell::testing::kAboveTheMouth;
using tendwell::testing::kEmptySpot;
using tendwell::testing::kInFillZone;
using tendwell::testing::kInSuctionZone;
using tendwell::testing::kLastToolOnMouth;
using tendwell::testing::kNextSpot;

namespace {

// --- the first touch ---------------------------------------------------------

using FirstTouch = DentalTest;

TEST_F(FirstTouch, OnlyTurnsTheLightOnEvenWhereAThumbnailWillStand) {
    Screen_2* screen = start<Screen_2>(false);
    // The panel has not slid in yet, so only x can be read from the thumbnail; y has to come from
    // its resting height.
    const Vec2 futureThumb(screen->thumb(Screen_2::Brush)->getPositionX(),
                           screen->thumbHomeY(Screen_2::Brush));
    harness.touchDown(futureThumb);
    harness.step();
    EXPECT_EQ(screen->getSelectedTool(), 0);
    EXPECT_FALSE(screen->getHandHint()->isVisible());
    harness.touchUp(futureThumb);
    // The same wait that a lit start uses, long enough for the light to reach full opacity and the
    // panel to settle.
    harness.runFor(0.6f);
    EXPECT_EQ(screen->getLightBeam()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(screen->thumb(Screen_2::Brush)->getPositionY(),
                    screen->thumbHomeY(Screen_2::Brush));
    EXPECT_FALSE(screen->dragSprite(Screen_2::Brush)->isVisible());

    // Now the same place picks the tool.
    pick(Screen_2::Brush);
    EXPECT_EQ(screen->getSelectedTool(), Screen_2::Brush + 1);
    EXPECT_TRUE(screen->dragSprite(Screen_2::Brush)->isVisible());
}

// Each touch here is only one frame after the last, so the refusal comes from the unfinished
// slide. After another half second the same pick is accepted, which shows that the early attempt
// left nothing blocked.
TEST_F(FirstTouch, ASecondTouchWhileTheLightFadesInPicksNothing) {
    Screen4* screen = start<Screen4>(false);
    harness.tap(kEmptySpot);
    harness.step();
    // The panel still slides: its thumbnails run their move.
    pick(Screen4::Wiper);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    release();
    harness.runFor(0.5f);
    pick(Screen4::Wiper);
    EXPECT_EQ(screen->getSelectedTool(), Screen4::Wiper + 1);
}

// --- picking -----------------------------------------------------------------

TEST_F(DentalTest, AMovingThumbnailCannotBePicked) {
    Screen_2* screen = start<Screen_2>();
    pick(Screen_2::Wiper);
    tipTo(Screen_2::Wiper, kAboveTheMouth);
    release();
    // The wiper flies home; picked again on its way it is refused, since its
    // thumbnail is hidden until it lands.
    pick(Screen_2::Wiper);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    release();
    harness.runFor(0.6f);
    // After 0.6 seconds the wiper has landed, so a hidden thumbnail no longer explains a refusal.
    // The delay moves nothing, yet as a running action it is enough to block the pick.
    screen->thumb(Screen_2::Wiper)->runAction(engine::DelayTime::create(1));
    pick(Screen_2::Wiper);
    EXPECT_EQ(screen->getSelectedTool(), 0);
}

TEST_F(DentalTest, AFinishedToolAtOpacity150CannotBePicked) {
    Screen_2* screen = start<Screen_2>();
    clean(Screen_2::Wiper);
    EXPECT_EQ(screen->thumb(Screen_2::Wiper)->getOpacity(), 150);
    // Tag 1 on the done mark means that the tool has finished all its spots.
    EXPECT_EQ(screen->toolDone(Screen_2::Wiper)->getTag(), 1);
    pick(Screen_2::Wiper);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    // The refused pick must stay silent: a third tap sound would mean that the touch was accepted.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 2u);  // the light and the one pick
}

TEST_F(DentalTest, TheRinseToolWaitingInItsHolderCanBeTakenAgainMidFlight) {
    Screen4* screen = start<Screen4>();
    pick(Screen4::Rinse);
    EXPECT_TRUE(screen->thumb(Screen4::Rinse)->isVisible());
    tipTo(Screen4::Rinse, kAboveTheMouth);
    release();
    // Its thumbnail stays in the holder, so it is taken again while the
    // tool still flies home; the pending landing must not hide it.
    pick(Screen4::Rinse);
    EXPECT_EQ(screen->getSelectedTool(), Screen4::Rinse + 1);
    // Longer than the flight home, so a landing left over from the first release would have hidden
    // the dragged sprite by now.
    harness.runFor(1.0f);
    EXPECT_TRUE(screen->dragSprite(Screen4::Rinse)->isVisible());
}

// --- the water ---------------------------------------------------------------

TEST_F(DentalTest, AHalfFillResumesFromTheReachedSize) {
    PlayArea* screen = start<PlayArea>();
    engine::Sprite* water = screen->getCharWater();
    pick(PlayArea::Water);
    tipTo(PlayArea::Water, kInFillZone);
    harness.runFor(1.0f);
    // Lifting the tip 200 units leaves the fill zone while the tool is still held, so the growth
    // must pause without a release.
    tipTo(PlayArea::Water, kInFillZone + Vec2(0, 200));
    const float half = water->getScale();
    // A full fill takes about two seconds, so one second should give roughly half. The wide bounds
    // leave room for frame steps.
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    harness.runFor(1.0f);
    EXPECT_FLOAT_EQ(water->getScale(), half);

    tipTo(PlayArea::Water, kInFillZone);
    harness.step();
    EXPECT_GT(water->getScale(), half);
    // Enough for a whole fill, so the remaining half surely completes; the end state is scale 1
    // with opacity 254, not 255.
    harness.runFor(2.1f);
    EXPECT_FLOAT_EQ(water->getScale(), 1.0f);
    EXPECT_EQ(water->getOpacity(), 254);
}

// Opacity carries the handover between the two tools: a finished fill sits at 254, and releasing
// the water tool raises it to 255, the value at which the suction can shrink it.
TEST_F(DentalTest, TheSuctionActsOnlyAfterTheWaterToolWasReleased) {
    Screen4* screen = start<Screen4>();
    engine::Sprite* water = screen->getCharWater();
    pick(Screen4::Water);
    tipTo(Screen4::Water, kInFillZone);
    harness.runFor(2.2f);
    ASSERT_EQ(water->getOpacity(), 254);

    // Releasing the water tool frees the settled water for the suction.
    release();
    EXPECT_EQ(water->getOpacity(), 255);
    // Lets the water tool fly home before the next pick.
    harness.runFor(0.6f);
    pick(Screen4::Suction);
    tipTo(Screen4::Suction, kInSuctionZone);
    EXPECT_EQ(playingCount("vakuumCleaner.mp3"), 1);
    harness.runFor(1.6f);
    EXPECT_FLOAT_EQ(water->getScale(), 0.0f);
    // Leaving the zone must stop the looping sound even though the suction is still held and the
    // water is already gone.
    tipTo(Screen4::Suction, kInSuctionZone + Vec2(0, 200));
    EXPECT_EQ(playingCount("vakuumCleaner.mp3"), 0);
}

TEST_F(DentalTest, SettledWaterDoesNotChangeUntilItsToolIsReleased) {
    Screen_2* screen = start<Screen_2>();
    engine::Sprite* water = screen->getCharWater();
    // Puts the water straight into its settled state, full size at 254, with no water tool ever
    // picked or released, so nothing has raised it to 255.
    water->setScale(1);
    water->setOpacity(254);
    pick(Screen_2::Suction);
    tipTo(Screen_2::Suction, kInSuctionZone);
    // As long as the suction needed to empty the water in the test above, so unchanged water here
    // is a refusal and not slowness.
    harness.runFor(1.6f);
    EXPECT_FLOAT_EQ(water->getScale(), 1.0f);
}

TEST_F(DentalTest, WaterAndSuctionNeverLightNext) {
    PlayArea* screen = start<PlayArea>();
    for (int round = 0; round < 2; ++round) {
        pick(PlayArea::Water);
        tipTo(PlayArea::Water, kInFillZone);
        harness.runFor(2.1f);
        release();
        pick(PlayArea::Suction);
        tipTo(PlayArea::Suction, kInSuctionZone);
        harness.runFor(2.1f);
        release();
    }
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    harness.tap(kNextSpot);
    harness.step();
    EXPECT_FLOAT_EQ(screen->getNextButton()->getScale(), 0.8f);
}

// --- dust ----------------------------------------------------------------------

TEST_F(DentalTest, CleanedDustNeverCountsTwice) {
    Screen_2* screen = start<Screen_2>();
    pick(Screen_2::Wiper);
    // Taken from the tool's own row, so the test follows whatever spot the wiper works on first.
    const int spot = screen->dentalTool(Screen_2::Wiper).spots[0];
    tipTo(Screen_2::Wiper, spotPlace(spot));
    // Long enough for the fall to have begun but not ended, so the next moves touch a spot that is
    // cleaned yet still on its way down.
    harness.runFor(0.2f);
    // The spot falls, and the tip follows it down.
    tipTo(Screen_2::Wiper, screen->dust()[static_cast<size_t>(spot)]->getPosition());
    tipTo(Screen_2::Wiper, spotPlace(spot));
    release();
    // Covers both the rest of the fall and the wiper's flight home, so the second drag starts from
    // rest and meets a spot that is already hidden.
    harness.runFor(1.2f);
    pick(Screen_2::Wiper);
    tipTo(Screen_2::Wiper, screen->dust()[static_cast<size_t>(spot)]->getPosition());
    EXPECT_EQ(screen->cleanedBy(Screen_2::Wiper), 1);
    EXPECT_EQ(sparkles(), 1);
    EXPECT_EQ(screen->dust()[static_cast<size_t>(spot)]->getTag(), 1);
    EXPECT_FALSE(screen->dust()[static_cast<size_t>(spot)]->isVisible());
}

// One tool on one spot, with the exact number of move events that cleans it. The label becomes
// part of the test name, so it may hold only letters, digits and underscores and must be unique.
struct WearCase {
    const char* label;
    int tool;
    int spot;
    int moves;
};

// Adds the parameter through the interface class because the fixture already brings in the test
// base; TestWithParam would bring in a second one.
class WearCounts : public DentalTest, public ::testing::WithParamInterface<WearCase> {};

// Brackets the limit from both sides: one move fewer leaves the spot dirty with opacity above 29,
// and a single further move cleans it. The release between them shows that wear is kept across
// drags, and the five extra moves show that a clean spot earns no second sparkle.
TEST_P(WearCounts, ASpotIsCleanAtExactlyItsMoveCount) {
    const WearCase& wear = GetParam();
    Screen_2* screen = start<Screen_2>();
    engine::Sprite* spot = screen->dust()[static_cast<size_t>(wear.spot)];
    pick(wear.tool);
    rub(wear.tool, wear.spot, wear.moves - 1);
    EXPECT_NE(spot->getTag(), 1);
    EXPECT_GT(spot->getOpacity(), 29);
    // Lifting the finger keeps the reached opacity.
    const uint8_t reached = spot->getOpacity();
    release();
    harness.runFor(0.6f);
    EXPECT_EQ(spot->getOpacity(), reached);
    pick(wear.tool);
    rub(wear.tool, wear.spot, 1);
    EXPECT_EQ(spot->getTag(), 1);
    EXPECT_EQ(spot->getOpacity(), 0);
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(sparkles(), 1);
    rub(wear.tool, wear.spot, 5);
    EXPECT_EQ(sparkles(), 1);
}

// The counts fit a spot that starts at opacity 255 and is clean once it drops to 29 or less.
// Losing 1 a move, 225 moves leave 30 and the 226th gives 29; losing 3 a move, 75 leave 30 and the
// 76th gives 27.
INSTANTIATE_TEST_SUITE_P(Dental, WearCounts,
                         ::testing::Values(WearCase{"step1_brush", Screen_2::Brush, 0, 226},
                                           WearCase{"step3_foam", Screen_2::Foam, 6, 76}),
                         [](const auto& param) { return std::string(param.param.label); });

// --- Next and the last tool ------------------------------------------------------

TEST_F(DentalTest, NextAt150CannotBeTapped) {
    // Nothing has been cleaned, so Next is still dim; the tap must neither send the last tool in
    // nor shrink the button.
    Screen4* screen = start<Screen4>();
    harness.tap(kNextSpot);
    harness.step();
    EXPECT_EQ(screen->getLastTool()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(screen->getNextButton()->getScale(), 0.8f);
}

TEST_F(DentalTest, AVanishedNextButtonIsNotHitAgain) {
    Screen_2* screen = start<Screen_2>();
    cleanCounted();
    // Stops here if Next never lit, since the taps below would then prove nothing.
    ASSERT_EQ(screen->getNextButton()->getOpacity(), 255);
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    EXPECT_FLOAT_EQ(screen->getLastTool()->getPositionX(), 35.57f);
    // Counted after the accepted tap, so the comparison below sees only the second one.
    const size_t taps = effectsPlayed("tap.mp3").size();

    // The button keeps opacity 255 at scale 0; its very centre is no button.
    harness.tap(kNextSpot);
    harness.step();
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), taps);
    EXPECT_EQ(screen->getLastTool()->getNumberOfRunningActions(), 0u);
}

TEST_F(DentalTest, TheLastToolReleasedElsewhereReturnsAndCanBeTakenAgain) {
    Screen4* screen = start<Screen4>();
    cleanCounted();
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    engine::Sprite* last = screen->getLastTool();
    // A point on the tool away from its anchor, taken once it has slid in. It is reused after the
    // return, so it also shows that the tool came back to the same place.
    const Vec2 grip = last->getPosition() + Vec2(-10, -40);
    harness.touchDown(grip);
    harness.step();
    EXPECT_EQ(screen->getSelectedTool(), DentalScene::kLastTool);
    EXPECT_TRUE(screen->getLastRing()->isVisible());
    harness.touchMove(kAboveTheMouth + Vec2(200, 100));
    harness.step();
    harness.touchUp(kAboveTheMouth + Vec2(200, 100));
    harness.step();
    // Only one frame has passed since the release, so the tool is put home at once and does not
    // fly there.
    EXPECT_EQ(last->getPosition(), DentalScene::lastToolHome());
    EXPECT_FALSE(screen->getLastRing()->isVisible());
    EXPECT_FALSE(harness.logged("scene Germs_View is not built yet"));

    harness.touchDown(grip);
    harness.step();
    EXPECT_EQ(screen->getSelectedTool(), DentalScene::kLastTool);
}

// The mouth takes the tool during the move, so selection is already 0 while the finger is down.
// The later move and release must do no harm, and the whole gesture is repeated before the scene
// change gets time to finish.
TEST_F(DentalTest, TheLastToolOnTheMouthAsksForTheGermHuntOnce) {
    PlayArea* screen = start<PlayArea>();
    cleanCounted();
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    EXPECT_FLOAT_EQ(screen->getLastTool()->getPositionX(), 95.57f);
    for (int round = 0; round < 2; ++round) {
        harness.touchDown(screen->getLastTool()->getPosition() + Vec2(-10, -40));
        harness.step();
        harness.touchMove(kLastToolOnMouth);
        harness.step();
        EXPECT_EQ(screen->getSelectedTool(), 0);
        harness.touchMove(kLastToolOnMouth + Vec2(1, 0));
        harness.touchUp(kLastToolOnMouth);
        harness.step();
    }
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "Germs_View");
    EXPECT_FALSE(harness.logged("scene Germs_View is not built yet"));
}

}  // namespace
