/*
 * Walks Screen_3's pliers through their two stages and checks the cream and the lighting of Next.
 * Touching the loose tooth with the dragged pliers makes them hold: the drag ends, they stay on
 * the tooth, and other touches are ignored. A separate tap on the tooth then pulls it, finishes
 * the tool and sends the pliers home. The tests share a grip helper that leaves the finger down,
 * so a release has to follow before the next touch.
 */
#include <gtest/gtest.h>

#include "dental/Screen_3.h"
#include "engine/scene/Sprite.h"
#include "game/dental/DentalFixture.h"

using engine::Vec2;
using tendwell::testing::DentalTest;
using tendwell::testing::kEmptySpot;

namespace {

/// Screen_3 with the pliers driven by touches: the grip, the ignored
/// touches while they hold, and the tap that pulls the tooth.
class Screen3Test : public DentalTest {
protected:
    // Must run first in each test, since the other helpers read the screen it starts. It also
    // keeps the pointer in its own type, for the members that only Screen_3 has.
    Screen_3* startScreen() {
        screen = start<Screen_3>();
        return screen;
    }
    // Read from the sprite at the time of the call, so it is the place to tap only while the tooth
    // is still in the mouth.
    Vec2 toothPlace() const { return spotPlace(Screen_3::kLooseTooth); }
    void grip() {
        pick(Screen_3::Pliers);
        tipTo(Screen_3::Pliers, toothPlace());
    }
    int taps() const { return static_cast<int>(effectsPlayed("tap.mp3").size()); }

