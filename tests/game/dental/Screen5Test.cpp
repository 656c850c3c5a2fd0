/*
 * Drives the Screen5 dental screen through simulated touches and checks its syringe, tweezers,
 * cream, suction and wearing tools. The syringe takes two separate gestures: it is carried to a
 * spot and released, then, back in the panel, pushed by a tap that gives the injection. The
 * tweezers hold one bit between a spot and the plate. The tests advance the harness clock by hand
 * between gestures, because the flights home and the push take time and refuse new picks while
 * they run.
 */
#include <gtest/gtest.h>

#include "dental/Screen5.h"
#include "engine/scene/Sprite.h"
#include "game/dental/DentalFixture.h"

using engine::Vec2;
using tendwell::testing::DentalTest;

namespace {

constexpr int kFirstSpot = 3;
constexpr int kSecondSpot = 4;
/// From the syringe's release to the end of its push and flight home.
constexpr float kPushAndBack = 2.5f;

/// Screen5 with the syringe placed on its spots and pushed, and the tweezers
/// carrying bits to the plate.
class Screen5Test : public DentalTest {
protected:
    // Has to run first in a test: the other helpers read `screen`, which is null until the scene
    // is started here.
    Screen5* startScreen() {
        screen = start<Screen5>();
        return screen;
    }
    void placeOn(int spot) {
        pick(Screen5::Syringe);
        tipTo(Screen5::Syringe, spotPlace(spot));
    }
    // Taps the middle of the barrel's box as it stands at that moment, so the helper works
    // wherever the syringe is and needs no tool picked.
    void pushSyringe() {
        const engine::Rect box = screen->syringe().barrel()->getBoundingBox();
        harness.tap(Vec2(box.getMidX(), box.getMidY()));
    }
    // One complete injection. The 0.6 s lets the syringe get home after the release; the push is
    // given from there.
    void injectInto(int spot) {
        placeOn(spot);
        release();
        harness.runFor(0.6f);
        pushSyringe();
        harness.runFor(kPushAndBack);
    }
    // Needs the tweezers already in hand. Reaching the spot takes the bit, with no release.
    void pluck(int spot) { tipTo(Screen5::Tweezers, spotPlace(spot)); }
    // Time passes before the plate's position is read, since the plate moves: it stands at x =
    // -200 when no bit is carried.
    void toPlate() {
        harness.runFor(0.2f);
        tipTo(Screen5::Tweezers, screen->plate()->getPosition());
    }

