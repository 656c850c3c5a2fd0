// The shortcuts that must not change a byte: bilinear sampling in 256-bit
// lanes against the baseline's pairwise loop, and whole-pixel and shifted
// over that reads only each row's live columns against the plain pass over
// every texel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/raster/AffineSampler.h"
#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "engine/render/raster/ShiftSampler.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

// Rows padded past the region's width or stored bottom-up (a flipped
// quad's), and runs long enough for many blocks of lanes and a last one
// that overlaps the block before, in 256-bit lanes and in 512-bit ones.
TEST(WidePathsTest, WideLanesSampleTheSameBytesAsTheBaseline) {
    std::mt19937 random(21);
    std::uniform_real_distribution<float> angle(0, 6.2832f), scale(0.25f, 3.0f), shift(-30, 30);
    for (int trial = 0; trial < 400; ++trial) {
        const int width = 1 + static_cast<int>(random() % 70);
        const int height = 1 + static_cast<int>(random() % 50);
        const int stride = (width + static_cast<int>(random() % 3)) * 4;
        std::vector<uint8_t> texels(static_cast<size_t>(stride) * height);
        for (uint8_t& byte : texels)
            byte = static_cast<uint8_t>(random());
        const bool bottomUp = trial % 3 == 0;
        const uint8_t* firstRow =
            bottomUp ? texels.data() + static_cast<size_t>(height - 1) * stride : texels.data();
        const float a = angle(random), s = trial % 5 == 0 ? 0.05f : scale(random);
        // Every fourth map keeps each row on one texel row (an upright part).
        const AffineTransform map{std::cos(a) / s,  trial % 4 == 1 ? 0 : std::sin(a) / s,
                                  -std::sin(a) / s, std::cos(a) / s,
                                  shift(random),    shift(random)};
        const auto outside =
            trial % 2 ? AffineSampler::Outside::Transparent : AffineSampler::Outside::EdgeRepeated;
        const AffineSampler sampler(firstRow, width, height, bottomUp ? -stride : stride, map, true,
                                    outside);
        const int count = 1 + static_cast<int>(random() % 200);
        std::vector<uint8_t> widest(static_cast<size_t>(count) * 4),
            wide(static_cast<size_t>(count) * 4), narrow(static_cast<size_t>(count) * 4);
        for (int row = -8; row < 60; row += 3) {
            const bool before = AffineSampler::allowWideLanes(true);
            const bool widestBefore = AffineSampler::allowWidestLanes(true);
            sampler.sampleRow(row, -10, count, widest.data());
            AffineSampler::allowWidestLanes(false);
            sampler.sampleRow(row, -10, count, wide.data());
            AffineSampler::allowWideLanes(false);
            sampler.sampleRow(row, -10, count, narrow.data());
            AffineSampler::allowWideLanes(before);
            AffineSampler::allowWidestLanes(widestBefore);
            ASSERT_EQ(wide, narrow) << "trial " << trial << ", row " << row;
            ASSERT_EQ(widest, narrow) << "trial " << trial << ", row " << row << ", 512 bits";
        }
    }
}

// Tints and opacities scale pixels eight at a time where the lanes allow,
// then the rest one pair at a time: every length and offset against the
// pairwise loop alone, and against the rounded product itself.
TEST(WidePathsTest, WideMultiplicationGivesTheBaselinesBytes) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial) {
        const size_t count = random() % 40;
        std::vector<uint8_t> pixels(count * 4 + 4);
        for (uint8_t& byte : pixels)
            byte = static_cast<uint8_t>(random());
        const uint8_t factors[4] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                    static_cast<uint8_t>(random()), 255};
        const size_t offset = trial % 2;  // unaligned starts
        std::vector<uint8_t> wide = pixels, narrow = pixels;
        const bool before = wideLanesOf<PixelMultiplication>().allow(true);
        multiplyPixels(wide.data() + offset * 4, count, factors);
        wideLanesOf<PixelMultiplication>().allow(false);
        multiplyPixels(narrow.data() + offset * 4, count, factors);
        wideLanesOf<PixelMultiplication>().allow(before);
        ASSERT_EQ(wide, narrow) << "trial " << trial;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t pixel = i / 4;
            const bool scaled = pixel >= offset && pixel < offset + count;
            const int expected = scaled ? (pixels[i] * factors[i % 4] * 2 + 255) / 510 : pixels[i];
            ASSERT_EQ(wide[i], expected) << "trial " << trial << " byte " << i;
        }
    }
}

