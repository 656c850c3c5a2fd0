/*
 * Drives the eye clinic's two closing tests, first matching a lens to each eye and then naming the
 * number on colour plates. The lens fixture plays the whole treatment to reach its start, and the
 * colour fixture builds on it by solving both lenses and tapping Next. The test stage read along
 * the way goes from 0, with the right eye open, to 1 while the sign for a right answer shows, 2
 * for the left eye and 3 when both are found.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/eye/EyeFixture.h"
#include "support/LogCapture.h"

namespace tendwell::testing {
namespace {

using engine::Sprite;

class EyeLensTest : public EyeTest {
protected:
    /// The treatment done and the lens test started.
    void startLensTest(int patient = 1) {
        start(patient);
        treatment();
        tap(kEyeTesterSpot);
    }
    // Any lens but the right one will do: 1, or 2 when 1 is the answer.
    int wrongLens(int right) const { return right == 1 ? 2 : 1; }
    bool ringShown(int eyeIndex) const {
        return eye->getLensRings()[static_cast<size_t>(eyeIndex)]->isVisible();
    }
};

TEST_F(EyeLensTest, TheDrawIsLoggedAndEachLensIsOneToSix) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // The seed and the log capture are set up before start(), which draws both lenses and logs
        // them.
        engine::setRandomSource(std::make_unique<engine::SeededRandom>(seed));
        engine::testing::LogCapture log;
        start();
        ASSERT_GE(eye->getRightNo(), 1);
        ASSERT_LE(eye->getRightNo(), 6);
        ASSERT_GE(eye->getLeftNo(), 1);
        ASSERT_LE(eye->getLeftNo(), 6);
        seen.insert(eye->getRightNo());
        EXPECT_EQ(log.count("Right_NO " + std::to_string(eye->getRightNo()) + " Left_NO " +
                            std::to_string(eye->getLeftNo())),
                  1);
    }
    // Thirty seeds must between them give the right eye each of the six lenses; the left eye's
    // spread is not checked.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(EyeLensTest, AWrongLensOnlyShowsWrongAndTheTestGoesOn) {
    startLensTest();
    // The short wait catches the sign while it is up; the 1.3 seconds further down complete the
    // usual 1.4, after which the background is no longer busy.
    tryLens(wrongLens(eye->getRightNo()), 0, 0.1f);
    EXPECT_TRUE(eye->getChartSign()->isVisible());
    EXPECT_EQ(eye->getChartSign()->getTextureName(), "wrong.png");
    EXPECT_EQ(eye->getBackground()->getOpacity(), Eye_View::kBusy);
    harness.runFor(1.3f);
    EXPECT_EQ(eye->getTestStage(), 0);
    EXPECT_EQ(eye->getBackground()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(eye->getLensThumb(wrongLens(eye->getRightNo()))->getScaleX(), 1);
    // The ring stays hidden until the next lens is picked.
    EXPECT_FALSE(ringShown(0));
    down(lensSpot(eye->getRightNo()));
    EXPECT_TRUE(ringShown(0));
    EXPECT_FALSE(ringShown(1));
    lift();
}

TEST_F(EyeLensTest, TheLeftRingShowsOnlyAfterTheRightEyeIsFound) {
    startLensTest();
    tryLens(eye->getRightNo(), 0, 0.1f);
    EXPECT_EQ(eye->getTestStage(), 1);
    EXPECT_EQ(eye->getChartSign()->getTextureName(), "right.png");
    harness.runFor(1.3f);
    EXPECT_EQ(eye->getTestStage(), 2);
    down(lensSpot(eye->getLeftNo()));
    EXPECT_FALSE(ringShown(0));
    EXPECT_TRUE(ringShown(1));
    lift();
}

TEST_F(EyeLensTest, ALensDroppedAwayFromTheRingReturns) {
    startLensTest();
    down(lensSpot(3));
    // 25 units to the side counts as a miss, so the lens goes back and nothing is held.
    move(ringSpot(0) + Vec2(25, 0));
    lift();
    EXPECT_EQ(eye->getTestStage(), 0);
    EXPECT_EQ(eye->getLensNo(), 0);
    EXPECT_EQ(eye->getSelectedTool(), 0);
    EXPECT_FLOAT_EQ(eye->getLensThumb(3)->getScaleX(), 1);
    EXPECT_FALSE(ringShown(0));
}

TEST_F(EyeLensTest, BothLensesFoundUnlockNextAtFifty) {
    startLensTest();
    tryLens(eye->getRightNo(), 0);
    // A wrong lens for the left eye keeps the stage at 2; it neither unlocks Next nor undoes the
    // right eye.
    tryLens(wrongLens(eye->getLeftNo()), 1);
    EXPECT_EQ(eye->getTestStage(), 2);
    EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kDone);
    tryLens(eye->getLeftNo(), 1);
    EXPECT_EQ(eye->getTestStage(), 3);
    EXPECT_EQ(eye->getStepCount(), Eye_View::kLensTestOver);
    EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kAvailable);
}

// The frame is finished once both eyes have their lens: a further lens must
// not push the test past its end.
TEST_F(EyeLensTest, NoLensIsPickedOnceBothAreFound) {
    startLensTest();
    tryLens(eye->getRightNo(), 0);
    tryLens(eye->getLeftNo(), 1);
    for (int lens = 1; lens <= Eye_View::kLenses; ++lens) {
        down(lensSpot(lens));
        EXPECT_EQ(eye->getSelectedTool(), 0);
        // The lens is carried over both rings, so a pick that got through would show up in the
        // stage or the step count.
        move(ringSpot(0));
        move(ringSpot(1));
        lift();
        harness.runFor(1.3f);
    }
    EXPECT_EQ(eye->getTestStage(), 3);
    EXPECT_EQ(eye->getStepCount(), Eye_View::kLensTestOver);
}

class EyeColourTest : public EyeLensTest {
protected:
    void startColourTest() {
        startLensTest();
        tryLens(eye->getRightNo(), 0);
        tryLens(eye->getLeftNo(), 1);
        tapNext();
    }
};

TEST_F(EyeColourTest, TheRightButtonShowsThePlatesNumber) {
    startColourTest();
    EXPECT_EQ(eye->getStepCount(), Eye_View::kColourTestOn);
    for (int plate = 0; plate < 10; ++plate) {
        const int right = rightButton();
        // The index is -1 when no button is marked, so the test stops here before it is turned
        // into an unsigned subscript.
        ASSERT_GE(right, 0);
        const Sprite* button = eye->getNumberButtons()[static_cast<size_t>(right)];
        const std::string number = std::to_string(eye->getPlateNumber());
        EXPECT_EQ(button->getTextureName(), "ColorBind_number" + number + ".png");
        EXPECT_EQ(eye->getColourPlate()->getTextureName(), "colorblind" + number + ".png");
        std::set<std::string> pictures;
        for (const Sprite* each : eye->getNumberButtons())
            pictures.insert(each->getTextureName());
        // The set drops duplicates, so four entries mean four different numbers to choose from.
        EXPECT_EQ(pictures.size(), 4u);
        tapButton(right);
    }
}

TEST_F(EyeColourTest, WrongAnswersNeverMoveTheProgress) {
    startColourTest();
    const int wrong = wrongButton();
    tapButton(wrong);
    EXPECT_FLOAT_EQ(eye->getColourProgress()->getPercentage(), 0);
    EXPECT_EQ(eye->getNumberButtons()[static_cast<size_t>(wrong)]->getChildByTag(5) != nullptr,
              true);
    // An answered button takes no second answer.
    tapButton(wrong);
    // Despite the wrong tries, the first right answer gives the full 10 percent, one plate of ten.
    tapButton(rightButton());
    EXPECT_FLOAT_EQ(eye->getColourProgress()->getPercentage(), 10);
}

TEST_F(EyeColourTest, ExactlyTenRightAnswersEndTheTest) {
    startColourTest();
    for (int answers = 1; answers <= 9; ++answers) {
        // Both indexes are looked up afresh in every round, because a new plate can move the right
        // answer. After nine rounds the progress is 90 and Next is still locked.
        tapButton(wrongButton());
        tapButton(rightButton());
        EXPECT_FLOAT_EQ(eye->getColourProgress()->getPercentage(), 10.0f * answers);
        EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kDone);
    }
    tapButton(rightButton());
    EXPECT_FLOAT_EQ(eye->getColourProgress()->getPercentage(), 100);
    EXPECT_EQ(eye->getNextButton()->getOpacity(), StepTracker::kAvailable);
    // A negative y puts the buttons below the screen, out of reach of further answers.
    for (const Sprite* button : eye->getNumberButtons())
        EXPECT_FLOAT_EQ(button->getPositionY(), -300);
}

}  // namespace
}  // namespace tendwell::testing
