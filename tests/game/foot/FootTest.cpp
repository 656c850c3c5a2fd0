/*
 * Tests the foot clinic by touch, after direct checks of two helpers: an opacity subtraction that
 * stops at 0 and a clamp that keeps a rectangle inside the snapshot. start() builds a new scene
 * and keeps its layer in `foot`, which the other helpers read, so it has to come first. bringIn
 * then moves a later tool into reach, while thumbSpot and touchFor turn panel places and tip
 * targets into touch points.
 */
#include <gtest/gtest.h>

#include <string>

#include "clinics/ClampedOpacity.h"
#include "clinics/Foot_View.h"
#include "clinics/XRayLens.h"
#include "core/GameState.h"
#include "core/ObjectMask.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {
namespace {

using engine::Vec2;

/// A fresh foot clinic, driven by touches. A later stage's thumbnail is put
/// into the panel directly, so a test reaches its tool without playing the
/// stages before it.
class FootTest : public GameTest {
protected:
    Foot_View* start() {
        Selected_Charater = 1;
        harness.runScene(Foot_View::createScene());
        foot = harness.layer<Foot_View>();
        harness.runFor(0.1f);
        return foot;
    }
    // Thumbnails are placed in the panel's own space but touches are in world space, so the
    // position is converted through the panel.
    Vec2 thumbSpot(int tool) const {
        return foot->getToolPanel()->convertToWorldSpace(foot->getThumb(tool)->getPosition());
    }
    /// Tool `tool`'s thumbnail where its stage puts it, with the first
    /// stage's thumbnails out of the way.
    void bringIn(int tool) {
        for (int first : {1, 2, 3})
            foot->getThumb(first)->setVisible(false);
        engine::Sprite* thumb = foot->getThumb(tool);
        // Later thumbnails wait 900 to the right of their place. The shift is relative, so a
        // second call for the same tool would push it off to the left. The thumbnail's opacity is
        // left alone.
        thumb->setPositionX(thumb->getPositionX() - 900);
    }
    /// The touch point that puts tool `tool`'s tip on `target`.
    static Vec2 touchFor(int tool, Vec2 target) { return target - Foot_View::tipOffset(tool); }

