// Where a quad's texels land in the target: the y-up target against the
// top-down picture, transforms, flips and texture rectangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::countChanged;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::makeTexture;
using testing::quadOf;

// Checks which target pixels a quad's texels reach. Each test fills in a QuadCommand, queues it
// with addQuad, calls render and reads the frame back; nothing is drawn before render. The target
// counts y upwards while texture rows run top down, so the picture's first row lands at the higher
// y. GoogleTest builds a fresh fixture for each test, so the renderer, the frame and the picture's
// filter setting are not carried over.
class QuadPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.setFrameSize(10, 10); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Texture2D& frame() { return *renderer.getFrameTarget(); }

    Renderer renderer;
    // The picture:  red   green
    //               blue  white     (first row = top)
    RefPtr<Texture2D> picture = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
};

// One row of the table. Rows are aggregate-initialised by position, so the field order must match
// them; smooth comes last so that rows may leave it out and get nearest sampling.
struct Placement {
    std::string name;
    AffineTransform transform;
    bool flippedX = false;
    bool flippedY = false;
    // Number of pixels that differ from the clear colour, including those that expected does not
    // list.
    int changedPixels;
    std::vector<std::pair<std::pair<int, int>, Color4B>> expected;  ///< (x, y up) -> colour
    bool smooth = false;
};

// GoogleTest calls this to print a parameter; without it a failure would show raw bytes.
void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.name;
}

class QuadPlacementTable : public QuadPlacementTest,
                           public ::testing::WithParamInterface<Placement> {};

TEST_P(QuadPlacementTable, TexelsLandWhereTheTransformPutsThem) {
    const Placement& p = GetParam();
    // The filter is set either way, so a row does not depend on the default of a new texture.
    p.smooth ? picture->setAntiAliasTexParameters() : picture->setAliasTexParameters();
    QuadCommand quad = quadOf(picture.get(), p.transform);
    quad.flippedX = p.flippedX;
    quad.flippedY = p.flippedY;
    renderer.addQuad(quad);
    renderer.render();

    for (const auto& [pixel, colour] : p.expected) {
        EXPECT_EQ(frame().pixelAt(pixel.first, pixel.second), colour)
            << "at (" << pixel.first << ", " << pixel.second << ")";
    }
    // Catches stray pixels that the listed positions would miss, such as an extra row along an
    // edge.
    EXPECT_EQ(countChanged(frame(), kClear), p.changedPixels);
}

// Rotation by 90 degrees clockwise on screen: R(-90) maps (x, y) to (y, -x).
const AffineTransform kClockwise90{0, -1, 1, 0, 5, 5};
const float kPi = 3.14159265f;

