// Asset names written on placeholder pictures.

#include "engine/text/PlaceholderLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Placeholder.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

// Label drawing is a global switch, so the tests turn it on only while one picture is made, and
// TearDown turns it off again even after a failed assertion.
class PlaceholderLabelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so without a font these tests stop here
    // instead of failing on missing ink.
    void SetUp() override { ASSERT_NE(Font::sans(), nullptr) << "the default font is installed"; }
    void TearDown() override {
        PlaceholderLabel::setEnabled(false);
        AutoreleasePool::instance().drain();
    }

    /// The placeholder's bytes, labels on or off.
    static std::vector<uint8_t> pixelsOf(const std::string& name, Size size, PlaceholderShape shape,
                                         bool labelled) {
        // The switch has to be set before the texture is made, because the name is written during
        // creation. It goes off again straight afterwards, so the next picture starts from the
        // plain state.
        PlaceholderLabel::setEnabled(labelled);
        RefPtr<Texture2D> texture(makePlaceholderTexture(name, size, shape));
        PlaceholderLabel::setEnabled(false);
        std::vector<uint8_t> bytes;
        // Copied row by row because the stride may be longer than the pixels of a row. Leaving the
        // padding out means that equal pictures compare equal and that byte 4 * n is the start of
        // pixel n.
        for (int row = 0; row < texture->getPixelsHigh(); ++row) {
            const uint8_t* start = texture->data() + static_cast<size_t>(row) * texture->stride();
            bytes.insert(bytes.end(), start, start + texture->getPixelsWide() * 4);
        }
        return bytes;
    }
};

TEST_F(PlaceholderLabelTest, TheNameIsInkOnTheSolidInsideAndEveryTransparentPixelStaysSo) {
    struct Case {
        PlaceholderShape shape;
        Size size;
        const char* name;
    };
    const Case cases[] = {
        {PlaceholderShape::Rectangle, Size(200, 120), "Play_Button.png"},
        {PlaceholderShape::RoundedRectangle, Size(160, 90), "menus/Setting_Btn.png"},
        {PlaceholderShape::Ellipse, Size(90, 90), "Hand_Viwe_Bandage_Tool.png"},
        {PlaceholderShape::Ellipse, Size(400, 60), "Wide.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> plain = pixelsOf(c.name, c.size, c.shape, false);
        const std::vector<uint8_t> labelled = pixelsOf(c.name, c.size, c.shape, true);
        // Fatal, because the loop below reads both buffers with one index.
        ASSERT_EQ(plain.size(), labelled.size());
        size_t inked = 0;
        // Four bytes to a pixel: colour in i to i + 2, alpha in i + 3.
        for (size_t i = 0; i < plain.size(); i += 4) {
            // The shape, and so the pixel hit test, is untouched.
            ASSERT_EQ(labelled[i + 3], plain[i + 3]) << "alpha changed at byte " << i;
            // A half-transparent edge pixel counts as outside: only pixels with alpha 255 may take
            // ink, all others must match in all four bytes.
            if (plain[i + 3] != 255) {
                ASSERT_EQ(std::vector<uint8_t>(labelled.begin() + i, labelled.begin() + i + 4),
                          std::vector<uint8_t>(plain.begin() + i, plain.begin() + i + 4))
                    << "a pixel outside the solid shape took ink at byte " << i;
            } else if (labelled[i] != plain[i] || labelled[i + 1] != plain[i + 1] ||
                       labelled[i + 2] != plain[i + 2]) {
                ++inked;
            }
        }
        // More than 30 changed pixels are asked for, so a few stray dots do not pass as a written
        // name.
        EXPECT_GT(inked, 30u) << "the name is written";
    }
}

TEST_F(PlaceholderLabelTest, PicturesTooSmallToReadAndLabelsTurnedOffStayPlain) {
    // Each picture is compared with itself made with labels off, so a single inked pixel fails the
    // test.
    EXPECT_EQ(pixelsOf("Tiny_Dot.png", Size(14, 10), PlaceholderShape::Ellipse, true),
              pixelsOf("Tiny_Dot.png", Size(14, 10), PlaceholderShape::Ellipse, false));
    // A name too long for a small picture at a readable size: no crumbs of text.
    EXPECT_EQ(pixelsOf("Extraordinarily_Long_Picture_Name_For_A_Button.png", Size(40, 20),
                       PlaceholderShape::Rectangle, true),
              pixelsOf("Extraordinarily_Long_Picture_Name_For_A_Button.png", Size(40, 20),
                       PlaceholderShape::Rectangle, false));
    EXPECT_FALSE(PlaceholderLabel::isEnabled()) << "headless runs keep plain placeholders";
}

TEST_F(PlaceholderLabelTest, TheLabelIsTheNameWithoutFolderAndExtension) {
    // Only the last extension goes, so "archive.tar.png" keeps ".tar". A dot at the very start
    // does not begin an extension, and a name without a dot stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Hand_Viwe.png", "Hand_Viwe"},
        {"clinics/teeth/Tooth_1.png", "Tooth_1"},
        {"Selected_Charater", "Selected_Charater"},
        {"archive.tar.png", "archive.tar"},
        {".hidden", ".hidden"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(PlaceholderLabel::textFor(name), text) << name;
    }
}

}  // namespace
}  // namespace engine
