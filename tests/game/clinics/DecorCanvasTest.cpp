/*
 * Draws on a canvas and reads single pixels back from its texture to prove what painting, erasing,
 * stamping and clearing leave behind. The fixture builds the canvas on the base's scene, and a new
 * one is made for each test, so every drawing starts on a clear target. Alpha tells whether a
 * point is covered; only the stroke test looks at colour too.
 */
#include "clinics/DecorCanvas.h"

#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

class DecorCanvasTest : public CoverSceneTest {
protected:
    DecorCanvasTest() { canvas.build(scene, 0); }

    /// The canvas keeps its first row at the bottom: row = y.
    Color4B at(int x, int y) const { return canvas.getTarget()->getTexture()->pixelAt(x, y); }
    int alphaAt(int x, int y) const { return at(x, y).a; }

    DecorCanvas canvas;
};

// The target is 768 x 1024 and centred at (384, 512), so its pixels line up with scene points and
// the tests can use one pair of numbers for both.
TEST_F(DecorCanvasTest, IsAClearWindowSizedTargetAtTheCentre) {
    EXPECT_EQ(canvas.getTarget()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(canvas.getTarget()->getTexture()->getPixelsWide(), 768);
    EXPECT_EQ(canvas.getTarget()->getTexture()->getPixelsHigh(), 1024);
    EXPECT_EQ(alphaAt(384, 512), 0);
}

TEST_F(DecorCanvasTest, APaintedStrokeCoversItsWholeWayInItsColour) {
    // The same stroke once untinted (white) shows the brush's own picture.
    const Color3B tint{0, 43, 218};
    canvas.paint(Vec2(600, 300), Vec2(100, 300), tint);
    canvas.paint(Vec2(600, 700), Vec2(100, 700), Color3B{255, 255, 255});
    for (int x : {100, 250, 400, 600}) {
        // Both strokes share their x range, so the pixel at the same x on row 700 gives the
        // brush's own colour there. Tinting multiplies it: a plain green of 255 would become 255 *
        // 43 / 255 = 43, give or take 2 for rounding.
        const Color4B painted = at(x, 300);
        const Color4B plain = at(x, 700);
        EXPECT_EQ(painted.a, 255) << x;
        EXPECT_NEAR(painted.r, 0, 2) << x;
        EXPECT_NEAR(painted.g, plain.g * tint.g / 255, 2) << x;
        EXPECT_NEAR(painted.b, plain.b * tint.b / 255, 2) << x;
    }
    // 60 above the stroke's line, so the brush must reach less than that to either side.
    EXPECT_EQ(alphaAt(350, 360), 0);
}

TEST_F(DecorCanvasTest, TheEraserClearsWhatWasPaintedWhereItPasses) {
    canvas.paint(Vec2(500, 500), Vec2(200, 500), Color3B{253, 0, 32});
    // Start and end are the same point: an erase without length must still clear a spot, while x =
    // 450, 150 away, stays painted.
    canvas.erase(Vec2(300, 500), Vec2(300, 500));
    EXPECT_EQ(alphaAt(300, 500), 0);
    EXPECT_EQ(alphaAt(450, 500), 255);
}

TEST_F(DecorCanvasTest, AStickerIsStampedCentredOnThePoint) {
    // The sticker stand-in is a 100 x 100 ellipse.
    canvas.stamp("Drawing_stickers_Use_1.png", Vec2(400, 600));
    EXPECT_EQ(alphaAt(400, 600), 255);
    // The radius is 50, so 45 above the centre is inside, while 55 above or 55 to the left is
    // outside.
    EXPECT_EQ(alphaAt(400, 645), 255);
    EXPECT_EQ(alphaAt(400, 655), 0);
    EXPECT_EQ(alphaAt(345, 600), 0);
}

TEST_F(DecorCanvasTest, ClearingRemovesEverything) {
    canvas.paint(Vec2(300, 300), Vec2(300, 300), Color3B{253, 0, 32});
    canvas.stamp("Drawing_stickers_Use_1.png", Vec2(500, 500));
    canvas.clear();
    EXPECT_EQ(alphaAt(300, 300), 0);
    EXPECT_EQ(alphaAt(500, 500), 0);
}

}  // namespace