    Foot_View* foot = nullptr;
};

// In eight bits 5 - 50 = -45 would wrap to 211 and a nearly clear sprite would turn almost solid.
// The result has to stop at 0, also when the amount is larger than 255.
TEST(ClampedOpacityTest, LowersWithoutWrapping) {
    struct Case {
        int opacity;
        int amount;
        int expected;
    };
    for (const Case& c :
         {Case{255, 50, 205}, Case{55, 50, 5}, Case{5, 50, 0}, Case{0, 10, 0}, Case{255, 300, 0}}) {
        EXPECT_EQ(ClampedOpacity::lowered(static_cast<uint8_t>(c.opacity), c.amount), c.expected)
            << c.opacity << " - " << c.amount;
    }
}

TEST(XRayLensTest, KeepsTheRectangleInsideTheSnapshot) {
    using engine::Rect;
    const engine::Size bounds(768, 1024);
    struct Case {
        Rect wanted;
        Rect expected;
    };
    // A rectangle that sticks out is moved, not cut: 700 + 130 is past 768, so x becomes 768 - 130
    // = 638, and at the top y becomes 1024 - 130 = 894. Its size shrinks only where it is larger
    // than the snapshot itself.
    for (const Case& c : {
             Case{{100, 200, 130, 130}, {100, 200, 130, 130}},   // inside: unchanged
             Case{{700, 200, 130, 130}, {638, 200, 130, 130}},   // past the right edge
             Case{{-40, -90, 130, 130}, {0, 0, 130, 130}},       // past the bottom left
             Case{{100, 1000, 130, 130}, {100, 894, 130, 130}},  // past the top
             Case{{10, 10, 900, 2000}, {0, 0, 768, 1024}},       // larger than the snapshot
         }) {
        EXPECT_EQ(XRayLens::clampedInto(c.wanted, bounds), c.expected)
            << c.wanted.origin.x << "," << c.wanted.origin.y;
    }
}

TEST_F(FootTest, EachSpraySpotTakesExactlyFivePuffsAndStaysClear) {
    start();
    bringIn(6);
    engine::Sprite* spot = foot->getSpots(6)[0];
    const Vec2 over = touchFor(6, spot->getPosition());
    harness.touchDown(thumbSpot(6));
    for (int puff = 1; puff <= Foot_View::kPuffsPerSpot; ++puff) {
        harness.touchMove(over + Vec2(static_cast<float>(puff % 2), 0));
        // The spot's tag is its puff count, which stops at kPuffsPerSpot.
        EXPECT_EQ(spot->getTag(), puff);
        // A puff counts only once the spray's last one has ended.
        harness.touchMove(over);
        EXPECT_EQ(spot->getTag(), puff);
        harness.runFor(0.6f);
        // The first four puffs have to leave something visible; only the fifth may clear the spot.
        if (puff < Foot_View::kPuffsPerSpot) {
            EXPECT_GT(spot->getOpacity(), 0) << "after puff " << puff;
        }
    }
    EXPECT_EQ(spot->getOpacity(), 0);
    // More puffs neither count nor bring the spot back.
    harness.touchMove(over);
    harness.runFor(0.6f);
    EXPECT_EQ(spot->getTag(), Foot_View::kPuffsPerSpot);
    EXPECT_EQ(spot->getOpacity(), 0);
    harness.touchUp(over);
}

TEST_F(FootTest, TouchEndLogsTheHairCountAndTheFirstCrackBar) {
    start();
    harness.tap(Vec2(384, 600));
    // The logged point is not the tap's own, and the text has to match down to the two decimals.
    EXPECT_TRUE(harness.logged("Tool_Thumb[0]->setPosition(Vec2(429.00,614.00));"));
}

TEST_F(FootTest, AThornDroppedOutsideTheTrayCountsAsRemoved) {
    start();
    harness.touchDown(thumbSpot(3));
    for (int thorn = 0; thorn < 3; ++thorn) {
        harness.touchMove(
            touchFor(3, foot->getSpots(3)[static_cast<size_t>(thorn)]->getPosition()));
        // The tag shows that the tool has taken hold of a thorn, before the finger is lifted.
        EXPECT_EQ(foot->getDrag(3)->getTag(), Foot_View::kTreated);
        harness.touchUp(Vec2(100, 600));
        EXPECT_EQ(foot->getThornCount(), thorn + 1);
        // Each release puts the tool back, so it is picked again for the next thorn. After the
        // third the tool is done and is not picked any more.
        if (thorn < 2)
            harness.touchDown(thumbSpot(3));
    }
    // Three thorns make one step.
    EXPECT_EQ(foot->getStepCount(), 1);
    EXPECT_EQ(foot->getThumb(3)->getOpacity(), StepTracker::kDone);
}

TEST_F(FootTest, OnlyTwoToesAreSoreAndTheIcePackIsDoneAfterThem) {
    start();
    int shown = 0;
    for (engine::Sprite* toe : foot->getSpots(2))
        shown += toe->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_NE(foot->getShownToes()[0], foot->getShownToes()[1]);
    harness.touchDown(thumbSpot(2));
    // The test asks the scene which toes are shown instead of fixing them. Toe numbers start at 1,
    // the spots' indices at 0, hence the - 1.
    for (int toe : foot->getShownToes()) {
        const Vec2 at = foot->getSpots(2)[static_cast<size_t>(toe - 1)]->getPosition();
        // The point shifts by one unit on every other event, so no move repeats the place of the
        // one before it.
        for (int move = 0; move < 226; ++move)
            harness.touchMove(at + Vec2(static_cast<float>(move % 2), 0));
    }
    // Checked before the finger lifts: finishing the second toe takes the tool out of the hand by
    // itself.
    EXPECT_EQ(foot->getSelectedTool(), 0);
    EXPECT_EQ(foot->getStepCount(), 1);
    EXPECT_EQ(foot->getThumb(2)->getOpacity(), StepTracker::kDone);
    harness.touchUp(Vec2(384, 600));
}

TEST_F(FootTest, TheMirrorShowsThePatientOnlyFromTheTopView) {
    start();
    EXPECT_FALSE(foot->getCharSkeleton()->isVisible());
    EXPECT_FALSE(foot->getMirrorMask()->isVisible());
    // Called directly, so the view changes without any treatment being played first.
    foot->setFront_Charcter();
    EXPECT_TRUE(foot->getCharSkeleton()->isVisible());
    EXPECT_TRUE(foot->getMirrorMask()->isVisible());
    EXPECT_FALSE(foot->getSole()->isVisible());
    EXPECT_TRUE(foot->getTopOfFoot()->isVisible());
}

TEST_F(FootTest, TheMagnifierShowsTheXRayFindsTheObjectsAndFinishesOnce) {
    start();
    bringIn(11);
    // bringIn changes only places and visibility, so the thumbnail is given its available look
    // here.
    foot->getThumb(11)->setOpacity(StepTracker::kAvailable);
    harness.touchDown(thumbSpot(11));
    // Near the top right corner the lens picture stays inside the snapshot.
    harness.touchMove(Vec2(740, 1000));
    engine::Sprite* picture = foot->getLens().getPicture();
    // An ASSERT, because the picture is dereferenced next; it exists only while the lens is in use
    // and is null again at the end.
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->getTextureRect().getMaxX(), 768);
    EXPECT_LE(picture->getTextureRect().getMaxY(), 1024);
    const auto& objects = foot->getHiddenObjects();
    const Vec2 found = touchFor(11, objects[0]->getPosition());
    harness.touchMove(found);
    // Bringing the lens onto one object ends the drag while the finger is still down. From here
    // the objects are tapped directly.
    EXPECT_EQ(foot->getSelectedTool(), 0);
    // 254 looks the same as 255 but serves as a mark: the background keeps it until both objects
    // are out, and a tapped object takes it too.
    EXPECT_EQ(foot->getBackground()->getOpacity(), 254);
    harness.touchUp(found);

