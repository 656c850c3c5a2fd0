// The sampler for quads shifted by a fraction of a pixel against plain
// references: bilinear with the region's edge texels repeated outwards, and
// its own lerps worked out texel by texel, in both lane widths, as samples
// and blended over a target.

#include "engine/render/raster/ShiftSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/raster/OverSpan.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

// Texels take four bytes each and rows follow one another without padding, which is why the tests
// pass width * 4 as the row length.
struct Region {
    int width;
    int height;
    std::vector<uint8_t> texels;

    // Both sizes must be at least 1, since std::clamp needs its lower bound not to exceed its
    // upper one.
    int clamped(int x, int y, int c) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return texels[(static_cast<size_t>(y) * width + x) * 4 + c];
    }
};

// Texel centres lie at halves, so half is taken off first: u = 1.25 gives x = 0.75, a quarter of
// texel 0 and three quarters of texel 1.
double referenceBilinear(const Region& r, double u, double v, int c) {
    const double x = u - 0.5, y = v - 0.5;
    // Floor, not a cast, keeps the fractions in 0 to 1 left of the region: u = 0.2 gives x = -0.3,
    // column -1 and fx = 0.7, where a cast would give column 0 and a negative weight.
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    return (r.clamped(ix, iy, c) * (1 - fx) + r.clamped(ix + 1, iy, c) * fx) * (1 - fy) +
           (r.clamped(ix, iy + 1, c) * (1 - fx) + r.clamped(ix + 1, iy + 1, c) * fx) * fy;
}

TEST(ShiftSamplerTest, MatchesTheReferenceInsideBesideAndAcrossTheRegion) {
    std::mt19937 random(2024);
    // Shifts reach as far as the largest region is wide, so some rows lie wholly beside it.
    std::uniform_real_distribution<float> shift(-9, 9);
    for (int trial = 0; trial < 400; ++trial) {
        Region region{1 + static_cast<int>(random() % 9), 1 + static_cast<int>(random() % 9), {}};
        region.texels.resize(static_cast<size_t>(region.width) * region.height * 4);
        for (size_t i = 0; i < region.texels.size(); i += 4) {
            const uint8_t alpha = static_cast<uint8_t>(random() % 256);
            for (int c = 0; c < 3; ++c) {
                // Colour stays at or below alpha, as premultiplied texels need. The sum alpha + 1
                // is an int, so 255 does not wrap to 0, and alpha 0 leaves colour 0.
                region.texels[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
            }
            region.texels[i + 3] = alpha;
        }
        const float sx = shift(random), sy = shift(random);
        ShiftSampler sampler(region.texels.data(), region.width, region.height, region.width * 4,
                             sx, sy);
        const int x0 = static_cast<int>(random() % 7) - 3;
        const int count = 1 + static_cast<int>(random() % 20);
        std::vector<uint8_t> row(static_cast<size_t>(count) * 4);
        for (int y = -12; y < 12; ++y) {
            sampler.sampleRow(y, x0, count, row.data());
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < 4; ++c) {
                    // The pixel's centre plus the shift is the point to read in the region.
                    const double expected =
                        referenceBilinear(region, x0 + i + 0.5 + sx, y + 0.5 + sy, c);
                    // The reference keeps exact fractions while the sampler works in 256ths. Half
                    // a 256th of weight alone can move a step from 0 to 255 by about 0.5, and
                    // rounding each lerp adds to that.
                    ASSERT_NEAR(row[i * 4 + c], expected, 1.6)
                        << "trial " << trial << " pixel " << x0 + i << ", " << y;
                }
            }
        }
    }
}

// A region and a shift whose weights (in 256ths) are picked: 0 and 128,
// which have shortcuts, or any other, including the whole next texel.
struct ShiftCase {
    Region region;
    // Whole texels, the floor of the shift even when negative: offset -4 with weight 64 is a shift
    // of -3.75.
    int offsetX, offsetY;
    int weightX, weightY;

    float shiftX() const { return static_cast<float>(offsetX) + fraction(weightX); }
    float shiftY() const { return static_cast<float>(offsetY) + fraction(weightY); }
    // A fraction just short of a whole texel rounds to all of the next one.
    static float fraction(int weight) { return weight == 256 ? 0.999f : weight / 256.0f; }

    // The lerp a * 256 + (b - a) * w, rounded, down the columns of the two
    // rows first, then across: what every path of the sampler must give.
    int sample(int x, int y, int c) const {
        // Adding 128 rounds halves up: 10 and 13 at weight 128 give (2560 + 384 + 128) >> 8 = 12.
        // Weight 256 gives exactly b.
        auto lerp = [](int a, int b, int w) { return (a * 256 + (b - a) * w + 128) >> 8; };
        const int column = x + offsetX, row = y + offsetY;
        // The order shows in the bytes because each lerp rounds. With upper texels 1, 1, lower
        // texels 0, 2 and both weights 128, down first gives 1 and 2, then 2; across first gives 1
        // and 1, then 1.
        const int left =
            lerp(region.clamped(column, row, c), region.clamped(column, row + 1, c), weightY);
        const int right = lerp(region.clamped(column + 1, row, c),
                               region.clamped(column + 1, row + 1, c), weightY);
        return lerp(left, right, weightX);
    }
};

