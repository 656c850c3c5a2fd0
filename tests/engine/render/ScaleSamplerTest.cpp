// The sampler for upright scaled quads against the turned-quad sampler with
// its edges repeated (byte for byte, in every lane width), the pixels it
// says read a set of columns against a plain reference, and scaled pictures
// drawn through it: with and without the rows' coverage, and against the
// compositor's own filter. Its blend straight onto a target against its
// samples put there by overSpan.

#include "engine/render/raster/ScaleSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/render/raster/AffineSampler.h"
#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

// Keeps both samplers to lanes of the given width (0: the baseline's)
// while in scope.
class LaneChoice {
public:
    explicit LaneChoice(int bits)
        : _scale(ScaleSampler::allowWideLanes(bits > 0)),
          _scaleWidest(ScaleSampler::allowWidestLanes(bits == 512)),
          _affine(AffineSampler::allowWideLanes(bits > 0)),
          _affineWidest(AffineSampler::allowWidestLanes(bits == 512)) {}
    ~LaneChoice() {
        ScaleSampler::allowWideLanes(_scale);
        ScaleSampler::allowWidestLanes(_scaleWidest);
        AffineSampler::allowWideLanes(_affine);
        AffineSampler::allowWidestLanes(_affineWidest);
    }

private:
    bool _scale;
    bool _scaleWidest;
    bool _affine;
    bool _affineWidest;
};

// The baseline, 256-bit lanes, and 512-bit lanes where there are any.
constexpr int kLaneWidths[] = {0, 256, 512};

// A scale of 0.25 to 3 on each axis, either way round, and a shift that may
// put the region well beside the target's first columns and rows.
AffineTransform randomScaleMap(std::mt19937& random) {
    std::uniform_real_distribution<float> scale(0.25f, 3.0f), shift(-20, 20);
    const float sx = random() % 2 ? scale(random) : -scale(random);
    const float sy = random() % 2 ? scale(random) : -scale(random);
    return {1 / sx, 0, 0, 1 / sy, shift(random), shift(random)};
}

TEST(ScaleSamplerTest, GivesTheTurnedSamplersBytesWithEdgesRepeated) {
    std::mt19937 random(31);
    for (const int bits : kLaneWidths) {
        const LaneChoice lanes(bits);
        for (int trial = 0; trial < 300; ++trial) {
            const int width = 1 + static_cast<int>(random() % 60);
            const int height = 1 + static_cast<int>(random() % 40);
            // Rows padded apart, and read bottom-up every other time, as a
            // flipped region is.
            const int stride = (width + static_cast<int>(random() % 5)) * 4;
            std::vector<uint8_t> texels(static_cast<size_t>(stride) * height);
            for (uint8_t& byte : texels)
                byte = static_cast<uint8_t>(random());
            const bool bottomUp = trial % 2 == 1;
            const uint8_t* first =
                bottomUp ? texels.data() + static_cast<size_t>(height - 1) * stride : texels.data();
            const int rowStep = bottomUp ? -stride : stride;
            const AffineTransform map = randomScaleMap(random);
            const int x0 = static_cast<int>(random() % 40) - 20;
            const int count = 1 + static_cast<int>(random() % 150);

            const AffineSampler reference(first, width, height, rowStep, map, true,
                                          AffineSampler::Outside::EdgeRepeated);
            // Rows beyond the ones it is told of work out their texels apart.
            ScaleSampler sampler(first, width, height, rowStep, map, x0, -10, count, 60);
            std::vector<uint8_t> expected(static_cast<size_t>(count) * 4),
                sampled(static_cast<size_t>(count) * 4);
            for (int row = -30; row < 90; row += 1 + static_cast<int>(random() % 3)) {
                reference.sampleRow(row, x0, count, expected.data());
                // The whole row, or a random part of it.
                int from = 0, to = count;
                if (random() % 2) {
                    from = static_cast<int>(random() % count);
                    to = from + 1 + static_cast<int>(random() % (count - from));
                }
                sampler.sampleRow(row, from, to, sampled.data());
                ASSERT_TRUE(std::equal(sampled.begin(), sampled.begin() + (to - from) * 4,
                                       expected.begin() + from * 4))
                    << bits << "-bit lanes, trial " << trial << " row " << row << " pixels " << from
                    << "-" << to << " map " << map.a << ", " << map.d << ", " << map.tx << ", "
                    << map.ty;
            }
        }
    }
}

