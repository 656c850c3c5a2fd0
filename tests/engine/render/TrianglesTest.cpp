// Textured, vertex-coloured triangles (meshes and particles).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::ColorNear;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::makeTexture;

class TrianglesTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.setFrameSize(8, 8); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Texture2D& frame() { return *renderer.getFrameTarget(); }

    /// The square [x0, x1] x [y0, y1] as two triangles split along a diagonal,
    /// uv spanning `uvSize` texels with v = 0 at the top.
    static TrianglesCommand square(float x0, float y0, float x1, float y1, Vec2 uvSize,
                                   Color4B color) {
        TrianglesCommand command;
        command.vertices = {{{x0, y0}, {0, uvSize.y}, color},
                            {{x1, y0}, {uvSize.x, uvSize.y}, color},
                            {{x1, y1}, {uvSize.x, 0}, color},
                            {{x0, y1}, {0, 0}, color}};
        command.indices = {0, 1, 2, 0, 2, 3};
        return command;
    }

    Renderer renderer;
};

TEST_F(TrianglesTest, SharedDiagonalIsDrawnOnce) {
    // Additive: a pixel drawn twice would show 200. The diagonal from (1, 1)
    // to (5, 5) runs exactly through pixel centres.
    TrianglesCommand command = square(1, 1, 5, 5, {1, 1}, Color4B{100, 0, 0, 255});
    command.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
    renderer.addTriangles(command);
    renderer.render();

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(frame().pixelAt(x, y).r, inside ? 100 : 0) << "at " << x << ", " << y;
        }
    }
}

TEST_F(TrianglesTest, FanTilingASquareCoversEachPixelExactlyOnce) {
    // Triangles around a random inner point through random points on the
    // square's edges: every pixel of the square once (counted by adding a
    // red of 1), none outside, whatever the slivers and ties. Every other
    // trial puts all points on half pixels, so that shared edges run through
    // pixel centres, across, up and aslant.
    std::mt19937 random(8);
    std::uniform_real_distribution<float> uniform(0, 1);
    for (int trial = 0; trial < 80; ++trial) {
        SCOPED_TRACE(trial);
        const bool snapped = trial % 2 == 1;
        auto along = [&](std::mt19937& r) {
            const float t = uniform(r);
            return snapped ? std::round(t * 12) / 12 : t;  // 12ths of 6 pixels: half pixels
        };
        frame().fill(kClear);
        const float lo = 1, hi = 7;  // the square [1, 7] x [1, 7]
        std::vector<Vec2> rim;
        for (int side = 0; side < 4; ++side) {
            std::vector<float> cuts = {0};
            for (int k = 0; k < 3; ++k)
                cuts.push_back(along(random));
            std::sort(cuts.begin(), cuts.end());
            for (float t : cuts) {
                const float s = lo + (hi - lo) * t, e = hi - (hi - lo) * t;
                rim.push_back(side == 0   ? Vec2(s, lo)
                              : side == 1 ? Vec2(hi, s)
                              : side == 2 ? Vec2(e, hi)
                                          : Vec2(lo, e));
            }
        }
        TrianglesCommand command;
        command.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
        const Color4B one{1, 0, 0, 255};
        const Vec2 centre(lo + (hi - lo) * along(random), lo + (hi - lo) * along(random));
        command.vertices.push_back({centre, {0, 0}, one});
        for (const Vec2& point : rim)
            command.vertices.push_back({point, {0, 0}, one});
        const auto count = static_cast<uint16_t>(rim.size());
        for (uint16_t k = 0; k < count; ++k) {
            command.indices.push_back(0);
            command.indices.push_back(static_cast<uint16_t>(1 + k));
            command.indices.push_back(static_cast<uint16_t>(1 + (k + 1) % count));
        }
        renderer.addTriangles(command);
        renderer.render();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 1 && x < 7 && y >= 1 && y < 7;
                ASSERT_EQ(frame().pixelAt(x, y).r, inside ? 1 : 0) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(TrianglesTest, TextureCoordinatesMapThePictureUpright) {
    RefPtr<Texture2D> picture = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    picture->setAliasTexParameters();
    TrianglesCommand command = square(3, 4, 5, 6, {2, 2}, kWhite);
    command.texture = picture.get();
    renderer.addTriangles(command);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(3, 5), kRed);
    EXPECT_EQ(frame().pixelAt(4, 5), kGreen);
    EXPECT_EQ(frame().pixelAt(3, 4), kBlue);
    EXPECT_EQ(frame().pixelAt(4, 4), kWhite);
    EXPECT_EQ(testing::countChanged(frame(), kClear), 4);
}

TEST_F(TrianglesTest, StraightVertexColourIsPremultipliedIntoTheTexture) {
    RefPtr<Texture2D> white = makeTexture(1, 1, {kWhite});
    TrianglesCommand command = square(0, 0, 2, 2, {1, 1}, Color4B{255, 128, 0, 128});
    command.texture = white.get();
    renderer.addTriangles(command);
    renderer.render();

    EXPECT_THAT(frame().pixelAt(1, 1), ColorNear(Color4B{128, 64, 0, 128}, 1));
}

TEST_F(TrianglesTest, ColoursBlendAcrossTheTriangle) {
    TrianglesCommand command = square(0, 0, 8, 1, {1, 1}, kRed);
    command.vertices[1].color = kBlue;
    command.vertices[2].color = kBlue;
    renderer.addTriangles(command);
    renderer.render();

    const Color4B left = frame().pixelAt(0, 0);
    const Color4B right = frame().pixelAt(7, 0);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 55);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 55);
}

