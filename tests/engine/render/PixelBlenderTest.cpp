// The blend loop against the factor formula for every pair of factors, with
// and without the alpha-only mask.

#include "engine/render/raster/PixelBlender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

// Runs rows of random pixels through blendSpan and compares the bytes with results worked out
// separately in each test. Blending happens in place, so the tests that compute expected values
// keep a copy of the target from before, as the formulas need the old destination. The pairs made
// from this table are checked in floating point with a tolerance, while adding and premultiplied
// over must match exactly. The remaining tests cover a source step of 0, which repeats one pixel,
// and the alpha-only mask.
constexpr BlendFactor kFactors[] = {BlendFactor::Zero,     BlendFactor::One,
                                    BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                    BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                    BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
                                    BlendFactor::DstColor, BlendFactor::OneMinusDstColor};

// Gives the weight, from 0 to 1, that `f` puts on channel `c`. The alpha factors read byte 3
// whatever the channel, while the colour factors read the channel itself, which for c = 3 is alpha
// as well. `d` has to be the target as it was before blending.
double factor(BlendFactor f, const uint8_t* s, const uint8_t* d, int c) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 1;
        case BlendFactor::SrcColor:
            return s[c] / 255.0;
        case BlendFactor::OneMinusSrcColor:
            return 1 - s[c] / 255.0;
        case BlendFactor::SrcAlpha:
            return s[3] / 255.0;
        case BlendFactor::OneMinusSrcAlpha:
            return 1 - s[3] / 255.0;
        case BlendFactor::DstAlpha:
            return d[3] / 255.0;
        case BlendFactor::OneMinusDstAlpha:
            return 1 - d[3] / 255.0;
        case BlendFactor::DstColor:
            return d[c] / 255.0;
        case BlendFactor::OneMinusDstColor:
            return 1 - d[c] / 255.0;
    }
    return 1;
}

std::vector<uint8_t> randomPremultiplied(std::mt19937& random, int count) {
    std::vector<uint8_t> pixels(static_cast<size_t>(count) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // One pixel in four is forced to alpha 0 or 255, since a plain draw from 0 to 255 would
        // seldom reach those two ends.
        const uint8_t alpha =
            static_cast<uint8_t>(random() % 4 == 0 ? 255 * (random() % 2) : random() % 256);
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
        pixels[i + 3] = alpha;
    }
    return pixels;
}

TEST(PixelBlenderTest, EveryFactorPairFollowsTheFormula) {
    std::mt19937 random(31);
    const int count = 37;  // odd: the pairwise loops' last pixel too
    for (BlendFactor sf : kFactors) {
        for (BlendFactor df : kFactors) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << "factors " << unsigned(sf) << ", " << unsigned(df));
            const std::vector<uint8_t> source = randomPremultiplied(random, count);
            const std::vector<uint8_t> before = randomPremultiplied(random, count);
            std::vector<uint8_t> target = before;
            PixelBlender(BlendFunc{sf, df}, false)
                .blendSpan(target.data(), source.data(), 4, count);
            for (int i = 0; i < count; ++i) {
                const uint8_t* s = source.data() + i * 4;
                const uint8_t* d = before.data() + i * 4;
                for (int c = 0; c < 4; ++c) {
                    const double expected =
                        std::min(255.0, s[c] * factor(sf, s, d, c) + d[c] * factor(df, s, d, c));
                    // The expected value is left unrounded, so the tolerance accepts the bytes on
                    // either side of it: 127.5 allows 127 and 128, but not 126 or 129.
                    ASSERT_NEAR(target[i * 4 + c], expected, 1.01)
                        << "pixel " << i << " channel " << c;
                }
            }
        }
    }
}

// One and one (glowing particles) is the saturated sum, byte for byte, for
// rows of every length and for a repeated pixel.
TEST(PixelBlenderTest, AddingGivesTheSaturatedSumExactly) {
    std::mt19937 random(17);
    const PixelBlender adding(BlendFunc{BlendFactor::One, BlendFactor::One}, false);
    for (int count = 0; count <= 40; ++count) {
        for (int step : {4, 0}) {
            // A row of no pixels still gets one source pixel, so the pointer passed with step 0
            // refers to a real pixel.
            const std::vector<uint8_t> source = randomPremultiplied(random, std::max(count, 1));
            const std::vector<uint8_t> before = randomPremultiplied(random, count);
            std::vector<uint8_t> target = before;
            adding.blendSpan(target.data(), source.data(), step, count);
            for (size_t at = 0; at < target.size(); ++at) {
                // With step 0 each target pixel takes the same four source bytes, so target byte 6
                // is matched with source byte 2.
                const size_t from = step == 0 ? at % 4 : at;
                ASSERT_EQ(target[at], std::min(255, source[from] + before[at]))
                    << "count " << count << ", step " << step << ", byte " << at;
            }
        }
    }
}

