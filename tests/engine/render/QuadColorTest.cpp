// Colour of drawn quads: tint, opacity, each blend function, solid quads.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::ColorNear;
using testing::kClear;
using testing::kWhite;
using testing::makeFilled;
using testing::makeTexture;
using testing::quadOf;

class QuadColorTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.setFrameSize(8, 8); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Texture2D& frame() { return *renderer.getFrameTarget(); }

    /// Draws a one-texel texture at pixel (2, 2) and returns what lands there.
    Color4B drawTexel(Color4B texel, Color4B color,
                      BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED,
                      const AffineTransform& transform = AffineTransform::translation(2, 2)) {
        RefPtr<Texture2D> texture = makeTexture(1, 1, {texel});
        QuadCommand quad = quadOf(texture.get(), transform);
        quad.color = color;
        quad.blend = blend;
        renderer.addQuad(quad);
        renderer.render();
        return frame().pixelAt(2, 2);
    }

    Renderer renderer;
};

TEST_F(QuadColorTest, TintMultipliesColourAndOpacityScalesEverything) {
    const Color4B texel{200, 100, 50, 255};
    EXPECT_THAT(drawTexel(texel, Color4B{128, 255, 0, 255}),
                ColorNear(Color4B{100, 100, 0, 255}, 1));
    frame().fill(kClear);
    EXPECT_THAT(drawTexel(texel, Color4B{255, 255, 255, 128}),
                ColorNear(Color4B{100, 50, 25, 128}, 1));
    frame().fill(kClear);
    // 200 * 128/255 * 128/255 = 50.4
    EXPECT_THAT(drawTexel(texel, Color4B{128, 255, 255, 128}),
                ColorNear(Color4B{50, 50, 25, 128}, 1));
}

TEST_F(QuadColorTest, TintDoesNotChangeHowMuchOfTheBackgroundShowsThrough) {
    // A half-covering texel tinted black over white: the background keeps
    // 1 - 128/255 of its colour whatever the tint.
    frame().fill(kWhite);
    EXPECT_THAT(drawTexel(Color4B{100, 100, 100, 128}, Color4B{0, 0, 0, 255}),
                ColorNear(Color4B{127, 127, 127, 255}, 1));
}

TEST_F(QuadColorTest, TintAppliesToTurnedQuadsToo) {
    const AffineTransform turned{0, -1, 1, 0, 2, 3};  // covers pixel (2, 2)
    EXPECT_THAT(drawTexel(Color4B{200, 100, 50, 255}, Color4B{128, 255, 0, 255},
                          BlendFunc::ALPHA_PREMULTIPLIED, turned),
                ColorNear(Color4B{100, 100, 0, 255}, 1));
}