TEST_F(TrianglesTest, IndicesPastTheVerticesAreSkipped) {
    TrianglesCommand command = square(0, 0, 2, 2, {1, 1}, kRed);
    command.indices = {0, 1, 9, 0, 2, 3};
    renderer.addTriangles(command);
    renderer.render();
    EXPECT_EQ(frame().pixelAt(0, 1), kRed);  // the upper-left triangle
    EXPECT_EQ(frame().pixelAt(1, 0), kClear);
}

// Two triangles that make a convex quad (a skeleton part, a particle) are
// drawn as that quad, each row in one run: the pixels are exactly those of
// the two triangles drawn apart, and the colours the same to within a unit
// (the map is taken from the first triangle). A dart is drawn as its two
// triangles, byte for byte.
TEST(TriangleQuadsTest, AQuadOfTwoTrianglesCoversTheirPixelsWithTheirColours) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> coordinate(-8, 72), unit(-1, 1);
    std::vector<uint8_t> texels(16 * 16 * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        const auto alpha = static_cast<uint8_t>(random() % 256);
        for (int c = 0; c < 3; ++c)
            texels[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
        texels[i + 3] = alpha;
    }
    RefPtr<Texture2D> picture(Texture2D::createWithPixels(16, 16, std::move(texels)));
    const uint16_t patterns[2][6] = {{0, 1, 2, 2, 3, 0}, {0, 1, 3, 1, 2, 3}};
    for (int trial = 0; trial < 120; ++trial) {
        SCOPED_TRACE(trial);
        // A parallelogram; every fourth trial a dart (one corner pulled in),
        // and every fourth an upright rectangle, its sides often through
        // pixel centres, where the ties decide.
        Vec2 origin(coordinate(random), coordinate(random));
        Vec2 side1(unit(random) * 40, unit(random) * 40);
        Vec2 side2(unit(random) * 40, unit(random) * 40);
        const bool dart = trial % 4 == 3;
        if (trial % 4 == 1) {
            auto halves = [](float x) { return std::round(x * 2) / 2; };
            origin = Vec2(halves(origin.x), halves(origin.y));
            side1 = Vec2(halves(side1.x), 0);
            side2 = Vec2(0, halves(side2.y));
        }
        const Vec2 far = origin + side1 + side2;
        const Vec2 corners[4] = {origin, origin + side1,
                                 dart ? origin + (side1 + side2) * 0.2f : far, origin + side2};
        const Vec2 uvs[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        const Color4B colour{255, 200, 120, 230};
        const uint16_t* indices = patterns[trial % 2];

        auto draw = [&](bool apart, bool counting) {
            Renderer renderer;
            renderer.setFrameSize(64, 64);
            auto command = [&](const uint16_t* triple, size_t count) {
                TrianglesCommand triangles;
                triangles.texture = counting ? nullptr : picture.get();
                if (counting)
                    triangles.blend = BlendFunc{BlendFactor::One, BlendFactor::One};
                for (int k = 0; k < 4; ++k) {
                    triangles.vertices.push_back(
                        {corners[k], uvs[k], counting ? Color4B{1, 0, 0, 255} : colour});
                }
                triangles.indices.assign(triple, triple + count);
                renderer.addTriangles(triangles);
            };
            if (apart) {
                command(indices, 3);
                command(indices + 3, 3);
            } else {
                command(indices, 6);
            }
            renderer.render();
            const Texture2D& frame = *renderer.getFrameTarget();
            return std::vector<uint8_t>(frame.data(), frame.data() + frame.byteSize());
        };
        ASSERT_EQ(draw(false, true), draw(true, true)) << "the pixels covered";
        const std::vector<uint8_t> quad = draw(false, false), apart = draw(true, false);
        for (size_t i = 0; i < quad.size(); ++i) {
            if (dart)
                ASSERT_EQ(quad[i], apart[i]) << "byte " << i;
            else
                ASSERT_NEAR(quad[i], apart[i], 1) << "byte " << i;
        }
    }
}

}  // namespace
}  // namespace engine