// Expected positions follow from texel centres. Red, the top left texel, is centred at (0.5, 1.5)
// with y up. The clockwise turn maps it to (1.5, -0.5), and adding (5, 5) gives (6.5, 4.5), which
// is pixel (6, 4). The mirrored row maps x to 5 - x, so red goes to 4.5, pixel 4. In the clipped
// row only the right column and the bottom row stay inside the 10 x 10 frame, which leaves white
// alone.
INSTANTIATE_TEST_SUITE_P(
    Transforms, QuadPlacementTable,
    ::testing::Values(
        Placement{"UprightAtWholePixels",
                  AffineTransform::translation(3, 4),
                  false,
                  false,
                  4,
                  {{{3, 5}, kRed}, {{4, 5}, kGreen}, {{3, 4}, kBlue}, {{4, 4}, kWhite}}},
        // A sprite at (5, 6) anchored in its middle: the node moves it by -anchor * size.
        Placement{"AnchorOffset",
                  AffineTransform::translation(5 - 1, 6 - 1),
                  false,
                  false,
                  4,
                  {{{4, 6}, kRed}, {{5, 6}, kGreen}, {{4, 5}, kBlue}, {{5, 5}, kWhite}}},
        Placement{"RotatedClockwise90",
                  kClockwise90,
                  false,
                  false,
                  4,
                  {{{6, 4}, kRed}, {{6, 3}, kGreen}, {{5, 4}, kBlue}, {{5, 3}, kWhite}}},
        // Filtered, yet at a quarter turn pixel centres meet texel centres.
        Placement{"RotatedClockwise90Smooth",
                  kClockwise90,
                  false,
                  false,
                  4,
                  {{{6, 4}, kRed}, {{6, 3}, kGreen}, {{5, 4}, kBlue}, {{5, 3}, kWhite}},
                  true},
        // Half a turn leaves sines of about 1e-7 in the transform.
        Placement{
            "TurnedHalfCircleSmooth",
            AffineTransform{std::cos(-kPi), std::sin(-kPi), -std::sin(-kPi), std::cos(-kPi), 5, 6},
            false,
            false,
            4,
            {{{4, 4}, kRed}, {{3, 4}, kGreen}, {{4, 5}, kBlue}, {{3, 5}, kWhite}},
            true},
        Placement{"ScaledTwice",
                  AffineTransform{2, 0, 0, 2, 2, 2},
                  false,
                  false,
                  16,
                  {{{2, 5}, kRed},
                   {{3, 4}, kRed},
                   {{5, 5}, kGreen},
                   {{2, 2}, kBlue},
                   {{4, 3}, kWhite},
                   {{5, 2}, kWhite}}},
        Placement{"MirroredByNegativeScale",
                  AffineTransform{-1, 0, 0, 1, 5, 4},
                  false,
                  false,
                  4,
                  {{{3, 5}, kGreen}, {{4, 5}, kRed}, {{3, 4}, kWhite}, {{4, 4}, kBlue}}},
        Placement{"FlippedX",
                  AffineTransform::translation(3, 4),
                  true,
                  false,
                  4,
                  {{{3, 5}, kGreen}, {{4, 5}, kRed}, {{3, 4}, kWhite}, {{4, 4}, kBlue}}},
        Placement{"FlippedY",
                  AffineTransform::translation(3, 4),
                  false,
                  true,
                  4,
                  {{{3, 5}, kBlue}, {{4, 5}, kWhite}, {{3, 4}, kRed}, {{4, 4}, kGreen}}},
        Placement{"ClippedAtTheTargetEdge",
                  AffineTransform::translation(-1, 9),
                  false,
                  false,
                  1,
                  {{{0, 9}, kWhite}}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(QuadPlacementTest, TextureRectShowsOnlyItsPart) {
    // Left half red, right half blue; the quad shows the right half.
    RefPtr<Texture2D> sheet = makeTexture(4, 1, {kRed, kRed, kBlue, kBlue});
    QuadCommand quad = quadOf(sheet.get(), AffineTransform::translation(1, 1));
    quad.textureRect = Rect(2, 0, 2, 1);
    // A size equal to the rectangle's gives one pixel per texel, so the two blue texels fill
    // columns 1 and 2.
    quad.size = Size(2, 1);
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(1, 1), kBlue);
    EXPECT_EQ(frame().pixelAt(2, 1), kBlue);
    EXPECT_EQ(countChanged(frame(), kClear), 2);
}

TEST_F(QuadPlacementTest, RotatedTextureRectStandsUpright) {
    // The picture "red green" (2 x 1) stored turned clockwise: red above green.
    RefPtr<Texture2D> sheet = makeTexture(1, 2, {kRed, kGreen});
    QuadCommand quad = quadOf(sheet.get(), AffineTransform::translation(1, 1));
    // The rectangle carries the upright size, 2 x 1, although the texels it covers in the sheet
    // are 1 wide and 2 high.
    quad.textureRect = Rect(0, 0, 2, 1);
    quad.textureRectRotated = true;
    quad.size = Size(2, 1);
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(1, 1), kRed);
    EXPECT_EQ(frame().pixelAt(2, 1), kGreen);
}

TEST_F(QuadPlacementTest, OffsetMovesTheQuadInsideItsNode) {
    QuadCommand quad = quadOf(picture.get(), AffineTransform::translation(1, 1));
    // The offset adds to the translation: red starts at x = 1 + 3 = 4, and the place it would have
    // had without the offset must stay clear.
    quad.offset = Vec2(3, 0);
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(4, 2), kRed);
    EXPECT_EQ(frame().pixelAt(1, 2), kClear);
}

