/*
 * Feeds hand-written XML to PropertyList::parse and checks which values can be read back and which
 * texts are refused with which message. Each test wraps its entries with plistDocument, so only
 * the content of the top dictionary differs. One test covers the kinds of value, a parameterised
 * one covers number texts, and the last covers keys and values in the wrong order.
 */
#include "engine/scene/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

#include "ParticleTestSupport.h"

namespace engine {
namespace {

bool parse(PropertyList& plist, const std::string& text, std::string& error) {
    return plist.parse(text.data(), text.size(), error);
}

TEST(PropertyListTest, ReadsPlainValuesAndSkipsNestedOnes) {
    PropertyList plist;
    std::string error;
    ASSERT_TRUE(parse(plist,
                      testing::plistDocument("<key>real</key><real> -2.5e1 </real>"
                                             "<!-- a comment between entries -->"
                                             "<key>integer</key><integer>771</integer>"
                                             "<key>empty</key><integer></integer>"
                                             "<key>yes</key><true/><key>no</key><false/>"
                                             "<key>nested</key><dict><key>inner</key><real>1</real>"
                                             "</dict>"
                                             "<key>list</key><array><real>1</real></array>"
                                             "<key>name</key><string>fire &amp; ice.png</string>"),
                      error))
        << error;

    // The text -2.5e1 means -25, and the spaces around it inside the element do not matter.
    EXPECT_EQ(plist.getNumber("real"), -25.0);
    EXPECT_EQ(plist.getNumber("integer"), 771.0);
    EXPECT_EQ(plist.getNumber("empty"), 0.0) << "designer tools leave zero values empty";
    EXPECT_EQ(plist.getNumber("yes"), 1.0);
    EXPECT_EQ(plist.getNumber("no"), 0.0);
    EXPECT_EQ(plist.getString("name"), "fire & ice.png");
    EXPECT_FALSE(plist.has("nested"));
    EXPECT_FALSE(plist.has("inner")) << "keys of nested dictionaries are not top-level keys";
    EXPECT_FALSE(plist.has("list"));
    // Asking for the wrong kind gives no value instead of a conversion: a string is not read as a
    // number, nor a number as a string.
    EXPECT_FALSE(plist.getNumber("name").has_value());
    EXPECT_FALSE(plist.getString("real").has_value());
    // Eight top-level keys go in; nested and list are dropped, which leaves real, integer, empty,
    // yes, no and name.
    EXPECT_EQ(plist.size(), 6u);
}

struct BadNumberCase {
    const char* text;
};

class PropertyListNumberTest : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(PropertyListNumberTest, RefusesWhatIsNotAFiniteNumber) {
    PropertyList plist;
    std::string error;
    const std::string entry = std::string("<key>speed</key><real>") + GetParam().text + "</real>";
    EXPECT_FALSE(parse(plist, testing::plistDocument(entry), error));
    // The message must name the key, here speed, so that the bad entry can be found in a long
    // file.
    EXPECT_NE(error.find("speed: not a number"), std::string::npos) << error;
}

// Some cases start with a valid number and go on with other characters (1.5.2, 12abc and 0,5), so
// reading a prefix is not enough. Others are words for non-finite values, and 1e999 lies beyond
// the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Texts, PropertyListNumberTest,
                         ::testing::Values(BadNumberCase{"fast"}, BadNumberCase{"1.5.2"},
                                           BadNumberCase{"12abc"}, BadNumberCase{"nan"},
                                           BadNumberCase{"inf"}, BadNumberCase{"1e999"},
                                           BadNumberCase{"0,5"}));

TEST(PropertyListTest, ValueOutOfPlaceIsAnError) {
    PropertyList plist;
    std::string error;
    EXPECT_FALSE(
        parse(plist, testing::plistDocument("<real>1</real><key>a</key><real>1</real>"), error));
    EXPECT_EQ(error, "expected <key>, found <real>");
    // Two keys in a row: the error names the first one, a, which was left without a value, and not
    // b.
    EXPECT_FALSE(
        parse(plist, testing::plistDocument("<key>a</key><key>b</key><real>1</real>"), error));
    EXPECT_EQ(error, "a has no value");
}

}  // namespace
}  // namespace engine
