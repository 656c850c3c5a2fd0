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

}  // namespace
}  // namespace engine