    harness.tap(objects[0]->getPosition());
    EXPECT_EQ(objects[0]->getOpacity(), 254);
    harness.tap(objects[1]->getPosition());
    harness.runFor(1.2f);
    EXPECT_EQ(foot->getBackground()->getOpacity(), 255);
    EXPECT_EQ(foot->getThumb(12)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(foot->getThumb(11)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(foot->getLens().getPicture(), nullptr);

    // Later taps on the taken-out objects finish nothing again.
    const size_t sparkles = effectsPlayed("object_tap_sparkle.mp3").size();
    harness.tap(objects[1]->getPosition());
    harness.runFor(1.2f);
    EXPECT_EQ(effectsPlayed("object_tap_sparkle.mp3").size(), sparkles);
}

TEST_F(FootTest, ABandageIsChosenOnceEvenWhenTappedAgainWhileTheChooserCloses) {
    start();
    bringIn(8);
    // The cuts are treated from the top view, so it is shown before the bandage is dragged.
    foot->setFront_Charcter();
    engine::Sprite* bandage = foot->getCutBandages()[0];
    harness.touchDown(thumbSpot(8));
    harness.touchMove(bandage->getPosition());
    harness.touchUp(bandage->getPosition());
    EXPECT_EQ(bandage->getTag(), Foot_View::kTreated);
    // Gives the chooser time to open before a choice is tapped.
    harness.runFor(0.4f);
    harness.tap(Vec2(200, 665));
    // No time passes between the two taps, so this one meets the chooser while it is closing. The
    // first choice has to stand, with its texture and a count of 1.
    harness.tap(Vec2(383, 665));
    EXPECT_EQ(foot->getBandageCount(), 1);
    EXPECT_EQ(bandage->getTextureName(), "t17use1.png");
    EXPECT_TRUE(bandage->isVisible());
    // The count is read again after the closing has ended, because a second choice could also
    // arrive late, from the end of the animation.
    harness.runFor(0.4f);
    EXPECT_EQ(foot->getBandageCount(), 1);
}

}  // namespace
}  // namespace tendwell::testing