TEST(ScaleSamplerTest, RowsThatShareTexelsAndWeightKeepTheirOwnRange) {
    // Enlarged 600 times, neighbouring rows read the same texel rows at the
    // same weight, so the vertical pass may be reused; a row asking for more
    // columns than the one before must still get all of them right.
    std::mt19937 random(5);
    const int width = 9, height = 3;
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    for (uint8_t& byte : texels)
        byte = static_cast<uint8_t>(random());
    const AffineTransform map{0.7f, 0, 0, 1.0f / 600, -1.3f, 0.9f};
    const AffineSampler reference(texels.data(), width, height, width * 4, map, true,
                                  AffineSampler::Outside::EdgeRepeated);
    ScaleSampler sampler(texels.data(), width, height, width * 4, map, 0, 0, 16, 40);
    std::vector<uint8_t> expected(16 * 4), sampled(16 * 4);
    const int ranges[][2] = {{5, 7}, {0, 16}, {3, 4}, {0, 1}, {15, 16}, {2, 12}};
    for (int row = 0; row < 40; ++row) {
        const auto& range = ranges[row % 6];
        reference.sampleRow(row, 0, 16, expected.data());
        sampler.sampleRow(row, range[0], range[1], sampled.data());
        ASSERT_TRUE(std::equal(sampled.begin(), sampled.begin() + (range[1] - range[0]) * 4,
                               expected.begin() + range[0] * 4))
            << "row " << row << " pixels " << range[0] << "-" << range[1];
    }
}

TEST(ScaleSamplerTest, PixelsReadingColumnsAreThoseWhoseTexelsMeetThem) {
    std::mt19937 random(77);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + static_cast<int>(random() % 50);
        const AffineTransform map = randomScaleMap(random);
        const int x0 = static_cast<int>(random() % 40) - 20;
        const int count = 1 + static_cast<int>(random() % 120);
        const std::vector<uint8_t> texels(static_cast<size_t>(width) * 4);
        const ScaleSampler sampler(texels.data(), width, 1, width * 4, map, x0, 0, count, 1);
        const int begin = static_cast<int>(random() % width);
        const int end = begin + 1 + static_cast<int>(random() % (width - begin));
        int first = 0, last = 0;
        sampler.pixelsReading(begin, end, first, last);
        for (int k = 0; k < count; ++k) {
            // Pixel k lerps the texels left and right of its sample point,
            // clamped to the region; points within rounding of a texel
            // centre may go either way.
            const double u = map.a * (x0 + k + 0.5) + map.tx - 0.5;
            if (std::fabs(u - std::round(u)) < 1e-3)
                continue;
            const int left = static_cast<int>(std::floor(u));
            const int lo = std::clamp(left, 0, width - 1), hi = std::clamp(left + 1, 0, width - 1);
            const bool reads = hi >= begin && lo < end;
            ASSERT_EQ(k >= first && k < last, reads)
                << "trial " << trial << " pixel " << k << " of " << first << "-" << last
                << " columns " << begin << "-" << end;
        }
    }
}

// A picture's row coverage is worked out on its second draw in a generation:
// the first draw samples every pixel, the second only those reading live
// texels, and the two must leave the same bytes on the same target.
TEST(ScaleSamplerTest, ScaledPicturesLeaveTheSameBytesWithAndWithoutCoverage) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> scale(0.25f, 3.0f), place(-15, 60);
    for (int trial = 0; trial < 80; ++trial) {
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 30);
        RefPtr<Texture2D> picture(
            Texture2D::createWithPixels(width, height, testing::rowsOfRuns(random, width, height)));
        const float sx = random() % 4 ? scale(random) : -scale(random);
        const float sy = scale(random);
        QuadCommand quad = testing::quadOf(
            picture.get(), AffineTransform{sx, 0, 0, sy, place(random), place(random)});
        quad.flippedY = trial % 2 == 1;
        quad.color.a = trial % 3 == 0 ? 150 : 255;
        const testing::CoverageDraws draws =
            testing::drawWithoutAndWithCoverage(*picture, quad, random);
        ASSERT_EQ(draws.withoutCoverage, draws.withCoverage)
            << "trial " << trial << " scaled " << sx << ", " << sy
            << (quad.flippedY ? ", flipped" : "");
    }
}

