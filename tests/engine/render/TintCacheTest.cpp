// Tinted copies: always of the texture as it is now, bounded in number and size.

#include "engine/render/raster/TintCache.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::ColorNear;
using testing::makeFilled;
using testing::quadOf;

// Checks tinted copies of textures, first through whole renders and then on a TintCache directly.
// The renderer tests queue coloured quads and read the frame back, which shows that a copy follows
// its texture and that tints do not get mixed up. The direct tests ask for copies by box and
// colour and watch the entry count as renders end or the byte budget fills.
class TintCacheTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(TintCacheTest, TintedSpriteFollowsChangesOfItsTexture) {
    Renderer renderer;
    renderer.setFrameSize(2, 1);
    RefPtr<Texture2D> texture = makeFilled(1, 1, Color4B{200, 200, 200, 255});
    QuadCommand quad = quadOf(texture.get(), AffineTransform::identity());
    quad.color = Color4B{255, 128, 0, 255};
    renderer.addQuad(quad);
    renderer.render();
    // Each channel is scaled by its tint over 255: 200 x 128 / 255 is about 100, and a tint of 0
    // leaves 0. The tolerance of 1 allows for rounding.
    EXPECT_THAT(renderer.getFrameTarget()->pixelAt(0, 0), ColorNear(Color4B{200, 100, 0, 255}, 1));

    // The texture object and the tint stay the same and only the pixels change, so a copy matched
    // by those two alone would still show 200, 100, 0.
    texture->setPixel(0, 0, Color4B{100, 100, 100, 255});
    renderer.addQuad(quad);
    renderer.render();
    EXPECT_THAT(renderer.getFrameTarget()->pixelAt(0, 0), ColorNear(Color4B{100, 50, 0, 255}, 1));
}

TEST_F(TintCacheTest, OneTextureTakesSeveralTintsInOneFrame) {
    Renderer renderer;
    renderer.setFrameSize(2, 1);
    RefPtr<Texture2D> texture = makeFilled(1, 1, testing::kWhite);
    QuadCommand red = quadOf(texture.get(), AffineTransform::identity());
    red.color = Color4B{255, 0, 0, 255};
    QuadCommand blue = quadOf(texture.get(), AffineTransform::translation(1, 0));
    // Both quads are queued before the render, so the blue copy must not replace the red one while
    // that is still to be drawn.
    blue.color = Color4B{0, 0, 255, 255};
    renderer.addQuad(red);
    renderer.addQuad(blue);
    renderer.render();
    EXPECT_EQ(renderer.getFrameTarget()->pixelAt(0, 0), testing::kRed);
    EXPECT_EQ(renderer.getFrameTarget()->pixelAt(1, 0), testing::kBlue);
}

TEST_F(TintCacheTest, CopiesLeaveAfterStandingIdle) {
    TintCache cache;
    RefPtr<Texture2D> texture = makeFilled(4, 4, testing::kWhite);
    const PixelBox whole{0, 0, 4, 4};
    Texture2D& first = cache.tinted(*texture, whole, Color3B{10, 20, 30});
    // Asking again with the same box and colour returns the very same copy, not an equal one.
    EXPECT_EQ(&cache.tinted(*texture, whole, Color3B{10, 20, 30}), &first);
    EXPECT_EQ(cache.entryCount(), 1u);

    for (uint64_t i = 0; i < TintCache::kIdleRenders; ++i)
        cache.endRender();
    EXPECT_EQ(cache.entryCount(), 1u);
    // The copy survives kIdleRenders ended renders without use and goes with the next one.
    cache.endRender();
    EXPECT_EQ(cache.entryCount(), 0u);
}

TEST_F(TintCacheTest, StaysWithinItsByteBudget) {
    TintCache cache;
    // Copies of 4 MB each, as an endless tint animation of a big picture makes.
    const int side = 1 << 10;
    RefPtr<Texture2D> texture(Texture2D::create(side, side));
    const PixelBox whole{0, 0, side, side};
    for (int step = 0; step < 12; ++step) {
        // The step is the red value, so all twelve tints differ and no copy can be reused;
        // together they would take 48 MB.
        cache.tinted(*texture, whole, Color3B{static_cast<uint8_t>(step), 0, 0});
        EXPECT_LE(cache.entryCount() * size_t{side} * side * 4, TintCache::kByteBudget);
    }
    // Guards the other side: the budget must not be kept by throwing nearly everything away.
    EXPECT_GE(cache.entryCount(), 4u);
}

}  // namespace
}  // namespace engine
