/*
 * Checks the pop-up layer that opens and closes by scaling between 0 and 1, moving between a
 * parked and an open place, and fading a cover. The tests run the clock for chosen times to catch
 * the pop-up before, during and after its motion, and compare its open, busy and cover states.
 * Further tests run each kind of travel and try the hit test, which works in the pop-up's own
 * space.
 */
#include "clinics/PopupLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

const Vec2 kOpenPlace(0, 0);
// Parked 1024 above the open place, so a glide is at y 512 when halfway.
const Vec2 kClosedPlace(0, 1024);
// Also the point the pop-up scales about, so the button keeps its place at any scale.
const Vec2 kButtonPlace(384, 512);

/// One closed pop-up over the cover, holding a button at its centre.
class PopupLayerTest : public CoverSceneTest {
protected:
    PopupLayerTest() {
        popup = PopupLayer::create(cover, kOpenPlace, kClosedPlace);
        scene->addChild(popup, 5);
        button = Sprite::create("Pop_close.png");
        button->setPosition(kButtonPlace);
        popup->addChild(button);
    }

    /// The choosers' motion: a short wait, then scale, move and fade together.
    static PopupLayer::Motion glide() {
        // Only the two waits are set; durations and travel keep their defaults. Opening or closing
        // this way is finished after 0.4 s.
        PopupLayer::Motion motion;
        motion.wait = 0.15f;
        motion.coverWait = 0.15f;
        return motion;
    }

    PopupLayer* popup = nullptr;
    Sprite* button = nullptr;
};

TEST_F(PopupLayerTest, StartsClosedAndParkedOverAClearCover) {
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_EQ(popup->getPosition(), kClosedPlace);
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->isOpen());
    EXPECT_TRUE(popup->isCoverClear());
    EXPECT_FALSE(popup->isBusy());
}

TEST_F(PopupLayerTest, OpensAfterItsWaitAndIsBusyUntilTheCoverIsUp) {
    popup->open(glide());
    harness.runFor(0.1f);
    // At 0.1 s the wait of 0.15 s is still running: nothing has grown, yet the pop-up already
    // counts as busy and its cover as not clear.
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FALSE(popup->isCoverClear());
    EXPECT_FALSE(popup->isOpen());

    harness.runFor(0.15f);
    // Now 0.25 s have passed, so the scale and the cover's opacity are both strictly between their
    // ends.
    EXPECT_GT(popup->getScale(), 0);
    EXPECT_LT(popup->getScale(), 1);
    EXPECT_GT(cover->getOpacity(), 0);
    EXPECT_LT(cover->getOpacity(), PopupLayer::kCoverUp);
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FALSE(popup->isOpen());

    harness.runFor(0.15f);
    EXPECT_EQ(popup->getScale(), 1);
    EXPECT_EQ(popup->getPosition(), kOpenPlace);
    EXPECT_EQ(cover->getOpacity(), PopupLayer::kCoverUp);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->isBusy());
}

TEST_F(PopupLayerTest, ClosesBackToItsParkedPlaceAndClearsTheCover) {
    popup->open(glide());
    harness.runFor(0.4f);
    popup->close(glide());
    harness.runFor(0.25f);
    // Closing takes the open state away at once, while the cover is not clear until the fade is
    // over.
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->isCoverClear());

    harness.runFor(0.15f);
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_EQ(popup->getPosition(), kClosedPlace);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_TRUE(popup->isCoverClear());
    EXPECT_FALSE(popup->isBusy());
}

TEST_F(PopupLayerTest, TheCoverStaysBusyForItsHoldAfterItsFade) {
    popup->open(glide());
    harness.runFor(0.4f);
    PopupLayer::Motion motion;
    motion.coverSeconds = 0.1f;
    // The cover counts as busy for 0.5 s although its fade takes only 0.1 s. At 0.3 s it is
    // invisible but still busy; at 0.55 s it is free, so the hold includes the fade and does not
    // start after it.
    motion.coverBusy = 0.5f;
    popup->close(motion);
    harness.runFor(0.3f);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FALSE(popup->isCoverClear());

    harness.runFor(0.25f);
    EXPECT_TRUE(popup->isCoverClear());
    EXPECT_FALSE(popup->isBusy());
}

void expectNear(Vec2 actual, Vec2 expected) {
    // Half a unit of tolerance, as a position caught in mid-motion depends on how the frame times
    // add up.
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
}

struct TravelCase {
    const char* label;
    PopupLayer::Travel travel;
    /// Where the pop-up stands halfway through opening, and halfway through
    /// closing.
    Vec2 openingAt;
    // With Jump this is the open place: the pop-up shrinks where it stands and moves to its parked
    // place only at the end.
    Vec2 closingAt;
};

