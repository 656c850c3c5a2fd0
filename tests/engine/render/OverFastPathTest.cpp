// The row-by-row premultiplied-over paths (copies of opaque pictures, blocks
// of clear texels skipped, samples kept a row at a time) against the
// compositor and the general blender, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

// Premultiplied pixels in runs of clear, opaque and mixed ones, so that every
// kind of four-pixel block comes up; `loose` lets colour exceed alpha.
std::vector<uint8_t> randomPixels(std::mt19937& random, size_t count, bool loose = false) {
    std::vector<uint8_t> pixels(count * 4);
    size_t i = 0;
    while (i < count) {
        const int kind = static_cast<int>(random() % 3);
        const size_t run = std::min<size_t>(count - i, 1 + random() % 9);
        for (size_t k = 0; k < run; ++k, ++i) {
            uint8_t* p = pixels.data() + i * 4;
            const uint8_t alpha = kind == 0   ? 0
                                  : kind == 1 ? 255
                                              : static_cast<uint8_t>(random() % 256);
            // The modulus is one more than the highest colour allowed: alpha 100 gives 0 to 100,
            // and alpha 0 gives just 0, so a clear pixel carries colour only when `loose` is set.
            // The sum is an int, so 255 + 1 does not wrap.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(random() % ((loose ? 255 : alpha) + 1));
            p[3] = alpha;
        }
    }
    return pixels;
}

// Blends the same random rows with overSpan, once with wide spans allowed and once without, and
// holds each result against blendSpan's bytes. Lengths run from 0 to 69, which takes in empty rows
// and rows that end partway through a block.
TEST(OverSpanTest, MatchesTheBlenderExactlyInBothLaneWidths) {
    std::mt19937 random(11);
    const PixelBlender blender(BlendFunc::ALPHA_PREMULTIPLIED, false);
    for (int trial = 0; trial < 300; ++trial) {
        const int count = static_cast<int>(random() % 70);
        const bool loose = trial % 3 == 0;
        const std::vector<uint8_t> source = randomPixels(random, count, loose);
        const std::vector<uint8_t> target = randomPixels(random, count);

        std::vector<uint8_t> blended = target;
        blender.blendSpan(blended.data(), source.data(), 4, count);
        for (bool wide : {true, false}) {
            const bool before = allowWideOverSpans(wide);
            std::vector<uint8_t> ours = target;
            overSpan(ours.data(), source.data(), count);
            // Puts the setting back before the assertion, since a failing ASSERT_EQ returns from
            // the test at once and would leave the changed setting to the tests after it.
            allowWideOverSpans(before);
            ASSERT_EQ(ours, blended) << "trial " << trial << (loose ? ", colour past alpha" : "")
                                     << (wide ? ", wide" : ", baseline");
        }
    }
}

// Alphas are raised to 255 after the colours are drawn, so an opaque picture still has varied
// colours, all within alpha. Otherwise it keeps randomPixels' runs of clear, opaque and mixed
// pixels.
RefPtr<Texture2D> noiseTexture(std::mt19937& random, int width, int height, bool opaque) {
    std::vector<uint8_t> pixels = randomPixels(random, static_cast<size_t>(width) * height);
    if (opaque) {
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
    }
    return RefPtr<Texture2D>(Texture2D::createWithPixels(width, height, std::move(pixels)));
}

// Turned by `radians` and scaled, then moved: as a sprite's transform.
AffineTransform turned(float radians, float scale, float x, float y) {
    const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
    return {c, s, -s, c, x, y};
}

struct Placement {
    const char* name;
    AffineTransform transform;
    bool flippedY;
};

// On a clear target over and add give the same bytes, and add still takes the
// compositor's way (a scratch image of the whole box, then one operator): so
// each shortcut of over is checked against the way it replaced.
TEST(OverFastPathTest, OverOnAClearTargetMatchesTheCompositorsAdd) {
    std::mt19937 random(5);
    const Placement placements[] = {
        {"whole pixels", AffineTransform::translation(7, 9), false},
        {"whole pixels, flipped", AffineTransform::translation(3, 4), true},
        {"half a pixel across", AffineTransform::translation(6.5f, 9), false},
        {"half a pixel both ways", AffineTransform::translation(6.5f, 9.5f), false},
        {"a quarter across", AffineTransform::translation(6.25f, 9), false},
        {"turned", turned(0.6f, 1, 30, 10), false},
        {"turned and grown", turned(-2.2f, 1.4f, 32, 30), true},
        {"hanging off the edge", AffineTransform::translation(-5.5f, 40), false},
    };
    for (const Placement& placement : placements) {
        for (bool smooth : {true, false}) {
            for (uint8_t opacity : {uint8_t{255}, uint8_t{140}}) {
                // Each combination gets a new picture, because setAliasTexParameters changes the
                // texture itself and would carry over into the smooth cases.
                RefPtr<Texture2D> picture = noiseTexture(random, 23, 17, false);
                if (!smooth)
                    picture->setAliasTexParameters();
                QuadCommand quad = testing::quadOf(picture.get(), placement.transform);
                quad.flippedY = placement.flippedY;
                quad.color.a = opacity;

                RefPtr<Texture2D> over(Texture2D::create(48, 48));
                RefPtr<Texture2D> added(Texture2D::create(48, 48));
                QuadRasterizer rasterizer;
                // This draw uses the blend that quadOf leaves at QuadCommand's default, so the
                // comparison relies on that default being premultiplied over. On zero bytes over
                // gives s + 0 * (255 - sa) / 255 = s, and adding gives s + 0.
                rasterizer.draw(*over, quad, false);
                quad.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
                rasterizer.draw(*added, quad, false);
                const std::vector<uint8_t> a(over->data(), over->data() + over->byteSize());
                const std::vector<uint8_t> b(added->data(), added->data() + added->byteSize());
                EXPECT_EQ(a, b) << placement.name << (smooth ? ", smooth" : ", nearest")
                                << ", opacity " << int(opacity);
            }
        }
    }
}