// On a clear target over and add give the same result, and add still takes
// the compositor's bilinear filter: the two filters differ only in rounding
// (the compositor keeps fewer bits of each weight), so a misplaced, flipped
// or unscaled picture shows as far larger differences.
TEST(ScaleSamplerTest, ScaledOverMatchesTheCompositorsFilterWithinRounding) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> scale(0.3f, 3.0f), place(-10, 50);
    for (int trial = 0; trial < 40; ++trial) {
        const int width = 2 + static_cast<int>(random() % 30);
        const int height = 2 + static_cast<int>(random() % 20);
        RefPtr<Texture2D> picture(
            Texture2D::createWithPixels(width, height, testing::rowsOfRuns(random, width, height)));
        const float sx = trial % 4 == 1 ? -scale(random) : scale(random);
        QuadCommand quad = testing::quadOf(
            picture.get(), AffineTransform{sx, 0, 0, scale(random), place(random), place(random)});
        quad.flippedY = trial % 2 == 1;
        quad.color.a = trial % 3 == 0 ? 150 : 255;
        RefPtr<Texture2D> over(Texture2D::create(48, 48));
        RefPtr<Texture2D> added(Texture2D::create(48, 48));
        QuadRasterizer rasterizer;
        rasterizer.draw(*over, quad, false);
        quad.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
        rasterizer.draw(*added, quad, false);
        for (size_t i = 0; i < over->byteSize(); ++i) {
            ASSERT_LE(std::abs(over->data()[i] - added->data()[i]), 3)
                << "trial " << trial << " byte " << i << " scaled " << sx
                << (quad.flippedY ? ", flipped" : "") << ", opacity " << int(quad.color.a);
        }
    }
}

// Reset onto other texels with the same map, a sampler must not take the
// rows it lerped before for the new ones.
TEST(ScaleSamplerTest, ResetForgetsTheRowsLerpedBefore) {
    std::mt19937 random(3);
    const int width = 12, height = 5, count = 30;
    const AffineTransform map{0.4f, 0, 0, 0.3f, 0.2f, 0.1f};
    ScaleSampler sampler;
    std::vector<uint8_t> sampled(count * 4), expected(count * 4);
    for (int picture = 0; picture < 3; ++picture) {
        const std::vector<uint8_t> texels =
            testing::texelRuns(random, static_cast<size_t>(width) * height);
        sampler.reset(texels.data(), width, height, width * 4, map, 0, 0, count, 8);
        ScaleSampler fresh(texels.data(), width, height, width * 4, map, 0, 0, count, 8);
        // Each picture starts on the row the one before ended on.
        for (const int row : {5, 2, 5}) {
            sampler.sampleRow(row, 0, count, sampled.data());
            fresh.sampleRow(row, 0, count, expected.data());
            ASSERT_EQ(sampled, expected) << "picture " << picture << " row " << row;
        }
    }
}

// One sampler reset from quad to quad blends rows over random targets: the
// bytes must be those a freshly built one's samples leave through overSpan,
// inside the row's pixels and (untouched) around them.
TEST(ScaleSamplerTest, OverRowLeavesTheBytesOfItsSamplesThroughOverSpan) {
    std::mt19937 random(41);
    ScaleSampler reused;
    for (const int bits : kLaneWidths) {
        const LaneChoice lanes(bits);
        for (int trial = 0; trial < 200; ++trial) {
            const int width = 1 + static_cast<int>(random() % 40);
            const int height = 1 + static_cast<int>(random() % 20);
            const std::vector<uint8_t> texels =
                testing::texelRuns(random, static_cast<size_t>(width) * height);
            const AffineTransform map = randomScaleMap(random);
            const int x0 = static_cast<int>(random() % 40) - 20;
            const int count = 1 + static_cast<int>(random() % 100);
            ScaleSampler fresh(texels.data(), width, height, width * 4, map, x0, 0, count, 20);
            reused.reset(texels.data(), width, height, width * 4, map, x0, 0, count, 20);
            // The row's pixels with a margin of target either side.
            constexpr int kMargin = 3;
            std::vector<uint8_t> target(static_cast<size_t>(count + 2 * kMargin) * 4);
            std::vector<uint8_t> expected(target.size()), samples(static_cast<size_t>(count) * 4);
            for (int row = -3; row < 23; ++row) {
                for (uint8_t& byte : target)
                    byte = static_cast<uint8_t>(random());
                expected = target;
                int from = 0, to = count;
                if (random() % 2) {
                    from = static_cast<int>(random() % count);
                    to = from + 1 + static_cast<int>(random() % (count - from));
                }
                fresh.sampleRow(row, from, to, samples.data());
                overSpan(expected.data() + (kMargin + from) * 4, samples.data(), to - from);
                reused.overRow(row, from, to, target.data() + (kMargin + from) * 4);
                ASSERT_EQ(target, expected)
                    << bits << "-bit lanes, trial " << trial << " row " << row << " pixels " << from
                    << "-" << to << " map " << map.a << ", " << map.d;
            }
        }
    }
}

}  // namespace
}  // namespace engine
