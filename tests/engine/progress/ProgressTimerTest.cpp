/*
 * Draws a progress timer into a small texture and checks which pixels it covers. The fixture wraps
 * a white 20 x 10 sprite in a timer; drawn() renders that timer with a renderer of its own and
 * turns alpha into rows of '#' and '.'. The bar cases compare those rows whole, while the radial
 * test counts covered pixels and probes a few. A test that needs exact colours calls drawn() first
 * and then reads the texture left in lastTarget.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "support/Harness.h"

namespace engine {
namespace {

constexpr int kTargetWidth = 32;
constexpr int kTargetHeight = 16;

/// A 20 x 10 timer centred in a 32 x 16 target: it covers x 6 to 26, y 3 to 13.
class ProgressTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texture2D* picture = Texture2D::create(20, 10);
        picture->fill(Color4B{255, 255, 255, 255});
        sprite = Sprite::createWithTexture(picture);
        timer = ProgressTimer::create(sprite);
        timer->setPosition(16, 8);
    }

    /// Draws the timer and returns, row by row from the top, '#' for a
    /// covered pixel and '.' for an empty one.
    std::vector<std::string> drawn() {
        RefPtr<Texture2D> target = Texture2D::create(kTargetWidth, kTargetHeight);
        Renderer renderer;
        renderer.beginTarget(target.get());
        renderer.clearTarget(Color4F{0, 0, 0, 0});
        timer->visit(renderer, AffineTransform::identity());
        renderer.endTarget();
        // Has to run after the target is closed and before the first pixel is read below.
        renderer.render();
        // Keeps the texture alive after the return, for tests that look at colours.
        lastTarget = target;
        std::vector<std::string> rows;
        for (int y = kTargetHeight - 1; y >= 0; --y) {  // target rows start at the bottom
            std::string row;
            // Alpha 128 and up counts as covered, so a pixel on a soft edge falls to the side it
            // is nearer to.
            for (int x = 0; x < kTargetWidth; ++x)
                row += target->pixelAt(x, y).a > 127 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    /// Covered pixels inside the timer's 20 x 10 box, which must hold all of them.
    int coveredInBox(const std::vector<std::string>& rows) {
        int covered = 0;
        for (int y = 0; y < kTargetHeight; ++y) {
            for (int x = 0; x < kTargetWidth; ++x) {
                if (rows[size_t(y)][size_t(x)] != '#')
                    continue;
                // Three rows are free above and three below the sprite, so y 3 to 13 holds whether
                // rows are counted from the top or the bottom.
                const bool inBox = x >= 6 && x < 26 && y >= 3 && y < 13;
                // An EXPECT, since the ASSERT macros need a function that returns void; a stray
                // pixel is reported and still counted.
                EXPECT_TRUE(inBox) << "covered outside the sprite at " << x << ", " << y;
                ++covered;
            }
        }
        return covered;
    }

    tendwell::testing::Harness harness;
    Sprite* sprite = nullptr;
    ProgressTimer* timer = nullptr;
    RefPtr<Texture2D> lastTarget;
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndCentresItsAnchor) {
    EXPECT_EQ(timer->getContentSize(), Size(20, 10));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Values are held to the range 0 to 100 when set, not refused.
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
}

struct BarCase {
    const char* label;
    // Where the shown part grows from, as a fraction of the sprite: x 0 is the left edge, y 1 the
    // top.
    Vec2 midpoint;
    // How far the percentage acts on each axis: with (1, 0) the width follows it and the height
    // stays full.
    Vec2 rate;
    float percent;
    std::vector<std::string> rows;  // the 32 x 16 target from the top
};

class BarTest : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTest, ShowsThePartGrowingFromTheMidpoint) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(GetParam().midpoint);
    timer->setBarChangeRate(GetParam().rate);
    timer->setPercentage(GetParam().percent);
    EXPECT_EQ(drawn(), GetParam().rows);
}

const std::string kEmpty(32, '.');
const std::string kFull = "......####################......";

std::vector<BarCase> barCases() {
    const std::vector<std::string> none(16, kEmpty);
    std::vector<std::string> full = none;
    std::vector<std::string> leftHalf = none;
    std::vector<std::string> middleHalf = none;
    std::vector<std::string> topHalf = none;
    for (int y = 3; y < 13; ++y) {  // rows from the top: 3 to 12 hold the sprite
        full[size_t(y)] = kFull;
        // Half of 20 columns is 10: columns 6 to 15 from the left edge, or five to either side of
        // the centre, 11 to 20.
        leftHalf[size_t(y)] = "......##########................";
        middleHalf[size_t(y)] = "...........##########...........";
        // Rows 3 to 7 are the upper five of the sprite's ten.
        if (y < 8)
            topHalf[size_t(y)] = kFull;
    }
    return {
        {"LeftAtZero", Vec2(0, 0.5f), Vec2(1, 0), 0, none},
        {"LeftAtHalf", Vec2(0, 0.5f), Vec2(1, 0), 50, leftHalf},
        {"LeftAtFull", Vec2(0, 0.5f), Vec2(1, 0), 100, full},
        {"CentreAtHalf", Vec2(0.5f, 0.5f), Vec2(1, 0), 50, middleHalf},
        {"TopAtHalf", Vec2(0.5f, 1), Vec2(0, 1), 50, topHalf},
        {"TopAtFull", Vec2(0.5f, 1), Vec2(0, 1), 100, full},
    };
}

INSTANTIATE_TEST_SUITE_P(Bars, BarTest, ::testing::ValuesIn(barCases()),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(ProgressTimerTest, BarTakesTheSpriteColourAndBothOpacities) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setPercentage(100);
    sprite->setColor(Color3B{255, 0, 0});
    sprite->setOpacity(128);
    timer->setOpacity(128);
    // Called for lastTarget; the rows it returns are not needed here.
    drawn();
    const Color4B pixel = lastTarget->pixelAt(16, 8);
    // Both opacities multiply: 255 * (128 / 255) * (128 / 255) is about 64. Were one of them left
    // out, alpha would be 128.
    EXPECT_NEAR(pixel.a, 64, 2);
    EXPECT_NEAR(pixel.r, 64, 2);  // premultiplied
    EXPECT_EQ(pixel.g, 0);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    const std::vector<std::string> quarter = drawn();
    // Quadrants of the box around its centre (16, 8): only the top right is shown.
    const int covered = coveredInBox(quarter);
    // A quarter of the 200 pixels in the box, with some room for pixels along the two straight
    // edges of the sector.
    EXPECT_NEAR(covered, 50, 6);
    EXPECT_EQ(quarter[5][20], '#');   // top right
    EXPECT_EQ(quarter[5][11], '.');   // top left
    EXPECT_EQ(quarter[10][20], '.');  // bottom right

    // Counter-clockwise, the same quarter runs from twelve to nine o'clock, so the top left shows
    // instead of the top right.
    timer->setReverseDirection(true);
    const std::vector<std::string> reversed = drawn();
    EXPECT_EQ(reversed[5][11], '#');
    EXPECT_EQ(reversed[5][20], '.');

    timer->setReverseDirection(false);
    timer->setPercentage(75);
    const std::vector<std::string> threeQuarters = drawn();
    // Three quarters of 200. Going clockwise, the quadrant still missing is the top left.
    EXPECT_NEAR(coveredInBox(threeQuarters), 150, 8);
    EXPECT_EQ(threeQuarters[5][11], '.');
    EXPECT_EQ(threeQuarters[10][11], '#');
}

}  // namespace
}  // namespace engine