void PrintTo(const TravelCase& c, std::ostream* out) {
    *out << c.label;
}

class PopupLayerTravel : public PopupLayerTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(PopupLayerTravel, ReachesItsPlaceAsItsTravelSays) {
    const TravelCase& c = GetParam();
    PopupLayer::Motion motion;
    motion.travel = c.travel;
    // Twelve steps of 1/60 s. Seven steps therefore reach the middle, one before the motion begins
    // and six for 0.1 s.
    motion.seconds = 0.2f;
    popup->open(motion);
    // Halfway: an action's first step comes one frame after it starts.
    harness.steps(7);
    expectNear(popup->getPosition(), c.openingAt);
    harness.runFor(0.2f);
    EXPECT_EQ(popup->getScale(), 1);
    // Stay only scales, so that pop-up opens at its parked place and never reaches the open one.
    const Vec2 openAt = c.travel == PopupLayer::Travel::Stay ? kClosedPlace : kOpenPlace;
    EXPECT_EQ(popup->getPosition(), openAt);

    popup->close(motion);
    harness.steps(7);
    expectNear(popup->getPosition(), c.closingAt);
    harness.runFor(0.2f);
    EXPECT_EQ(popup->getScale(), 0);
    EXPECT_EQ(popup->getPosition(), kClosedPlace);
}

INSTANTIATE_TEST_SUITE_P(
    Travels, PopupLayerTravel,
    ::testing::Values(TravelCase{"stay", PopupLayer::Travel::Stay, kClosedPlace, kClosedPlace},
                      TravelCase{"glide", PopupLayer::Travel::Glide, Vec2(0, 512), Vec2(0, 512)},
                      TravelCase{"jump", PopupLayer::Travel::Jump, kOpenPlace, kOpenPlace}),
    [](const auto& p) { return std::string(p.param.label); });

// --- the hit test ------------------------------------------------------------

TEST_F(PopupLayerTest, AClosedPopUpHitsNothingEvenWhereItsButtonWouldBe) {
    // Parked at the open place, but still collapsed.
    popup->setPosition(kOpenPlace);
    Vec2 local;
    EXPECT_FALSE(popup->pointIn(kButtonPlace, local));
    EXPECT_FALSE(popup->hits(button, kButtonPlace));
}

TEST_F(PopupLayerTest, AnOpenPopUpHitsItsButtonsInItsOwnSpace) {
    popup->open(glide());
    harness.runFor(0.4f);
    Vec2 local;
    ASSERT_TRUE(popup->pointIn(kButtonPlace + Vec2(10, -20), local));
    // Open at (0, 0) with scale 1, the pop-up's own space matches the window's, so the point comes
    // back unchanged.
    EXPECT_EQ(local, kButtonPlace + Vec2(10, -20));
    EXPECT_TRUE(popup->hits(button, kButtonPlace + Vec2(30, 30)));
    // The close button is 80 x 80.
    EXPECT_FALSE(popup->hits(button, kButtonPlace + Vec2(50, 0)));
}

TEST_F(PopupLayerTest, HalfOpenItTestsInItsScaledSpace) {
    PopupLayer::Motion motion;
    // Stay keeps the pop-up at the place set by hand below, so only the scale changes during the
    // test.
    motion.travel = PopupLayer::Travel::Stay;
    popup->setPosition(kOpenPlace);
    popup->open(motion);
    // An action's first step comes one frame after it starts.
    harness.steps(7);
    ASSERT_NEAR(popup->getScale(), 0.5f, 0.01f);
    // Scaled about the window's centre, the button keeps its place but has
    // half its size.
    EXPECT_TRUE(popup->hits(button, kButtonPlace + Vec2(15, 0)));
    // At half size the button reaches 20 from its centre instead of 40, so 15 hits and 30 misses,
    // though 30 would hit once the pop-up is fully open.
    EXPECT_FALSE(popup->hits(button, kButtonPlace + Vec2(30, 0)));
}

TEST_F(PopupLayerTest, ANodeOfAnotherParentIsNeverHit) {
    popup->open(glide());
    harness.runFor(0.4f);
    Sprite* outside = Sprite::create("Pop_close.png");
    outside->setPosition(kButtonPlace);
    // The sprite lies exactly where the touch falls but belongs to the scene, so its parent alone
    // must rule it out.
    harness.runningScene()->addChild(outside);
    EXPECT_FALSE(popup->hits(outside, kButtonPlace));
    EXPECT_FALSE(popup->hits(nullptr, kButtonPlace));
}

}  // namespace
