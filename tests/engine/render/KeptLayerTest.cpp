// Kept pixels built a band of rows a frame: the bands cover the target once,
// in order, and the layer only stands in for frames it was made for.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/KeptLayer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::makeFilled;

class KeptLayerTest : public ::testing::Test {
protected:
    // Objects left in the pool by one test are let go before the next one starts.
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(KeptLayerTest, BandsCoverTheTargetOnceInOrderAndThenItIsWhole) {
    for (const int height : {20, 80, 1024, 1023}) {
        SCOPED_TRACE(height);
        RefPtr<Texture2D> target = makeFilled(8, height, Color4B{1, 2, 3, 255});
        KeptLayer layer;
        layer.startBuilding(*target, 5);
        int covered = 0;
        while (!layer.isWhole()) {
            const PixelBox band = layer.takeBand();
            // Each band must start where the one before ended: a gap would leave rows undrawn, an
            // overlap would draw rows twice.
            ASSERT_EQ(band.y0, covered);
            // Stops the test on an empty band, with which this loop would never end.
            ASSERT_GT(band.y1, band.y0);
            EXPECT_EQ(band.x0, 0);
            EXPECT_EQ(band.x1, 8);
            EXPECT_EQ(layer.rows(), band.y1);
            covered = band.y1;
            ASSERT_LE(covered, height);
        }
        EXPECT_EQ(covered, height);
        // Bounds the number of frames a build takes: for 80 rows, bands of 20 give 4 and pass,
        // bands of 16 give 5 and fail.
        EXPECT_LE(height / KeptLayer::bandRows(height), 4);
    }
}

TEST_F(KeptLayerTest, ItFitsOnlyFramesOfItsTargetWhoseLeadingCommandsStandStill) {
    RefPtr<Texture2D> target = makeFilled(8, 8, Color4B{1, 2, 3, 255});
    RefPtr<Texture2D> other = makeFilled(8, 8, Color4B{1, 2, 3, 255});
    KeptLayer layer;
    EXPECT_FALSE(layer.fits(*target, 10));
    // The layer now stands for the first 4 commands of a frame. The number given to fits() is how
    // many leading commands are unchanged, so 4 or more will do.
    layer.keep(*target, 4, false);
    EXPECT_TRUE(layer.fits(*target, 4));
    EXPECT_TRUE(layer.fits(*target, 9));
    EXPECT_FALSE(layer.fits(*target, 3));  // one of its commands changed
    // Same size and same pixels, but another texture: the target's identity counts, not its
    // content.
    EXPECT_FALSE(layer.fits(*other, 9));
    layer.drop();
    EXPECT_FALSE(layer.fits(*target, 9));
}

TEST_F(KeptLayerTest, OnlyTheRowsItHoldsAreCopiedIntoTheTarget) {
    RefPtr<Texture2D> kept = makeFilled(4, 80, Color4B{9, 9, 9, 255});
    RefPtr<Texture2D> target = makeFilled(4, 80, Color4B{1, 1, 1, 255});
    KeptLayer layer;
    layer.startBuilding(*kept, 2);
    // Fills every row of the layer though one band is taken below, so a copy that went past the
    // rows held would show up as 9s.
    layer.pixels().fill(Color4B{9, 9, 9, 255});
    const PixelBox band = layer.takeBand();
    // Without a row past the band there would be nothing to check at band.y1.
    ASSERT_LT(band.y1, 80);
    // The box spans columns 1 and 2, so columns 0 and 3 must keep the target's own colour.
    layer.copyInto(*target, PixelBox{1, 0, 3, 80});
    EXPECT_EQ(target->pixelAt(1, band.y1 - 1), (Color4B{9, 9, 9, 255}));
    EXPECT_EQ(target->pixelAt(1, band.y1), (Color4B{1, 1, 1, 255}));
    EXPECT_EQ(target->pixelAt(0, 0), (Color4B{1, 1, 1, 255}));
    EXPECT_EQ(target->pixelAt(3, 0), (Color4B{1, 1, 1, 255}));
}

}  // namespace
}  // namespace engine