    // Not owned here; null until startScreen has run.
    Screen_3* screen = nullptr;
};

TEST_F(Screen3Test, TheGripLeavesThePliersOnTheToothAfterTheRelease) {
    startScreen();
    grip();
    ASSERT_TRUE(screen->isPliersHold());
    // The finger is still down, yet the tool no longer counts as selected, which is why later
    // moves cannot drag it away.
    EXPECT_EQ(screen->getSelectedTool(), 0);
    engine::Sprite* pliers = screen->dragSprite(Screen_3::Pliers);
    EXPECT_EQ(pliers->getPosition(), Screen_3::toothGrip().place);
    EXPECT_FLOAT_EQ(pliers->getRotation(), 180);
    EXPECT_TRUE(screen->getHandHint()->isVisible());
    EXPECT_EQ(screen->getHandHint()->getPosition(), Screen_3::toothGrip().pointer);
    EXPECT_FLOAT_EQ(screen->getHintBubble()->getScaleY(), 0);
    EXPECT_EQ(screen->getExpression(), 1);

    // The rest of the touch and its release leave the pliers where they are.
    tipTo(Screen_3::Pliers, Vec2(500, 700));
    release();
    harness.runFor(1);
    EXPECT_TRUE(screen->isPliersHold());
    EXPECT_EQ(pliers->getPosition(), Screen_3::toothGrip().place);
    EXPECT_TRUE(pliers->isVisible());
}

// The tap sound serves as the witness: every accepted touch would add one, so an unchanged count
// shows that the tools, the empty spot, Next and the last tool were all refused.
TEST_F(Screen3Test, WhileThePliersHoldEveryTouchButTheToothIsIgnored) {
    startScreen();
    grip();
    release();
    const int tapsBefore = taps();

    for (int tool : {Screen_3::Water, Screen_3::Brush, Screen_3::Dryer}) {
        pick(tool);
        tipTo(tool, spotPlace(Screen_3::kBrushSpot));
        release();
        EXPECT_EQ(screen->getSelectedTool(), 0) << tool;
        EXPECT_TRUE(screen->thumb(tool)->isVisible()) << tool;
    }
    harness.tap(kEmptySpot);
    harness.tap(screen->getNextButton()->getPosition());
    harness.tap(screen->getLastTool()->getPosition());
    EXPECT_EQ(taps(), tapsBefore);
    EXPECT_TRUE(screen->isPliersHold());
    // The brush was moved over its own spot in the loop; full opacity shows that no wear reached
    // it.
    EXPECT_EQ(screen->dust()[Screen_3::kBrushSpot]->getOpacity(), 255);
}

TEST_F(Screen3Test, TheTapOnTheToothPullsItAndFinishesThePliers) {
    startScreen();
    grip();
    release();
    // The voice is drawn at random, so the three files are summed and only the total is compared:
    // one more after the pull, whichever it was.
    const size_t voicesBefore = effectsPlayed("Man1.mp3").size() +
                                effectsPlayed("Man2.mp3").size() + effectsPlayed("Man3.mp3").size();
    harness.tap(toothPlace());

    EXPECT_FALSE(screen->isPliersHold());
    EXPECT_FALSE(screen->getHandHint()->isVisible());
    // Checked before any time runs, so the tool is finished by the tap itself and not by the
    // animations that follow.
    EXPECT_EQ(screen->toolDone(Screen_3::Pliers)->getTag(), 1);
    EXPECT_EQ(screen->thumb(Screen_3::Pliers)->getOpacity(), 150);
    EXPECT_EQ(effectsPlayed("Man1.mp3").size() + effectsPlayed("Man2.mp3").size() +
                  effectsPlayed("Man3.mp3").size(),
              voicesBefore + 1);

    // Long enough for the pliers to fly home and for the tooth to fall below the screen, to y
    // -300.
    harness.runFor(1.3f);
    engine::Sprite* pliers = screen->dragSprite(Screen_3::Pliers);
    EXPECT_FALSE(pliers->isVisible());
    EXPECT_EQ(pliers->getPosition(), screen->thumb(Screen_3::Pliers)->getPosition());
    EXPECT_FLOAT_EQ(pliers->getRotation(), 0);
    EXPECT_TRUE(screen->thumb(Screen_3::Pliers)->isVisible());
    engine::Sprite* tooth = screen->dust()[Screen_3::kLooseTooth];
    EXPECT_FALSE(tooth->isVisible());
    EXPECT_FLOAT_EQ(tooth->getPositionY(), -300);
    EXPECT_EQ(screen->getExpression(), 0);

    // Dimmed, the pliers cannot be taken again.
    pick(Screen_3::Pliers);
    EXPECT_EQ(screen->getSelectedTool(), 0);
}

TEST_F(Screen3Test, CreamCoversASpotOnFirstContactAndTheSecondFinishesTheTool) {
    startScreen();
    pick(Screen_3::Cream);
    tipTo(Screen_3::Cream, spotPlace(1));
    EXPECT_EQ(screen->dust()[1]->getTag(), 1);
    EXPECT_FALSE(screen->dust()[1]->isVisible());
    EXPECT_TRUE(screen->cream(1)->isVisible());
    // One of the two spots is covered, so the tool is not finished and its mark still holds -1.
    EXPECT_EQ(screen->toolDone(Screen_3::Cream)->getTag(), -1);

    // One unit further is still on the covered spot; the sound count staying at 1 shows that a
    // spot takes cream only once.
    tipTo(Screen_3::Cream, spotPlace(1) + Vec2(1, 0));
    EXPECT_EQ(effectsPlayed("sc3_kremica.mp3").size(), 1u);

    tipTo(Screen_3::Cream, spotPlace(2));
    EXPECT_EQ(screen->toolDone(Screen_3::Cream)->getTag(), 1);
    // Finishing the last spot does not end the drag; the cream stays in hand until it is released.
    EXPECT_EQ(screen->getSelectedTool(), Screen_3::Cream + 1);
    EXPECT_EQ(effectsPlayed("sc3_kremica.mp3").size(), 2u);

    // The cream stays a while, then fades away.
    harness.runFor(7.1f);
    EXPECT_EQ(screen->cream(2)->getOpacity(), 0);
}

// With the other four tools finished, the grip alone must not complete the screen. Next stays at
// 150 through the hold and lights up to 255 only on the tap that pulls the tooth.
TEST_F(Screen3Test, PullingTheToothLastLightsNext) {
    startScreen();
    for (int tool : {Screen_3::Brush, Screen_3::Cream, Screen_3::Foam, Screen_3::Dryer})
        clean(tool);
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    grip();
    release();
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 150);
    harness.tap(toothPlace());
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
}

}  // namespace