    Screen5* screen = nullptr;
};

TEST_F(Screen5Test, ThePlacedSyringeDraggedOnOverTheOtherSpotClaimsOnlyTheFirst) {
    startScreen();
    placeOn(kFirstSpot);
    EXPECT_EQ(screen->syringeTarget(), kFirstSpot);
    EXPECT_TRUE(screen->syringe().isPlaced());
    EXPECT_EQ(screen->syringe().barrel()->getPosition(), Vec2(330, 377));
    EXPECT_EQ(screen->getHandHint()->getPosition(), Vec2(360, 287));

    tipTo(Screen5::Syringe, spotPlace(kSecondSpot));
    // Crossing the second spot while placed must neither change the target nor tag that spot nor
    // play the placing sound again.
    EXPECT_EQ(screen->syringeTarget(), kFirstSpot);
    EXPECT_NE(screen->dust()[kSecondSpot]->getTag(), 1);
    EXPECT_EQ(effectsPlayed("sc6_injection.mp3").size(), 1u);

    // Both injections can still be given.
    release();
    harness.runFor(0.6f);
    pushSyringe();
    harness.runFor(kPushAndBack);
    injectInto(kSecondSpot);
    EXPECT_EQ(screen->injectionCount(), 2);
    EXPECT_EQ(screen->toolDone(Screen5::Syringe)->getTag(), 1);
}

TEST_F(Screen5Test, TheInjectionPairFinishesTheSyringe) {
    startScreen();
    placeOn(kFirstSpot);
    release();
    harness.runFor(0.6f);
    // Back in the panel, the tagged syringe is pushed by a tap where it is.
    EXPECT_FALSE(screen->syringe().barrel()->isVisible());
    pushSyringe();
    EXPECT_TRUE(screen->isInjecting());
    EXPECT_FALSE(screen->syringe().isPlaced());
    EXPECT_EQ(effectsPlayed("Injectionshuck.mp3").size(), 1u);

    // The push is sampled at three times. At 1.35 s the liquid reads 1 and nothing is counted, at
    // 1.6 s the injection is counted and the spot has shrunk to 0, and at 2.2 s the liquid is 0
    // and the barrel hidden. kPushAndBack, at 2.5 s, covers all of it.
    harness.runFor(1.35f);
    EXPECT_FLOAT_EQ(screen->syringe().liquid()->getScaleY(), 1);
    EXPECT_EQ(screen->injectionCount(), 0);
    harness.runFor(0.25f);
    EXPECT_EQ(screen->injectionCount(), 1);
    EXPECT_FLOAT_EQ(screen->dust()[kFirstSpot]->getScale(), 0);
    // One injection of two leaves the tool open: tag -1 and opacity 255. The second turns these
    // into 1 and 150.
    EXPECT_EQ(screen->toolDone(Screen5::Syringe)->getTag(), -1);
    EXPECT_EQ(screen->thumb(Screen5::Syringe)->getOpacity(), 255);

    harness.runFor(0.6f);
    EXPECT_FLOAT_EQ(screen->syringe().liquid()->getScaleY(), 0);
    EXPECT_FALSE(screen->syringe().barrel()->isVisible());

    injectInto(kSecondSpot);
    EXPECT_EQ(screen->injectionCount(), 2);
    EXPECT_EQ(screen->toolDone(Screen5::Syringe)->getTag(), 1);
    EXPECT_EQ(screen->thumb(Screen5::Syringe)->getOpacity(), 150);
    EXPECT_EQ(sparkles(), 2);
}

TEST_F(Screen5Test, NoToolCanBeTakenWhileTheSyringeIsOutOrPushing) {
    startScreen();
    placeOn(kFirstSpot);
    release();
    // Flying home, the syringe is still out.
    pick(Screen5::Spray);
    // No time has run since the release, so the syringe is still on its way and the pick is
    // refused.
    EXPECT_EQ(screen->getSelectedTool(), 0);
    release();
    harness.runFor(0.6f);

    pushSyringe();
    // Both the syringe itself and another tool are tried, since the push has to block either.
    for (int tool : {Screen5::Syringe, Screen5::Spray}) {
        pick(tool);
        EXPECT_EQ(screen->getSelectedTool(), 0) << tool;
        release();
    }
    harness.runFor(kPushAndBack);
    EXPECT_FALSE(screen->isInjecting());
    pick(Screen5::Spray);
    // The selected tool is stored as its index plus one, which leaves 0 to mean that no tool is in
    // hand.
    EXPECT_EQ(screen->getSelectedTool(), Screen5::Spray + 1);
}

struct WearCase {
    int tool;
    int spot;
    // Number of rubbing moves that cleans the spot, exact to the move.
    int moves;
};

class Screen5Wear : public Screen5Test, public ::testing::WithParamInterface<WearCase> {};

// Tests both sides of the limit. For the spray on spot 0, 112 moves must leave the tag other than
// 1 and the 113th must set it. That one spot also finishes the tool.
TEST_P(Screen5Wear, ASpotNeedsExactlyItsMoves) {
    const WearCase& row = GetParam();
    startScreen();
    pick(row.tool);
    rub(row.tool, row.spot, row.moves - 1);
    EXPECT_NE(screen->dust()[static_cast<size_t>(row.spot)]->getTag(), 1);
    rub(row.tool, row.spot, 1);
    EXPECT_EQ(screen->dust()[static_cast<size_t>(row.spot)]->getTag(), 1);
    EXPECT_EQ(screen->toolDone(row.tool)->getTag(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screen5, Screen5Wear,
                         ::testing::Values(WearCase{Screen5::Spray, 0, 113},
                                           WearCase{Screen5::Ice, 5, 226}));

TEST_F(Screen5Test, CreamCoversOnlyCloseToTheSpotsCentre) {
    startScreen();
    pick(Screen5::Cream);
    // The tip's box meets spot 1 here, but 22 units from its centre.
    tipTo(Screen5::Cream, spotPlace(1) + Vec2(22, 0));
    EXPECT_NE(screen->dust()[1]->getTag(), 1);
    // 22 units off fails and 18 succeeds, so the limit lies between them, and meeting boxes are
    // not enough.
    tipTo(Screen5::Cream, spotPlace(1) + Vec2(18, 0));
    EXPECT_EQ(screen->dust()[1]->getTag(), 1);
    EXPECT_EQ(screen->getExpression(), 3);
    tipTo(Screen5::Cream, spotPlace(2));
    // Spots 1 and 2 together are all the cream needs.
    EXPECT_EQ(screen->toolDone(Screen5::Cream)->getTag(), 1);
}

TEST_F(Screen5Test, ABitReleasedOnTheWayGoesBackToItsSpot) {
    startScreen();
    pick(Screen5::Tweezers);
    pluck(6);
    EXPECT_EQ(screen->heldSpot(), 6);
    EXPECT_FALSE(screen->dust()[6]->isVisible());
    release();
    // -1 means no bit is held; 0 would be a valid spot index.
    EXPECT_EQ(screen->heldSpot(), -1);
    EXPECT_TRUE(screen->dust()[6]->isVisible());
    EXPECT_NE(screen->dust()[6]->getTag(), 1);
    EXPECT_EQ(screen->plate()->getPosition(), Vec2(-200, 379.72f));
    // Lets the tweezers finish their way home, or the next pick could be refused.
    harness.runFor(1);

    // It can be plucked again and carried to the plate.
    pick(Screen5::Tweezers);
    pluck(6);
    toPlate();
    EXPECT_EQ(screen->plateCount(), 1);
    EXPECT_TRUE(screen->plateBit(6)->isVisible());
    EXPECT_EQ(screen->heldSpot(), -1);
}

TEST_F(Screen5Test, FourBitsOnThePlateFinishTheTweezers) {
    startScreen();
    pick(Screen5::Tweezers);
    for (int spot = Screen5::kFirstBit; spot < Screen5::kFirstBit + Screen5::kBits; ++spot) {
        pluck(spot);
        // One bit at a time: a second spot is not taken while one is held.
        if (spot + 1 < Screen5::kFirstBit + Screen5::kBits) {
            pluck(spot + 1);
            EXPECT_EQ(screen->heldSpot(), spot);
        }
        // The tweezers stay in hand after a bit is put down, so the loop picks them once and
        // plucks again directly.
        toPlate();
    }
    EXPECT_EQ(screen->plateCount(), Screen5::kBits);
    EXPECT_EQ(screen->toolDone(Screen5::Tweezers)->getTag(), 1);
    EXPECT_EQ(sparkles(), 1);
}

TEST_F(Screen5Test, TheSuctionIsHeardOnlyOverTheWater) {
    startScreen();
    const Vec2 water = screen->getWaterRing()->getPosition();
    pick(Screen5::Suction);
    // In the suction zone, but beyond the tip's reach of the water.
    tipTo(Screen5::Suction, Vec2(470, 466));
    EXPECT_EQ(playingCount("vakuumCleaner.mp3"), 0);
    tipTo(Screen5::Suction, water);
    EXPECT_EQ(playingCount("vakuumCleaner.mp3"), 1);
    // Moving 30 units off the water is enough to silence the suction, with the tool still in hand.
    tipTo(Screen5::Suction, water + Vec2(0, 30));
    EXPECT_EQ(playingCount("vakuumCleaner.mp3"), 0);
}

}  // namespace
