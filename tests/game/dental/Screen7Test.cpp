/*
 * Checks the oxygen mask and the tooth polisher of Screen7, and how the last finished tool lights
 * the next button. The mask starts its work on reaching the mouth, before the finger lifts, and
 * refuses touches until its timed fades are over. The polisher tags the teeth it touches and fades
 * a stain by one step for each newly polished tooth. Tests of the mask sample the clock just
 * before and after its end, while tests of the polisher choose teeth far enough apart to be
 * counted singly.
 */
#include <gtest/gtest.h>

#include "dental/Screen7.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/dental/DentalFixture.h"

using engine::Vec2;
using tendwell::testing::DentalTest;

namespace {

/// The mask's work: three fades of 0.5 s with 0.2 s before each.
constexpr float kOxygenSeconds = 2.1f;

/// Screen7 with the oxygen mask put on the mouth and the polisher run over
/// the teeth.
class Screen7Test : public DentalTest {
protected:
    Screen7* startScreen() {
        screen = start<Screen7>();
        return screen;
    }
    // Leaves the finger down. The tests release it themselves, because the mask is already at work
    // by then.
    void putMaskOn() {
        pick(Screen7::Oxygen);
        tipTo(Screen7::Oxygen, screen->dustRing(Screen7::kOxygenSpot)->getPosition());
    }
    // Expects the polisher to be in hand already.
    void polish(engine::Sprite* tooth) { tipTo(Screen7::Polisher, tooth->getPosition()); }
    void polishAll() {
        pick(Screen7::Polisher);
        // Teeth are numbered from 1 in both rows.
        for (int number = 1; number <= Screen7::kTeethPerRow; ++number) {
            polish(screen->lowerTooth(number));
            polish(screen->upperTooth(number));
        }
        release();
        harness.runFor(1);
    }

    Screen7* screen = nullptr;
};

TEST_F(Screen7Test, TheOxygenPhaseRefusesTouchesForItsLength) {
    startScreen();
    putMaskOn();
    ASSERT_TRUE(screen->isOxygenAtWork());
    EXPECT_EQ(screen->getSelectedTool(), 0);
    EXPECT_EQ(screen->dragSprite(Screen7::Oxygen)->getPosition(), Vec2(384, 362));
    EXPECT_EQ(playingCount("OxygenMask.mp3"), 1);
    release();

    // A try at 0.1 s, 1 s and 2 s into the work: each is refused.
    float elapsed = 0;
    for (float at : {0.1f, 1.0f, 2.0f}) {
        harness.runFor(at - elapsed);
        pick(Screen7::Foam);
        EXPECT_EQ(screen->getSelectedTool(), 0) << at;
        EXPECT_TRUE(screen->thumb(Screen7::Foam)->isVisible()) << at;
        release();
        // The pick and the release take a frame each, so two frames are added to the time. The
        // next wait is shortened by them, and the tries stay at 0.1, 1 and 2 s from the start.
        elapsed = at + 2 * harness.kFrame;
    }
    EXPECT_TRUE(screen->isOxygenAtWork());
}

TEST_F(Screen7Test, TheMaskIsDoneAfterOneUseAndTheScreenTakesTouchesAgain) {
    startScreen();
    putMaskOn();
    release();
    // Samples at 2.0 s and then at 2.2 s, on either side of the 2.1 s of work.
    harness.runFor(kOxygenSeconds - 0.1f);
    EXPECT_TRUE(screen->isOxygenAtWork());
    harness.runFor(0.2f);
    EXPECT_FALSE(screen->isOxygenAtWork());
    EXPECT_EQ(playingCount("OxygenMask.mp3"), 0);
    engine::Sprite* spot = screen->dust()[Screen7::kOxygenSpot];
    EXPECT_EQ(spot->getTag(), 1);
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(screen->thumb(Screen7::Oxygen)->getOpacity(), 150);
    EXPECT_EQ(sparkles(), 1);

    harness.runFor(1);
    EXPECT_TRUE(screen->thumb(Screen7::Oxygen)->isVisible());
    EXPECT_FALSE(screen->dragSprite(Screen7::Oxygen)->isVisible());
    // A finished tool sits in the panel at opacity 150 but can no longer be taken, while the foam
    // can.
    pick(Screen7::Oxygen);
    EXPECT_EQ(screen->getSelectedTool(), 0);
    release();
    pick(Screen7::Foam);
    EXPECT_EQ(screen->getSelectedTool(), Screen7::Foam + 1);
}

TEST_F(Screen7Test, TheMaskAsTheLastToolLightsNextWhenItsWorkEnds) {
    startScreen();
    // The other three tools come first, so that the mask's end is the one event left to light the
    // button.
    clean(Screen7::Foam);
    clean(Screen7::Brush);
    polishAll();
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    putMaskOn();
    release();
    harness.runFor(kOxygenSeconds + 0.1f);
    // No other tool is picked or released: the end of the mask's work is
    // enough.
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
}

TEST_F(Screen7Test, ThePolisherCountsEachToothOnce) {
    startScreen();
    engine::Sprite* stain = screen->dust()[Screen7::kStain];
    // Teeth whose neighbours lie beyond the tip's reach.
    pick(Screen7::Polisher);
    polish(screen->lowerTooth(4));
    // One tooth takes 12 off the stain, from 255 to 243. The next new tooth brings it to 231, and
    // going over either again changes nothing.
    EXPECT_EQ(stain->getOpacity(), 255 - 12);
    EXPECT_EQ(screen->lowerTooth(4)->getTag(), Screen7::kPolishedTag);
    polish(screen->upperTooth(5));
    polish(screen->lowerTooth(4));
    polish(screen->upperTooth(5));
    EXPECT_EQ(stain->getOpacity(), 255 - 2 * 12);
    release();
    harness.runFor(1);

    polishAll();
    // Twenty teeth at 12 each take off 240 of 255, so the steps alone would leave 15. Hiding the
    // stain belongs to the last tooth and not to the fade.
    EXPECT_FALSE(stain->isVisible());
    EXPECT_EQ(screen->thumb(Screen7::Polisher)->getOpacity(), 150);
    EXPECT_EQ(screen->toolDone(Screen7::Polisher)->getTag(), 1);
}

TEST_F(Screen7Test, NineteenTeethLeaveTheStain) {
    startScreen();
    // Upper tooth 10 is out of the tip's reach from every other tooth.
    pick(Screen7::Polisher);
    for (int number = 1; number <= Screen7::kTeethPerRow; ++number) {
        polish(screen->lowerTooth(number));
        // Leaves out the last upper tooth, so 19 of the 20 are polished and neither the stain nor
        // the tool may finish.
        if (number < Screen7::kTeethPerRow)
            polish(screen->upperTooth(number));
    }
    EXPECT_TRUE(screen->dust()[Screen7::kStain]->isVisible());
    EXPECT_NE(screen->toolDone(Screen7::Polisher)->getTag(), 1);
}

}  // namespace