// Checks the whole target after an opaque picture is drawn over noise: inside its rectangle no
// noise may show through, outside it the noise must be untouched. The width of 31 leaves three
// pixels after the last full block of four.
TEST(OverFastPathTest, OpaquePictureIsCopiedOverAnything) {
    std::mt19937 random(9);
    RefPtr<Texture2D> picture = noiseTexture(random, 31, 19, true);
    ASSERT_TRUE(picture->isOpaque());
    const QuadCommand quad = testing::quadOf(picture.get(), AffineTransform::translation(4, 6));

    // Over noise, and the compositor's plain copy onto a clear target.
    RefPtr<Texture2D> drawn = noiseTexture(random, 40, 40, false);
    const std::vector<uint8_t> before(drawn->data(), drawn->data() + drawn->byteSize());
    RefPtr<Texture2D> copied(Texture2D::create(40, 40));
    QuadRasterizer rasterizer;
    rasterizer.draw(*drawn, quad, false);
    QuadCommand copy = quad;
    copy.blend = BlendFunc::DISABLE;
    rasterizer.draw(*copied, copy, false);
    for (int row = 0; row < 40; ++row) {
        for (int x = 0; x < 40; ++x) {
            // The 31 by 19 picture moved by (4, 6) covers columns 4 to 34 and rows 6 to 24; 4 + 31
            // = 35 and 6 + 19 = 25 are the first ones past it.
            const bool inside = x >= 4 && x < 35 && row >= 6 && row < 25;
            const size_t at = (static_cast<size_t>(row) * 40 + x) * 4;
            const Color4B expected =
                inside ? copied->pixelAt(x, row)
                       : Color4B{before[at], before[at + 1], before[at + 2], before[at + 3]};
            ASSERT_EQ(drawn->pixelAt(x, row), expected) << x << ", " << row;
        }
    }
}

// A faded picture on whole pixels (a background fading out) blends its texels
// scaled by the opacity, each channel rounded as c * opacity / 255, over
// whatever is there: checked pixel by pixel against those sums.
TEST(OverFastPathTest, FadedPictureOnWholePixelsBlendsItsScaledTexelsOverAnything) {
    std::mt19937 random(13);
    const Placement placements[] = {
        {"inside", AffineTransform::translation(4, 6), false},
        {"flipped", AffineTransform::translation(9, 2), true},
        {"hanging off the edge", AffineTransform::translation(-7, 30), false},
    };
    for (const Placement& placement : placements) {
        for (bool opaque : {false, true}) {
            for (uint8_t opacity : {uint8_t{1}, uint8_t{140}, uint8_t{254}}) {
                RefPtr<Texture2D> picture = noiseTexture(random, 33, 21, opaque);
                QuadCommand quad = testing::quadOf(picture.get(), placement.transform);
                quad.flippedY = placement.flippedY;
                // Where each texel lands, from a plain copy onto a clear target.
                RefPtr<Texture2D> copied(Texture2D::create(40, 40));
                // The copy is taken while the quad still has its starting colour; the opacity is
                // set further down, so `copied` holds unscaled texels. Setting it earlier could
                // fade them twice.
                QuadCommand copy = quad;
                copy.blend = BlendFunc::DISABLE;
                QuadRasterizer rasterizer;
                rasterizer.draw(*copied, copy, false);

                RefPtr<Texture2D> drawn = noiseTexture(random, 40, 40, false);
                const std::vector<uint8_t> under(drawn->data(), drawn->data() + drawn->byteSize());
                quad.color.a = opacity;
                rasterizer.draw(*drawn, quad, false);
                // Walks the whole target, not just the picture: where `copied` is zero the scaled
                // source is zero too and over keeps what was under it, so a stray write outside
                // the picture also fails.
                for (size_t at = 0; at < under.size(); at += 4) {
                    uint8_t source[4], expected[4];
                    for (int c = 0; c < 4; ++c) {
                        // Division by 255, rounded to nearest, in integers. A channel of 200 at
                        // opacity 140 gives t = 28000 + 128 = 28128, then (28128 + 109) >> 8 =
                        // 110, where 28000 / 255 is about 109.8. Alpha is scaled like the colours,
                        // so the source stays premultiplied.
                        const uint32_t t = copied->data()[at + c] * uint32_t{opacity} + 128;
                        source[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
                        expected[c] = under[at + c];
                    }
                    overPixel(source, expected);
                    ASSERT_EQ(0, std::memcmp(drawn->data() + at, expected, 4))
                        << placement.name << (opaque ? ", opaque" : ", with clear runs")
                        << ", opacity " << int(opacity) << ", pixel " << at / 4;
                }
            }
        }
    }
}

// Asks isOpaque before and after each change, so an answer remembered from earlier pixels would be
// caught. One translucent pixel among the twenty must turn it false, and filling with an opaque
// colour must turn it true again.
TEST(OverFastPathTest, OpacityFollowsChangesOfThePixels) {
    RefPtr<Texture2D> picture = testing::makeFilled(5, 4, testing::kRed);
    EXPECT_TRUE(picture->isOpaque());
    picture->setPixel(2, 3, Color4B{0, 0, 0, 128});
    EXPECT_FALSE(picture->isOpaque());
    picture->fill(testing::kBlue);
    EXPECT_TRUE(picture->isOpaque());
    EXPECT_FALSE(Texture2D::create(3, 3)->isOpaque());
}

}  // namespace
}  // namespace engine
