// Stand-in pictures for catalog names whose files are absent.

#include "engine/render/Placeholder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

// Checks the pictures that makePlaceholderTexture paints for a name, a size and a shape. The first
// tests probe chosen pixels for size, corners, border and colour, and the last compares whole
// pictures with referenceDistance, a plain restatement of the outline rule. Textures come from
// make, whose default size of 50 x 30 underlies the pixel numbers in several tests. TearDown
// drains the shared autorelease pool, so autoreleased objects do not pile up from one test to the
// next.
class PlaceholderTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }

    static RefPtr<Texture2D> make(PlaceholderShape shape, Size size = Size(50, 30),
                                  const std::string& name = "Tooth_1.png") {
        return RefPtr<Texture2D>(makePlaceholderTexture(name, size, shape));
    }
};

TEST_F(PlaceholderTest, HasTheCatalogSize) {
    RefPtr<Texture2D> texture = make(PlaceholderShape::Rectangle, Size(50, 30));
    EXPECT_EQ(texture->getPixelsWide(), 50);
    EXPECT_EQ(texture->getPixelsHigh(), 30);
}

TEST_F(PlaceholderTest, CornersAreTransparentOnlyForRoundShapes) {
    struct Case {
        PlaceholderShape shape;
        bool transparentCorners;
    };
    for (const Case& c :
         {Case{PlaceholderShape::Rectangle, false}, Case{PlaceholderShape::RoundedRectangle, true},
          Case{PlaceholderShape::Ellipse, true}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        RefPtr<Texture2D> t = make(c.shape);
        for (const auto& [x, row] : {std::pair{0, 0}, std::pair{49, 0}, std::pair{0, 29},
                                     std::pair{49, 29}, std::pair{1, 1}}) {
            EXPECT_EQ(t->pixelAt(x, row).a == 0, c.transparentCorners) << x << ", " << row;
        }
        EXPECT_EQ(t->pixelAt(25, 15).a, 255);  // the middle is always drawn
    }
}

TEST_F(PlaceholderTest, RoundedCornerRadiusIsAFifthOfTheShorterSide) {
    // Radius 6 on a 50 x 30 picture: the straight edges start 6 pixels in.
    RefPtr<Texture2D> t = make(PlaceholderShape::RoundedRectangle);
    // Centres decide: pixel (6, 0) has its centre at (6.5, 0.5), past the corner square, while (1,
    // 1) lies 4.5 * 1.414 = 6.36 from the corner circle's centre at (6, 6), just outside radius 6.
    // Pixel (2, 2) is 4.95 away and is drawn.
    EXPECT_EQ(t->pixelAt(6, 0).a, 255);
    EXPECT_EQ(t->pixelAt(0, 6).a, 255);
    EXPECT_EQ(t->pixelAt(2, 2).a, 255);
    EXPECT_EQ(t->pixelAt(1, 1).a, 0);
}

TEST_F(PlaceholderTest, FramesLeaveTheirWindowTransparent) {
    // A band of 30 / 8 = 3.75 pixels around a see-through middle.
    RefPtr<Texture2D> t = make(PlaceholderShape::Frame);
    EXPECT_EQ(t->pixelAt(0, 0).a, 255);
    // The centre of column 3 is 3.5 pixels in, still within 3.75; column 5 at 5.5 is past it.
    EXPECT_EQ(t->pixelAt(3, 15).a, 255);
    EXPECT_EQ(t->pixelAt(25, 2).a, 255);
    EXPECT_EQ(t->pixelAt(5, 15).a, 0);
    EXPECT_EQ(t->pixelAt(25, 15), (Color4B{0, 0, 0, 0}));
}

TEST_F(PlaceholderTest, BorderIsDarkerThanTheFill) {
    RefPtr<Texture2D> t = make(PlaceholderShape::Rectangle);
    const Color4B border = t->pixelAt(0, 15);
    const Color4B fill = t->pixelAt(25, 15);
    EXPECT_EQ(t->pixelAt(1, 15), border);  // two pixels wide
    EXPECT_EQ(t->pixelAt(2, 15), fill);
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b);
}

TEST_F(PlaceholderTest, ColourFollowsTheName) {
    auto fill = [&](const std::string& name) {
        // On a 10 x 10 rectangle this centre is 4.5 pixels from the nearest edge, beyond the
        // 2-pixel border, so it reads the fill. The colour is returned by value and outlives the
        // temporary texture.
        return make(PlaceholderShape::Rectangle, Size(10, 10), name)->pixelAt(5, 5);
    };
    EXPECT_EQ(fill("Germ_1.png"), fill("Germ_1.png"));
    int distinct = 0;
    for (const char* name : {"Germ_2.png", "Tool_3.png", "Brush_1.png", "Bg.png"}) {
        // Names are compared with Germ_1.png only, not with one another; one of the four may share
        // its colour.
        distinct += !(fill(name) == fill("Germ_1.png"));
    }
    EXPECT_GE(distinct, 3);
}