ShiftCase randomCase(std::mt19937& random) {
    auto weight = [&]() {
        switch (random() % 4) {
            case 0:
                return 0;
            case 1:
                return 128;
            case 2:
                return random() % 2 ? 255 : 256;
            default:
                // The cast makes this return an int like the other cases, which the lambda's
                // deduced return type requires.
                return 1 + static_cast<int>(random() % 254);  // 1 to 254
        }
    };
    // Braced initialisers run from left to right, so a seed gives the same draws in the same order
    // on each run.
    ShiftCase shift{{1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 6), {}},
                    static_cast<int>(random() % 9) - 4,
                    static_cast<int>(random() % 5) - 2,
                    weight(),
                    weight()};
    // Filled last because the texel count depends on the sizes just drawn.
    shift.region.texels =
        testing::texelRuns(random, static_cast<size_t>(shift.region.width) * shift.region.height);
    return shift;
}

// Restores both lane settings however a test ends.
// Rows in 512-bit lanes, 256-bit ones or the baseline's (0), for one test's scope.
class LaneWidth {
public:
    // 512 turns on all three settings, 256 all but the widest lanes, and 0 none. What each setter
    // returns is kept for the destructor to put back.
    explicit LaneWidth(int bits)
        : _sampler(ShiftSampler::allowWideLanes(bits > 0)),
          _widest(ShiftSampler::allowWidestLanes(bits == 512)),
          _over(allowWideOverSpans(bits > 0)) {}
    // A failed ASSERT returns from the test, and this still runs on the way out.
    ~LaneWidth() {
        ShiftSampler::allowWideLanes(_sampler);
        ShiftSampler::allowWidestLanes(_widest);
        allowWideOverSpans(_over);
    }

private:
    bool _sampler;
    bool _widest;
    bool _over;
};

TEST(ShiftSamplerTest, SamplesAreTheExactLerpsAtEveryWeightInEveryLaneWidth) {
    std::mt19937 random(31);
    for (int trial = 0; trial < 300; ++trial) {
        const ShiftCase shift = randomCase(random);
        const Region& region = shift.region;
        const ShiftSampler sampler(region.texels.data(), region.width, region.height,
                                   region.width * 4, shift.shiftX(), shift.shiftY());
        // Rows that start beside the region, inside it or end past it.
        const int x0 = static_cast<int>(random() % 12) - 6;
        // Up to 60 pixels covers whole lanes and leftovers: a 512-bit lane holds 16 pixels of four
        // bytes, so 60 is three lanes and 12 more.
        const int count = 1 + static_cast<int>(random() % 60);
        std::vector<uint8_t> expected(static_cast<size_t>(count) * 4), row(expected.size());
        // Three rows beyond either end outreach the vertical offsets of -2 to 2: at offset 2, row
        // -3 still reads texel rows -1 and 0, both clamped to the top one.
        for (int y = -3; y < region.height + 3; ++y) {
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < 4; ++c)
                    expected[static_cast<size_t>(i) * 4 + c] =
                        static_cast<uint8_t>(shift.sample(x0 + i, y, c));
            }
            for (const int bits : {512, 256, 0}) {
                const LaneWidth lanes(bits);
                sampler.sampleRow(y, x0, count, row.data());
                ASSERT_EQ(row, expected)
                    << "trial " << trial << ", weights " << shift.weightX << ", " << shift.weightY
                    << ", row " << y << ", from " << x0 << ", lanes " << bits;
            }
        }
    }
}

TEST(ShiftSamplerTest, OverRowBlendsTheExactSamplesInEveryLaneWidth) {
    std::mt19937 random(43);
    for (int trial = 0; trial < 300; ++trial) {
        const ShiftCase shift = randomCase(random);
        const Region& region = shift.region;
        const ShiftSampler sampler(region.texels.data(), region.width, region.height,
                                   region.width * 4, shift.shiftX(), shift.shiftY());
        const int x0 = static_cast<int>(random() % 12) - 6;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int y = -2; y < region.height + 2; ++y) {
            std::vector<uint8_t> target = testing::texelRuns(random, static_cast<size_t>(count));
            // Starts as the target because overPixel blends into the bytes it is given.
            std::vector<uint8_t> expected = target;
            for (int i = 0; i < count; ++i) {
                uint8_t sample[4];
                for (int c = 0; c < 4; ++c)
                    sample[c] = static_cast<uint8_t>(shift.sample(x0 + i, y, c));
                overPixel(sample, expected.data() + static_cast<size_t>(i) * 4);
            }
            for (const int bits : {512, 256, 0}) {
                // Switches the blending spans along with the sampler, so both halves of overRow
                // are held to the same bytes.
                const LaneWidth lanes(bits);
                // A fresh copy for each width, as overRow draws in place and a second pass would
                // blend over the first.
                std::vector<uint8_t> drawn = target;
                sampler.overRow(y, x0, count, drawn.data());
                ASSERT_EQ(drawn, expected)
                    << "trial " << trial << ", weights " << shift.weightX << ", " << shift.weightY
                    << ", row " << y << ", from " << x0 << ", lanes " << bits;
            }
        }
    }
}

}  // namespace
}  // namespace engine
