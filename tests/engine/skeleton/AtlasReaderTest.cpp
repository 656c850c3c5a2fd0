// Reading text atlases: both spellings of regions, page settings, turned
// regions and what malformed input does.

#include <gtest/gtest.h>

#include <map>

#include "engine/base/AutoreleasePool.h"
#include "engine/skeleton/AtlasReader.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using testing::LogCapture;

// Feeds atlas text straight to AtlasReader::read and compares the pages and regions that come back
// with the numbers in the text. The third argument of read is a callback that supplies page
// textures; this helper passes null there, so tests about the text alone need no picture, while
// tests about textures pass their own. Turned regions are checked on a hand-made AtlasRegion,
// without the reader. Malformed text comes from a table of cases, each run under a log capture so
// that both the null result and the message can be checked.
std::shared_ptr<Atlas> readWithoutPictures(const std::string& text) {
    return AtlasReader::read(text, "test.atlas", nullptr);
}

TEST(AtlasReaderTest, ReadsTheOlderSpellingWithPageSettings) {
    const auto atlas = readWithoutPictures(R"(
first.png
size: 256,128
format: RGBA4444
filter: Linear,Nearest
repeat: xy
arm
  rotate: true
  xy: 2, 4
  size: 30, 10
  orig: 40, 16
  offset: 3, 5
  index: 7

second.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
leg
  rotate: false
  xy: 0, 0
  size: 8, 9
  orig: 8, 9
  offset: 0, 0
  index: -1
)");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const AtlasPage& first = atlas->getPages()[0];
    EXPECT_EQ(first.name, "first.png");
    EXPECT_EQ(first.width, 256);
    EXPECT_EQ(first.height, 128);
    EXPECT_EQ(first.format, "RGBA4444");
    EXPECT_FALSE(first.linearFilter);  // the magnification filter decides
    EXPECT_TRUE(first.repeatX);
    EXPECT_TRUE(first.repeatY);
    EXPECT_FALSE(atlas->getPages()[1].repeatX);

    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->page, 0);
    // The older spelling gives the turn as a flag: true reads as 90 degrees, and false as 0 for
    // the leg below.
    EXPECT_EQ(arm->degrees, 90);
    EXPECT_EQ(arm->x, 2);
    EXPECT_EQ(arm->y, 4);
    // Width and height are kept as written, for the upright picture, although the turned region
    // takes 10 x 30 pixels of the page.
    EXPECT_EQ(arm->width, 30);
    EXPECT_EQ(arm->height, 10);
    EXPECT_EQ(arm->originalWidth, 40);
    EXPECT_EQ(arm->originalHeight, 16);
    EXPECT_FLOAT_EQ(arm->offsetX, 3);
    EXPECT_FLOAT_EQ(arm->offsetY, 5);
    EXPECT_EQ(arm->index, 7);

    const AtlasRegion* leg = atlas->findRegion("leg");
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->page, 1);
    EXPECT_EQ(leg->degrees, 0);
    // Names are matched with their case, so a different capital finds nothing.
    EXPECT_FALSE(atlas->findRegion("Leg"));
}

TEST(AtlasReaderTest, ReadsTheNewerSpellingWithoutIndentation) {
    // bounds holds x, y, width and height in one line, and offsets holds the offset followed by
    // the original size. Without indentation or a blank line, a line with no colon, such as eye or
    // mouth, begins the next region.
    const auto atlas = readWithoutPictures(
        "page.png\nsize: 100, 50\nfilter: Linear, Linear\npma: true\nscale: 0.5\n"
        "eye\nbounds: 10, 20, 30, 12\noffsets: 1, 2, 34, 16\nrotate: 90\n"
        "mouth\nbounds: 50, 0, 8, 8\n");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_TRUE(atlas->getPages()[0].premultipliedAlpha);
    ASSERT_EQ(atlas->getRegions().size(), 2u);
    const AtlasRegion* eye = atlas->findRegion("eye");
    ASSERT_TRUE(eye);
    // The page's scale of 0.5 leaves the region's numbers as written: x is 10, not 5 or 20.
    EXPECT_EQ(eye->x, 10);
    EXPECT_EQ(eye->y, 20);
    EXPECT_EQ(eye->width, 30);
    EXPECT_EQ(eye->height, 12);
    EXPECT_FLOAT_EQ(eye->offsetX, 1);
    EXPECT_FLOAT_EQ(eye->offsetY, 2);
    EXPECT_EQ(eye->originalWidth, 34);
    EXPECT_EQ(eye->originalHeight, 16);
    EXPECT_EQ(eye->degrees, 90);
    // Without an original size the packed size is the original.
    const AtlasRegion* mouth = atlas->findRegion("mouth");
    ASSERT_TRUE(mouth);
    EXPECT_EQ(mouth->originalWidth, 8);
    EXPECT_EQ(mouth->originalHeight, 8);
}