// Triangles and quads blend premultiplied over through different code; both
// must give exactly d = min(255, s + round(d * (255 - sa) / 255)), also for
// sources whose colour exceeds their alpha, for rows and repeated pixels.
TEST(PixelBlenderTest, PremultipliedOverGivesTheExactRoundedBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + round % 41;
        const int step = round % 5 == 0 ? 0 : 4;
        std::vector<uint8_t> source(static_cast<size_t>(count) * 4);
        for (size_t i = 0; i < source.size(); ++i) {
            // Runs of clear and of opaque pixels as well as translucent ones.
            const int kind = (round / 3 + static_cast<int>(i / 16)) % 3;
            // The kind changes every 16 bytes, which is four pixels, and round / 3 shifts which
            // comes first. In round 0 pixels 0 to 3 are clear, 4 to 7 opaque and 8 to 11
            // translucent. Colours are drawn without regard to alpha.
            source[i] = kind == 0 ? 0 : static_cast<uint8_t>(byte(random));
            if (i % 4 == 3 && kind == 1)
                source[i] = 255;
        }
        std::vector<uint8_t> target(static_cast<size_t>(count) * 4);
        for (uint8_t& value : target)
            value = static_cast<uint8_t>(byte(random));
        const std::vector<uint8_t> before = target;
        PixelBlender(BlendFunc::ALPHA_PREMULTIPLIED, false)
            .blendSpan(target.data(), source.data(), step, count);
        for (int i = 0; i < count; ++i) {
            const uint8_t* s = source.data() + (step == 0 ? 0 : i * 4);
            for (int c = 0; c < 4; ++c) {
                // For d = 200 and source alpha 100, t = 200 * 155 + 128 = 31128 and (31128 + 121)
                // >> 8 = 122, the rounded value of 31000 / 255. A source colour of 150 then makes
                // 272, which the minimum cuts to 255.
                const uint32_t t = before[i * 4 + c] * (255u - s[3]) + 128u;
                const uint32_t expected = std::min(255u, s[c] + ((t + (t >> 8)) >> 8));
                ASSERT_EQ(target[i * 4 + c], expected)
                    << "round " << round << " pixel " << i << " channel " << c;
            }
        }
    }
}

TEST(PixelBlenderTest, RepeatedSourcePixelActsLikeARowOfIt) {
    const uint8_t colour[4] = {40, 20, 10, 100};
    std::vector<uint8_t> row(5 * 4);
    for (int i = 0; i < 5; ++i)
        std::copy(colour, colour + 4, row.begin() + i * 4);
    for (const BlendFunc& blend : {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::DISABLE,
                                   BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}}) {
        // Both targets start from the same bytes, so only the stepping can make them differ. The
        // repeated call has just four source bytes behind it, so step 0 must not move past them.
        std::vector<uint8_t> repeated(5 * 4, 200), stepped(5 * 4, 200);
        PixelBlender(blend, false).blendSpan(repeated.data(), colour, 0, 5);
        PixelBlender(blend, false).blendSpan(stepped.data(), row.data(), 4, 5);
        EXPECT_EQ(repeated, stepped);
    }
}

// Erasing multiplies the target's alpha by 1 - sa, and even under the mask the colour must shrink
// with it to stay premultiplied. With source alpha 128, a target alpha of 160 falls to about 80,
// so a colour of 150 left alone would exceed it; scaled, it becomes about 75.
TEST(PixelBlenderTest, AlphaOnlyKeepsTheColourItsAlphaAllows) {
    std::mt19937 random(5);
    const std::vector<uint8_t> source = randomPremultiplied(random, 64);
    const std::vector<uint8_t> before = randomPremultiplied(random, 64);
    std::vector<uint8_t> target = before;
    PixelBlender(BlendFunc::ERASE, true).blendSpan(target.data(), source.data(), 4, 64);
    for (int i = 0; i < 64; ++i) {
        const uint8_t* s = source.data() + i * 4;
        const uint8_t* d = before.data() + i * 4;
        const uint8_t* out = target.data() + i * 4;
        const double keep = 1 - s[3] / 255.0;
        EXPECT_NEAR(out[3], d[3] * keep, 1.01);
        for (int c = 0; c < 3; ++c) {
            EXPECT_LE(out[c], out[3]) << "still premultiplied";
            EXPECT_NEAR(out[c], d[c] * keep, 1.51) << "colour scaled with alpha";
        }
    }
}

}  // namespace
}  // namespace engine