TEST_F(PlaceholderTest, DegenerateSizesStillGiveAPixel) {
    RefPtr<Texture2D> t = make(PlaceholderShape::Ellipse, Size(0, 0));
    EXPECT_EQ(t->getPixelsWide(), 1);
    EXPECT_EQ(t->getPixelsHigh(), 1);
}

// The rule every placeholder pixel follows, one pixel at a time: drawn where
// the outline distance of its centre is at most 0, in the border colour within
// 2 pixels of the outline. The pictures are filled by rows and spans; they
// must come out byte for byte as this rule paints them.
float referenceDistance(PlaceholderShape shape, float x, float y, float width, float height) {
    const float halfW = width / 2, halfH = height / 2;
    // Folding the point about the centre lets one formula serve all four quadrants.
    const float dx = std::fabs(x - halfW), dy = std::fabs(y - halfH);
    switch (shape) {
        case PlaceholderShape::Rectangle:
            return std::max(dx - halfW, dy - halfH);
        case PlaceholderShape::RoundedRectangle: {
            const float radius = std::min(width, height) / 5;
            // Offsets from the centre of the corner circle: both are positive only inside a corner
            // square, where the hypotenuse measures the arc. Elsewhere the larger offset alone
            // gives the distance to a straight edge.
            const float qx = dx - (halfW - radius), qy = dy - (halfH - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        }
        case PlaceholderShape::Frame: {
            const float distance = std::max(dx - halfW, dy - halfH);
            const float band = std::min(width, height) / 8;
            // Any positive value means undrawn, so the window reports 1. The inner edge is not an
            // outline and gets no border of its own.
            return distance < -band ? 1.0f : distance;
        }
        case PlaceholderShape::Ellipse: {
            // k is 1 on the outline. Scaling by the shorter half axis only approximates a
            // distance, so the border is wider along the long axis: at 50 x 30 it ends at k = 1 -
            // 2/15, about 3.3 pixels in.
            const float k = std::hypot(dx / halfW, dy / halfH);
            return (k - 1) * std::min(halfW, halfH);
        }
    }
    return 0;
}

TEST_F(PlaceholderTest, EveryPixelIsWhereThePerPixelRulePutsIt) {
    // Small and thin sizes matter: at 500 x 12 the frame's band is 1.5 pixels, thinner than the
    // border, so no fill shows.
    const Size sizes[] = {Size(1, 1),     Size(2, 3),     Size(5, 4),      Size(7, 7),
                          Size(40, 40),   Size(41, 17),   Size(50, 30),    Size(100, 100),
                          Size(220, 140), Size(301, 299), Size(768, 1024), Size(500, 12)};
    for (PlaceholderShape shape : {PlaceholderShape::Rectangle, PlaceholderShape::RoundedRectangle,
                                   PlaceholderShape::Ellipse, PlaceholderShape::Frame}) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message()
                         << static_cast<int>(shape) << " " << size.width << "x" << size.height);
            RefPtr<Texture2D> t = make(shape, size, "Germ_7.png");
            // The fill is read from a separate rectangle because the tested picture may have no
            // fill pixel, as at 1 x 1. This relies on the colour depending on the name alone.
            const Color4B fill =
                make(PlaceholderShape::Rectangle, Size(10, 10), "Germ_7.png")->pixelAt(5, 5);
            // Multiplying before the truncating division matters: 128 * 3 / 5 is 76, whereas 128 /
            // 5 * 3 would be 75.
            const Color4B border{static_cast<uint8_t>(fill.r * 3 / 5),
                                 static_cast<uint8_t>(fill.g * 3 / 5),
                                 static_cast<uint8_t>(fill.b * 3 / 5), 255};
            int wrong = 0;
            for (int row = 0; row < t->getPixelsHigh(); ++row) {
                for (int x = 0; x < t->getPixelsWide(); ++x) {
                    const float d =
                        referenceDistance(shape, x + 0.5f, row + 0.5f, size.width, size.height);
                    const Color4B expected = d > 0 ? Color4B{0, 0, 0, 0} : d > -2 ? border : fill;
                    // The short circuit counts mismatches only, and just the first three are
                    // reported so a broken shape does not flood the log.
                    if (!(t->pixelAt(x, row) == expected) && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << ", " << row;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
}  // namespace engine