TEST(AtlasReaderTest, PagesAskTheLoaderByNameAndKeepWhatItGives) {
    // Counts the requests by name, so a page asked for twice would show as 2 and an unexpected
    // name as an extra entry.
    std::map<std::string, int> asked;
    RefPtr<Texture2D> picture(Texture2D::create(32, 32));
    const auto atlas = AtlasReader::read("a.png\nsize: 32,32\nfilter: Nearest,Nearest\n\nb.png\n",
                                         "test.atlas", [&](const std::string& name) {
                                             ++asked[name];
                                             return name == "a.png" ? picture.get() : nullptr;
                                         });
    ASSERT_TRUE(atlas);
    EXPECT_EQ(asked, (std::map<std::string, int>{{"a.png", 1}, {"b.png", 1}}));
    EXPECT_EQ(atlas->getPages()[0].texture.get(), picture.get());
    EXPECT_FALSE(picture->isSmooth());  // the page asked for nearest sampling
    EXPECT_FALSE(atlas->getPages()[1].texture);
    AutoreleasePool::instance().drain();
}

// Where corners of the upright packed picture land in the page, for each turn.
struct TurnCase {
    int degrees;
    Vec2 topLeft, topRight, bottomLeft;
};

class AtlasTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(AtlasTurnTest, CornersOfTheUprightPictureLandOnTheTurnedArea) {
    // A 6 wide, 2 high picture at (10, 20) of the page.
    AtlasRegion region;
    region.x = 10;
    region.y = 20;
    region.width = 6;
    region.height = 2;
    region.degrees = GetParam().degrees;
    // pagePixel takes a point of the upright picture. At 90 degrees the area is 2 wide and 6 high,
    // so (px, py) lands on (10 + py, 26 - px) and (6, 0) gives (10, 20).
    EXPECT_EQ(region.pagePixel(0, 0), GetParam().topLeft);
    EXPECT_EQ(region.pagePixel(6, 0), GetParam().topRight);
    EXPECT_EQ(region.pagePixel(0, 2), GetParam().bottomLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, AtlasTurnTest,
    ::testing::Values(TurnCase{0, {10, 20}, {16, 20}, {10, 22}},
                      // Turned counter-clockwise: the top edge runs up the left side.
                      TurnCase{90, {10, 26}, {10, 20}, {12, 26}},
                      TurnCase{180, {16, 22}, {10, 22}, {16, 20}},
                      TurnCase{270, {12, 20}, {12, 26}, {10, 20}}));

TEST(AtlasReaderTest, TexelsFollowAPagePictureOfAnotherSize) {
    const auto atlas =
        AtlasReader::read("p.png\nsize: 64,32\nr\nbounds: 16, 8, 8, 8\n", "test.atlas",
                          [](const std::string&) { return Texture2D::create(32, 16); });
    ASSERT_TRUE(atlas);
    const AtlasRegion& region = *atlas->findRegion("r");
    // The page says 64 x 32 but its picture is 32 x 16, so page pixels are halved: (16, 8) becomes
    // (8, 4), and the far corner (24, 16) becomes (12, 8).
    EXPECT_EQ(atlas->texel(region, 0, 0), Vec2(8, 4));
    EXPECT_EQ(atlas->texel(region, 8, 8), Vec2(12, 8));
    AutoreleasePool::instance().drain();
}

struct MalformedAtlas {
    const char* label;
    const char* text;
    const char* complaint;
};

class MalformedAtlasTest : public ::testing::TestWithParam<MalformedAtlas> {};

TEST_P(MalformedAtlasTest, IsRefusedWithTheFileNameAndTheReason) {
    // Must exist before read runs, or the message would not be captured.
    LogCapture log;
    EXPECT_FALSE(AtlasReader::read(GetParam().text, "bad.atlas", nullptr));
    // Fatal on failure, because the next check's message takes the last logged line and needs one
    // to exist.
    ASSERT_EQ(log.count("bad.atlas: "), 1) << GetParam().label;
    EXPECT_EQ(log.count(GetParam().complaint), 1) << log.lines().back();
}

// In the outside case the region ends at 10 + 8 = 18 on a page 16 wide; turned by 90 degrees, the
// 4 x 20 region needs 20 across. The truncated pair ends after its comma, so its second number is
// empty and is refused rather than read as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAtlasTest,
    ::testing::Values(
        MalformedAtlas{"empty", "", "no pages"},
        MalformedAtlas{"setting first", "size: 4,4\n", "without a name"},
        MalformedAtlas{"bad number", "p.png\nsize: 10,x\n", "bad number 'x'"},
        MalformedAtlas{"truncated pair", "p.png\nsize: 64,64\nr\n  xy: 2,", "bad number ''"},
        MalformedAtlas{"missing value", "p.png\nsize: 64\n", "needs more values"},
        MalformedAtlas{"region without size", "p.png\nr\n  xy: 1, 1\n", "has no size"},
        MalformedAtlas{"outside its page", "p.png\nsize: 16,16\nr\n  xy: 10, 0\n  size: 8, 8\n",
                       "outside page"},
        MalformedAtlas{"turned outside", "p.png\nsize: 16,16\nr\nbounds: 0, 0, 4, 20\nrotate: 90\n",
                       "outside page"},
        MalformedAtlas{"odd turn", "p.png\nr\nbounds: 0, 0, 4, 4\nrotate: 45\n",
                       "unsupported rotation 45"},
        MalformedAtlas{"absurd page", "p.png\nsize: 100000,4\n", "absurd size"},
        MalformedAtlas{"negative region", "p.png\nr\nbounds: -4, 0, 4, 4\n", "absurd size"}),
    testing::LabelName());

}  // namespace
}  // namespace engine
