// Large pixel buffers of textures that are gone are handed to new textures of
// their size: a new texture must still start transparent.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

TEST(Texture2DBuffers, ANewTextureStartsTransparentWhereAFreedOneWasPainted) {
    constexpr int kSide = 768;  // past the size from which buffers are kept
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RefPtr<Texture2D> texture(Texture2D::create(kSide, kSide));
        AutoreleasePool::instance().drain();
        for (int i = 0; i < kSide * kSide * 4; i += 4 * 997)
            ASSERT_EQ(texture->data()[i + 3], 0) << "byte " << i;
        EXPECT_EQ(texture->pixelAt(kSide - 1, kSide - 1), (Color4B{0, 0, 0, 0}));
        texture->fill(Color4B{200, 10, 10, 255});
    }
}

// A filled rectangle is exactly its pixels, cut to the texture, whether the
// colour is one repeated byte or four different ones.
TEST(Texture2DFill, ARectangleFillsItsPixelsAndNoOthers) {
    struct Case {
        const char* name;
        int x0, row0, x1, row1;
        Color4B colour;
    };
    const Case cases[] = {
        {"inside", 2, 1, 7, 4, Color4B{10, 20, 30, 40}},
        {"one repeated byte", 0, 0, 3, 9, Color4B{9, 9, 9, 9}},
        {"past every edge", -3, -2, 20, 30, Color4B{1, 2, 3, 255}},
        {"empty", 4, 4, 4, 8, Color4B{5, 6, 7, 8}},
        {"outside", 11, 0, 14, 3, Color4B{5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> texture(Texture2D::create(10, 8));
        const Color4B before{0, 0, 0, 0};
        texture->fillRect(c.colour, c.x0, c.row0, c.x1, c.row1);
        for (int row = 0; row < 8; ++row) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && row >= c.row0 && row < c.row1;
                ASSERT_EQ(texture->pixelAt(x, row), inside ? c.colour : before) << x << ", " << row;
            }
        }
    }
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace engine
