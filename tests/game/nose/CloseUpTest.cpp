#include <gtest/gtest.h>

#include "game/nose/NoseFixture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class NoseCloseUpTest : public NoseTest {
protected:
    void reachOpenCloseUp() {
        start();
        reachCloseUp();
    }
};

// A germ counts once, only while the close-up stands open, and the third
// unlocks tools 9 and 10.
TEST_F(NoseCloseUpTest, GermsCountOnceAndOnlyWhileTheCloseUpIsOpen) {
    start();
    // Before the close-up opens its germs cannot be tapped, wherever the
    // touch lands: the origin of the collapsed close-up included.
    tap(Vec2(0, 0), 0.1f);
    for (int germ = 1; germ <= 3; ++germ)
        tap(at(nose->getGermArea(germ)), 0.1f);
    EXPECT_EQ(nose->getGermCount(), 0);

    reachCloseUp();
    tap(at(nose->getGermArea(1)));
    tap(at(nose->getGermArea(1)));
    EXPECT_EQ(nose->getGermCount(), 1);
    EXPECT_EQ(nose->getGerm(1)->getTag(), Nose_View::kDoneTag);
    tap(at(nose->getGermArea(2)));
    EXPECT_EQ(nose->getThumb(9)->getOpacity(), StepTracker::kDone);
    tap(at(nose->getGermArea(3)));
    EXPECT_EQ(nose->getGermCount(), 3);
    EXPECT_EQ(nose->getThumb(9)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getThumb(10)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getThumb(11)->getOpacity(), StepTracker::kDone);
    harness.runFor(2.1f);
    EXPECT_EQ(nose->getGerm(1)->getOpacity(), 0);
}

// While the close-up opens (the cover darkening) a tap on a germ is not yet
// taken.
TEST_F(NoseCloseUpTest, GermsWaitForTheCloseUpToStandOpen) {
    start();
    stageOne();
    tapNext();
    stageTwo();
    tapNext();
    wash();
    pick(8);
    tipTo(8, at(nose->getNoseRing()));
    lift();
    harness.runFor(1.35f);
    ASSERT_TRUE(nose->getGlassPopup()->isShown());
    ASSERT_FALSE(nose->getGlassPopup()->isOpen());
    tap(at(nose->getGermArea(2)), 0.01f);
    EXPECT_EQ(nose->getGermCount(), 0);
    EXPECT_NE(nose->getGerm(2)->getTag(), Nose_View::kDoneTag);
}

// The chain 10, 11, 12: the syringe snaps onto the sore and its tap empties
// it; that unlocks the knife, which unlocks the cotton.
TEST_F(NoseCloseUpTest, ChainUnlocksToolByTool) {
    reachOpenCloseUp();
    tapGerms();
    pick(11);
    EXPECT_EQ(nose->getSelectedTool(), 0);
    lift();

    pick(10);
    tipTo(10, at(nose->getSore(10)));
    lift();
    const Sprite* syringe = nose->getPopupSyringe().getSyringe();
    EXPECT_EQ(syringe->getOpacity(), SnapSyringe::kPlaced);
    EXPECT_EQ(syringe->getPosition(), nose->getSore(10)->getPosition() + Vec2(-10, -100));
    EXPECT_FLOAT_EQ(nose->getPopupSyringe().getBar()->getPercentage(), 100);
    tap(at(syringe), 2.0f);
    EXPECT_EQ(nose->getSore(10)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(nose->getPopupSyringe().getBar()->getPercentage(), 0);
    EXPECT_EQ(nose->getThumb(10)->getOpacity(), StepTracker::kDone);
    EXPECT_EQ(nose->getThumb(11)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getThumb(12)->getOpacity(), StepTracker::kDone);

    cut();
    EXPECT_EQ(nose->getSore(11)->getScale(), 0);
    EXPECT_EQ(nose->getThumb(12)->getOpacity(), StepTracker::kAvailable);
    EXPECT_EQ(nose->getTrayCotton()->getOpacity(), StepTracker::kAvailable);
}

// The syringe's thumbnail is lifted off while the syringe waits on the sore
// and while it empties: a tap where it stood picks nothing.
TEST_F(NoseCloseUpTest, LiftedSyringeThumbnailCannotBePickedAgain) {
    reachOpenCloseUp();
    tapGerms();
    pick(10);
    tipTo(10, at(nose->getSore(10)));
    lift();
    const Sprite* syringe = nose->getPopupSyringe().getSyringe();
    const Vec2 snapped = syringe->getPosition();

    tap(thumbSpot(10), 0.1f);
    EXPECT_EQ(nose->getSelectedTool(), 0);
    EXPECT_EQ(syringe->getPosition(), snapped);
    EXPECT_EQ(syringe->getOpacity(), SnapSyringe::kPlaced);

    tap(at(syringe), 0.5f);
    tap(thumbSpot(10), 0.1f);
    EXPECT_EQ(nose->getSelectedTool(), 0);
    EXPECT_EQ(syringe->getPosition(), snapped);
    harness.runFor(1.5f);
    EXPECT_EQ(nose->getThumb(11)->getOpacity(), StepTracker::kAvailable);
}

// The knife is done only with its hot spot over the sore and within 18 of it.
TEST_F(NoseCloseUpTest, KnifeNeedsToBeCloseToTheSore) {
    reachOpenCloseUp();
    tapGerms();
    emptySyringe();
    pick(11);
    tipTo(11, at(nose->getSore(11)) + Vec2(20, 0));
    EXPECT_EQ(nose->getSelectedTool(), 11);
    EXPECT_NE(nose->getSore(11)->getScale(), 0);
    tipTo(11, at(nose->getSore(11)) + Vec2(12, 12));
    EXPECT_EQ(nose->getSelectedTool(), 0);
    EXPECT_EQ(nose->getSore(11)->getScale(), 0);
    lift();
}

// Whichever of tools 9 and 12 finishes second closes the close-up: once,
// after 1 s, with the panel back and Next lit at 15.
class NoseCloseOrderTest : public NoseCloseUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoseCloseOrderTest, SecondOfDirtAndCottonClosesTheCloseUp) {
    reachOpenCloseUp();
    tapGerms();
    const bool dirtFirst = GetParam();
    if (dirtFirst) {
        wipeDirt();
        EXPECT_EQ(nose->getStepCount(), 8);
    }
    emptySyringe();
    cut();
    dab();
    if (!dirtFirst) {
        EXPECT_EQ(nose->getStepCount(), 8);
        EXPECT_TRUE(nose->getGlassPopup()->isShown());
        wipeDirt();
    }
    EXPECT_EQ(nose->getStepCount(), Nose_View::kCloseUpDone);
    EXPECT_EQ(nose->getNextButton()->getOpacity(), StepTracker::kAvailable);
    EXPECT_FALSE(nose->getOpenedNose()->isVisible());
    EXPECT_TRUE(nose->getGlassPopup()->isShown());
    harness.runFor(1.1f);
    EXPECT_FALSE(nose->getGlassPopup()->isShown());
    EXPECT_EQ(nose->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(nose->getToolPanel()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(nose->getThumb(9)->getTag(), Nose_View::kDoneTag);
    EXPECT_EQ(nose->getThumb(12)->getTag(), Nose_View::kDoneTag);
}

INSTANTIATE_TEST_SUITE_P(Orders, NoseCloseOrderTest, ::testing::Bool());

}  // namespace
}  // namespace tendwell::testing