struct BlendCase {
    std::string name;
    BlendFunc blend;
    Color4B expected;
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

class BlendTable : public QuadColorTest, public ::testing::WithParamInterface<BlendCase> {};

// Source (100, 50, 0, 128) onto target (40, 80, 160, 200), both premultiplied.
TEST_P(BlendTable, CombinesSourceAndTargetByItsFactors) {
    const BlendCase& c = GetParam();
    for (const bool tinted : {false, true}) {
        SCOPED_TRACE(tinted ? "tinted" : "untinted");
        frame().fill(Color4B{40, 80, 160, 200});
        // A tint of 254 leaves the colour within rounding yet takes the
        // tinted way through, so both must agree.
        const Color4B color = tinted ? Color4B{254, 254, 254, 255} : Color4B{255, 255, 255, 255};
        EXPECT_THAT(drawTexel(Color4B{100, 50, 0, 128}, color, c.blend), ColorNear(c.expected, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Factors, BlendTable,
    ::testing::Values(
        BlendCase{"PremultipliedSourceOver", BlendFunc::ALPHA_PREMULTIPLIED, {120, 90, 80, 228}},
        BlendCase{"StraightAlphaOver", BlendFunc::ALPHA_NON_PREMULTIPLIED, {70, 65, 80, 164}},
        BlendCase{"Erase", BlendFunc::ERASE, {20, 40, 80, 100}},
        BlendCase{"Copy", BlendFunc::DISABLE, {100, 50, 0, 128}},
        BlendCase{"Additive", BlendFunc::ADDITIVE, {90, 105, 160, 255}},
        BlendCase{"OneOne", BlendFunc{BlendFactor::One, BlendFactor::One}, {140, 130, 160, 255}},
        BlendCase{
            "Multiply", BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}, {16, 16, 0, 100}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(QuadColorTest, TurnedCopyQuadLeavesItsBoundingBoxCornersAlone) {
    // A 4 x 4 square turned by 45 degrees about (4, 4): its bounding box
    // corners lie outside it and must keep the background.
    frame().fill(kWhite);
    RefPtr<Texture2D> texture = makeFilled(4, 4, Color4B{0, 0, 0, 0});
    const float c = 0.70710678f;
    const AffineTransform turned =
        AffineTransform{c, -c, c, c, 4, 4} * AffineTransform::translation(-2, -2);
    QuadCommand quad = quadOf(texture.get(), turned);
    quad.blend = BlendFunc::DISABLE;
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(4, 4), kClear);  // inside: copied
    EXPECT_EQ(frame().pixelAt(1, 1), kWhite);
    EXPECT_EQ(frame().pixelAt(6, 6), kWhite);
    EXPECT_EQ(frame().pixelAt(1, 6), kWhite);
    EXPECT_EQ(frame().pixelAt(6, 1), kWhite);
}

TEST_F(QuadColorTest, SolidQuadsFillWithPremultipliedColour) {
    QuadCommand quad;  // no texture: a solid quad, as layers draw
    quad.size = Size(3, 2);
    quad.transform = AffineTransform::translation(1, 1);
    quad.color = Color4B{255, 0, 0, 128};
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_THAT(frame().pixelAt(1, 1), ColorNear(Color4B{128, 0, 0, 128}, 1));
    EXPECT_THAT(frame().pixelAt(3, 2), ColorNear(Color4B{128, 0, 0, 128}, 1));
    EXPECT_EQ(testing::countChanged(frame(), kClear), 6);
}

// A layer's colour over a whole picture (a fade through white, a dimming
// panel): every pixel gets the source's share added to the target thinned by
// its alpha, each product rounded as x * y / 255. Checked pixel by pixel over
// noise, for both blends layers and sprites use and for widths that leave
// every kind of tail.
TEST(SolidQuadTest, BlendsTheColourOverEveryPixelWithRoundedProducts) {
    std::mt19937 random(21);
    auto times = [](uint32_t x, uint32_t y) {
        const uint32_t t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    };
    for (const BlendFunc blend :
         {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ALPHA_NON_PREMULTIPLIED}) {
        for (int trial = 0; trial < 40; ++trial) {
            const int width = 1 + static_cast<int>(random() % 37), height = 3;
            RefPtr<Texture2D> target(Texture2D::create(width, height));
            for (size_t i = 0; i < target->byteSize(); ++i)
                target->data()[i] = static_cast<uint8_t>(random());
            const std::vector<uint8_t> under(target->data(), target->data() + target->byteSize());
            const Color4B color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                static_cast<uint8_t>(random()),
                                static_cast<uint8_t>(trial == 0 ? 255 : 1 + random() % 255)};
            QuadCommand quad;
            quad.size = Size(static_cast<float>(width), static_cast<float>(height));
            quad.color = color;
            quad.blend = blend;
            const bool wide = trial % 2 == 0;
            const bool before = allowWideOverSpans(wide);
            QuadRasterizer().draw(*target, quad, false);
            allowWideOverSpans(before);

            // The premultiplied colour; a straight-alpha blend scales it by
            // its alpha once more, as the blend factors say.
            const uint32_t a = color.a;
            uint32_t source[4] = {times(color.r, a), times(color.g, a), times(color.b, a), a};
            if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
                for (uint32_t& channel : source)
                    channel = times(channel, a);
            }
            for (size_t at = 0; at < under.size(); at += 4) {
                for (int c = 0; c < 4; ++c) {
                    const uint32_t expected =
                        std::min(255u, source[c] + times(under[at + c], 255 - a));
                    ASSERT_EQ(target->data()[at + c], expected)
                        << (blend == BlendFunc::ALPHA_PREMULTIPLIED ? "premultiplied" : "straight")
                        << (wide ? ", wide" : ", baseline") << ", trial " << trial << ", byte "
                        << at + c;
                }
            }
        }
    }
}

TEST_F(QuadColorTest, TurnedSolidQuadCoversOnlyItsInside) {
    QuadCommand quad;
    quad.size = Size(4, 4);
    const float c = 0.70710678f;
    quad.transform = AffineTransform{c, -c, c, c, 4, 4} * AffineTransform::translation(-2, -2);
    quad.color = kWhite;
    renderer.addQuad(quad);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(4, 4), kWhite);
    EXPECT_EQ(frame().pixelAt(1, 1), kClear);
    EXPECT_EQ(frame().pixelAt(6, 6), kClear);
    // About the square's area of 16.
    const int covered = testing::countChanged(frame(), kClear);
    EXPECT_GE(covered, 12);
    EXPECT_LE(covered, 20);
}

TEST_F(QuadColorTest, TransparentQuadsAreDroppedWhenQueued) {
    RefPtr<Texture2D> texture = makeFilled(1, 1, kWhite);
    QuadCommand quad = quadOf(texture.get(), AffineTransform::identity());
    quad.color.a = 0;
    renderer.addQuad(quad);
    EXPECT_EQ(renderer.pendingCommands(), 0u);

    quad.color.a = 1;
    renderer.addQuad(quad);
    EXPECT_EQ(renderer.pendingCommands(), 1u);
    renderer.render();
    EXPECT_EQ(renderer.drawnQuads(), 1u);
}

}  // namespace
}  // namespace engine
