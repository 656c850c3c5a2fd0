// Stand-in pictures for catalog names whose files are absent.

#include "engine/render/Placeholder.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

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
    EXPECT_EQ(t->pixelAt(6, 0).a, 255);
    EXPECT_EQ(t->pixelAt(0, 6).a, 255);
    EXPECT_EQ(t->pixelAt(2, 2).a, 255);
    EXPECT_EQ(t->pixelAt(1, 1).a, 0);
}

TEST_F(PlaceholderTest, FramesLeaveTheirWindowTransparent) {
    // A band of 30 / 8 = 3.75 pixels around a see-through middle.
    RefPtr<Texture2D> t = make(PlaceholderShape::Frame);
    EXPECT_EQ(t->pixelAt(0, 0).a, 255);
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
        return make(PlaceholderShape::Rectangle, Size(10, 10), name)->pixelAt(5, 5);
    };
    EXPECT_EQ(fill("Germ_1.png"), fill("Germ_1.png"));
    int distinct = 0;
    for (const char* name : {"Germ_2.png", "Tool_3.png", "Brush_1.png", "Bg.png"}) {
        distinct += !(fill(name) == fill("Germ_1.png"));
    }
    EXPECT_GE(distinct, 3);
}

TEST_F(PlaceholderTest, DegenerateSizesStillGiveAPixel) {
    RefPtr<Texture2D> t = make(PlaceholderShape::Ellipse, Size(0, 0));
    EXPECT_EQ(t->getPixelsWide(), 1);
    EXPECT_EQ(t->getPixelsHigh(), 1);
}

}  // namespace
}  // namespace engine