TEST_F(QuadPlacementTest, BilinearSamplingBlendsNeighboursAndNearestKeepsThem) {
    RefPtr<Texture2D> ramp = makeTexture(2, 1, {Color4B{0, 0, 0, 255}, kWhite});
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "bilinear" : "nearest");
        smooth ? ramp->setAntiAliasTexParameters() : ramp->setAliasTexParameters();
        // Four times as wide, the quad covers columns 1 to 8. Column x samples at (x - 0.5) / 4
        // texels, and texel centres lie at 0.5 and 1.5. Columns 1, 2, 7 and 8 fall outside that
        // span and keep the pure end colours, while columns 3 to 6 mix with weights 0.125, 0.375,
        // 0.625 and 0.875. Nearest sampling switches at 1.0, between columns 4 and 5. Both texels
        // are opaque, so the second pass covers the first.
        renderer.addQuad(quadOf(ramp.get(), AffineTransform{4, 0, 0, 1, 1, 0}));
        renderer.render();

        std::vector<int> reds;
        for (int x = 1; x < 9; ++x)
            reds.push_back(frame().pixelAt(x, 0).r);
        if (smooth) {
            EXPECT_EQ(reds.front(), 0);
            EXPECT_EQ(reds.back(), 255);
            EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end()));
            EXPECT_GT(
                std::count_if(reds.begin(), reds.end(), [](int r) { return r > 0 && r < 255; }), 2);
        } else {
            EXPECT_EQ(reds, (std::vector<int>{0, 0, 0, 0, 255, 255, 255, 255}));
        }
    }
}

TEST_F(QuadPlacementTest, HalfPixelPlacementFiltersBetweenTexels) {
    // Black and white texels half a pixel off the grid, as an odd-sized
    // sprite anchored in its middle lands: the edge texel repeats outwards.
    RefPtr<Texture2D> pair = makeTexture(2, 1, {Color4B{0, 0, 0, 255}, kWhite});
    // The quad spans x from 1.5 to 3.5. The centre of column 1 lies on its left edge and is drawn,
    // column 2 samples midway between the texels and gives 128, and the centre of column 3 lies on
    // the right edge and is left out. Neither texture sets a filter, so the test also relies on
    // new textures being smooth.
    renderer.addQuad(quadOf(pair.get(), AffineTransform::translation(1.5f, 3)));
    RefPtr<Texture2D> column = makeTexture(1, 2, {kWhite, Color4B{0, 0, 0, 255}});
    // The same case upright: the black texel is the lower one, so rows 1, 2 and 3 repeat black,
    // mid grey and clear.
    renderer.addQuad(quadOf(column.get(), AffineTransform::translation(6, 1.5f)));
    renderer.render();

    EXPECT_THAT(frame().pixelAt(1, 3), testing::ColorNear(Color4B{0, 0, 0, 255}, 0));
    EXPECT_THAT(frame().pixelAt(2, 3), testing::ColorNear(Color4B{128, 128, 128, 255}, 1));
    EXPECT_EQ(frame().pixelAt(3, 3), kClear);
    EXPECT_THAT(frame().pixelAt(6, 1), testing::ColorNear(Color4B{0, 0, 0, 255}, 0));
    EXPECT_THAT(frame().pixelAt(6, 2), testing::ColorNear(Color4B{128, 128, 128, 255}, 1));
    EXPECT_EQ(frame().pixelAt(6, 3), kClear);
}

TEST_F(QuadPlacementTest, UprightWholePixelSpriteCopiesTexelsExactlyEvenWhenSmooth) {
    // Texel centres meet pixel centres: a smooth texture must not blur.
    const Color4B half{64, 32, 16, 128};
    RefPtr<Texture2D> texture = makeTexture(2, 1, {half, kGreen});
    // The mirror maps x to 6 - x, so texel centre 0.5 lands on 5.5 and 1.5 on 4.5, both pixel
    // centres.
    renderer.addQuad(quadOf(texture.get(), AffineTransform{-1, 0, 0, 1, 6, 2}));
    renderer.render();

    EXPECT_EQ(frame().pixelAt(4, 2), kGreen);
    // Compared exactly, with no tolerance: over a clear target a premultiplied translucent texel
    // gains nothing from the background, so any difference would come from sampling or rounding.
    EXPECT_EQ(frame().pixelAt(5, 2), half);
}

}  // namespace
}  // namespace engine
