// Short text broken into lines and sized to fit a box.

#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // The member below is initialised when the fixture is built, before SetUp runs, so it can be
    // checked here.
    void SetUp() override { ASSERT_NE(font, nullptr) << "the default font is installed"; }
    const Font* font = Font::sans();
};

TEST_F(TextLayoutTest, LinesBreakAfterUnderscoresAndSpacesAndNeverRunPastTheWidth) {
    // The width is measured from the font itself, so the expected breaks do not depend on fixed
    // pixel sizes. It holds "Bandage_" with 2 pixels to spare, too little to put "Hand_" in front
    // of it.
    const int width = font->measure("Bandage_", 16) + 2;
    const std::vector<std::string> lines =
        TextLayout::wrap(*font, "Hand_Bandage_Tool two", 16, width);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hand_", "Bandage_", "Tool two"}));
    for (const std::string& line : lines) {
        EXPECT_LE(font->measure(line, 16), width) << line;
    }
    // A piece that is wider on its own cannot be placed.
    EXPECT_TRUE(TextLayout::wrap(*font, "Unbreakable", 16, font->measure("Unbreak", 16)).empty());
}

TEST_F(TextLayoutTest, FitPicksTheLargestSizeThatFitsTheBox) {
    const FittedText fitted = TextLayout::fit(*font, "Play_Button", 120, 60, 9, 36);
    ASSERT_GT(fitted.pixelSize, 0);
    // Works out the fit a second time from wrap and lineHeight: the text must break at all, and
    // its lines together must be at most 60 high.
    const auto fits = [&](int size) {
        const auto lines = TextLayout::wrap(*font, "Play_Button", size, 120);
        return !lines.empty() && font->lineHeight(size) * int(lines.size()) <= 60;
    };
    EXPECT_TRUE(fits(fitted.pixelSize));
    // At 36, the largest size allowed, there is no bigger candidate to rule out.
    if (fitted.pixelSize < 36) {
        EXPECT_FALSE(fits(fitted.pixelSize + 1));
    }
    // Even the smallest size, 9, does not fit a 10 x 5 box; a pixelSize of 0 reports that.
    EXPECT_EQ(TextLayout::fit(*font, "Play_Button", 10, 5, 9, 36).pixelSize, 0);
}

TEST_F(TextLayoutTest, DrawnTextCoversItsMeasuredWidthAndTheFontIsFound) {
    EXPECT_FALSE(FontLocator::find("sans-serif").empty());
    const TextCoverage coverage = font->draw({"Ab", "Photo saved"}, 20);
    // The picture is as wide as its widest line and as high as both lines together.
    EXPECT_EQ(coverage.width, font->measure("Photo saved", 20));
    EXPECT_EQ(coverage.height, 2 * font->lineHeight(20));
    // Counts pixels more than half covered, so a picture of the right size but with nothing drawn
    // fails.
    int covered = 0;
    for (uint8_t level : coverage.levels) {
        covered += level > 128 ? 1 : 0;
    }
    EXPECT_GT(covered, 50);
    EXPECT_EQ(font->draw({}, 20).width, 0);
}

}  // namespace
}  // namespace engine