// A picture's row coverage is worked out on its second draw in a generation:
// the first draw takes the plain way, the second the one that skips, and the
// two must leave the same bytes on the same target (none dropped, none added).
TEST(WidePathsTest, LiveColumnsLeaveTheSameBytesAsEveryColumn) {
    std::mt19937 random(8);
    for (int trial = 0; trial < 60; ++trial) {
        const int width = 4 + static_cast<int>(random() % 60);
        const int height = 1 + static_cast<int>(random() % 30);
        RefPtr<Texture2D> picture(
            Texture2D::createWithPixels(width, height, testing::rowsOfRuns(random, width, height)));
        const float x = static_cast<float>(static_cast<int>(random() % 40) - 20);
        const float y = static_cast<float>(static_cast<int>(random() % 40) - 20);
        QuadCommand quad = testing::quadOf(picture.get(), AffineTransform::translation(x, y));
        quad.flippedY = trial % 2 == 1;
        const testing::CoverageDraws draws =
            testing::drawWithoutAndWithCoverage(*picture, quad, random);
        ASSERT_EQ(draws.withoutCoverage, draws.withCoverage)
            << "trial " << trial << (quad.flippedY ? ", flipped" : "");
    }
}

// The same for a picture placed between pixels: the filtered rows sample only
// the pixels that read live texels once the coverage is known, and blend them
// in 256-bit lanes or the baseline's.
TEST(WidePathsTest, ShiftedPicturesLeaveTheSameBytesWithAndWithoutCoverageOrWideLanes) {
    std::mt19937 random(17);
    const float fractions[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.0f};
    for (int trial = 0; trial < 120; ++trial) {
        const int width = 1 + static_cast<int>(random() % 60);
        const int height = 1 + static_cast<int>(random() % 30);
        RefPtr<Texture2D> picture(
            Texture2D::createWithPixels(width, height, testing::rowsOfRuns(random, width, height)));
        const float fx = fractions[random() % 5], fy = fractions[random() % 5];
        const float x = static_cast<float>(static_cast<int>(random() % 70) - 20) + fx;
        const float y = static_cast<float>(static_cast<int>(random() % 50) - 15) + fy;
        QuadCommand quad = testing::quadOf(picture.get(), AffineTransform::translation(x, y));
        quad.flippedY = trial % 2 == 1;
        quad.color.a = trial % 3 == 0 ? 150 : 255;
        std::mt19937 backgrounds = random;  // the same background for the baseline's draws
        const testing::CoverageDraws draws =
            testing::drawWithoutAndWithCoverage(*picture, quad, random);
        ASSERT_EQ(draws.withoutCoverage, draws.withCoverage)
            << "trial " << trial << " at " << x << ", " << y << (quad.flippedY ? ", flipped" : "");

        const bool sampler = ShiftSampler::allowWideLanes(false);
        const bool over = allowWideOverSpans(false);
        const testing::CoverageDraws baseline =
            testing::drawWithoutAndWithCoverage(*picture, quad, backgrounds);
        ShiftSampler::allowWideLanes(sampler);
        allowWideOverSpans(over);
        ASSERT_EQ(draws.withCoverage, baseline.withCoverage)
            << "trial " << trial << " at " << x << ", " << y << (quad.flippedY ? ", flipped" : "")
            << ", baseline lanes";
    }
}

TEST(WidePathsTest, CoverageHoldsEveryLiveTexelAndOnlyOpaqueOnesInItsSolidRun) {
    std::mt19937 random(3);
    const int width = 37, height = 23;
    RefPtr<Texture2D> picture(
        Texture2D::createWithPixels(width, height, testing::rowsOfRuns(random, width, height)));
    picture->rowCoverage();
    const Texture2D::RowCoverage* coverage = picture->rowCoverage();
    ASSERT_NE(coverage, nullptr);
    for (int row = 0; row < height; ++row) {
        const Texture2D::RowCoverage& c = coverage[row];
        ASSERT_LE(c.liveBegin, c.opaqueBegin);
        ASSERT_LE(c.opaqueBegin, c.opaqueEnd);
        ASSERT_LE(c.opaqueEnd, c.liveEnd);
        for (int x = 0; x < width; ++x) {
            const Color4B p = picture->pixelAt(x, row);
            if (x < c.liveBegin || x >= c.liveEnd) {
                EXPECT_EQ(p.r | p.g | p.b | p.a, 0) << x << ", " << row;
            }
            if (x >= c.opaqueBegin && x < c.opaqueEnd) {
                EXPECT_EQ(p.a, 255) << x << ", " << row;
            }
        }
    }
    // A change makes it start over.
    picture->setPixel(0, 0, Color4B{1, 2, 3, 4});
    EXPECT_EQ(picture->rowCoverage(), nullptr);
}

}  // namespace
}  // namespace engine
