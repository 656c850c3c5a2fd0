/*
 * Checks that typed settings survive the way into an XML file and back, and what the store does
 * when that file is missing, damaged or partly wrong. Round-trip tests set values, flush them and
 * read them through a second store on the same path, so the answers come from disk and not from
 * memory. Other tests write the file by hand first and then call setFilePath, which is enough to
 * have it read. Failures show in the result of flush and in the captured log lines.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ScratchDirectory;

class UserDefaultTest : public ::testing::Test {
protected:
    std::string storePath() const { return scratch / "UserDefault.xml"; }

    /// A second store reading the same file, as the next run of the game would.
    UserDefault reopen() const {
        UserDefault next;
        next.setFilePath(storePath());
        return next;
    }

    ScratchDirectory scratch;
    UserDefault store;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReload) {
    store.setFilePath(storePath());
    store.setBoolForKey("on", true);
    store.setBoolForKey("off", false);
    store.setIntegerForKey("int.min", std::numeric_limits<int>::min());
    store.setIntegerForKey("int.max", std::numeric_limits<int>::max());
    store.setFloatForKey("AdScaleRatio", 1.0f);
    // Neither 0.1f nor 0.1 is exact in binary, so the file needs enough digits to get the same
    // bits back; nine always do for a float and seventeen for a double. The smallest float, about
    // 1.4e-45, would turn into zero with a fixed number of decimals.
    store.setFloatForKey("float.tenth", 0.1f);
    store.setFloatForKey("float.tiny", std::numeric_limits<float>::denorm_min());
    store.setDoubleForKey("double.tenth", 0.1);
    store.setDoubleForKey("double.big", -1.7976931348623157e308);
    ASSERT_TRUE(store.flush());

    const UserDefault next = reopen();
    EXPECT_TRUE(next.getBoolForKey("on"));
    // The default of true shows that the value was stored, since a missing key would answer true
    // here.
    EXPECT_FALSE(next.getBoolForKey("off", true));
    EXPECT_EQ(next.getIntegerForKey("int.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(next.getIntegerForKey("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(next.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(next.getFloatForKey("float.tenth"), 0.1f);
    EXPECT_EQ(next.getFloatForKey("float.tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(next.getDoubleForKey("double.tenth"), 0.1);
    EXPECT_EQ(next.getDoubleForKey("double.big"), -1.7976931348623157e308);
}

TEST_F(UserDefaultTest, StringsSurviveFlushAndReloadExactly) {
    // These are texts that XML tends to change: blanks at the edges, a carriage return that
    // parsers turn into a line feed, and characters that need escaping. The last one already looks
    // like an entity, so its ampersand must be escaped once more, or it would come back as a bare
    // "&".
    const std::vector<std::string> texts = {
        "",
        " ",
        "  padded  ",
        "a<b & c>\"d'",
        "two\nlines\r\nand\ttab",
        "]]> <!--",
        "\xc3\xa9t\xc3\xa9",
        "&amp;",
    };
    store.setFilePath(storePath());
    for (size_t i = 0; i < texts.size(); ++i) {
        store.setStringForKey("s" + std::to_string(i), texts[i]);
    }
    ASSERT_TRUE(store.flush());

    const UserDefault next = reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string key = "s" + std::to_string(i);
        // An empty string that was stored must differ from a key that was lost, so the key is
        // checked as well as the text.
        EXPECT_TRUE(next.hasKey(key)) << key;
        EXPECT_EQ(next.getStringForKey(key, "fallback"), texts[i]) << key;
    }
}

TEST_F(UserDefaultTest, FileIsTheDocumentedXml) {
    store.setFilePath(storePath());
    store.setFloatForKey("AdScaleRatio", 1);
    store.setBoolForKey("b", true);
    ASSERT_TRUE(store.flush());

    const std::string xml = scratch.read("UserDefault.xml");
    EXPECT_NE(xml.find("<settings>"), std::string::npos) << xml;
    // The whole float is written as 1, without decimals, and the name of the element carries the
    // type.
    EXPECT_NE(xml.find("<float key=\"AdScaleRatio\">1</float>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<bool key=\"b\">true</bool>"), std::string::npos) << xml;
}

TEST_F(UserDefaultTest, HandWrittenFileIsReadWithNumbersConvertingButNotText) {
    scratch.write("UserDefault.xml",
                  "<?xml version=\"1.0\"?>\n<settings>\n"
                  "  <int key=\"count\">3</int>\n"
                  "  <double key=\"ratio\">2.5</double>\n"
                  "  <string key=\"name\">7</string>\n"
                  "</settings>\n");
    store.setFilePath(storePath());

    // Numbers cross over between types: 3 reads as 3.0f or true, and 2.5 as an int loses its
    // fraction and gives 2. The string "7" is not parsed, so the caller's default of -1 comes
    // back, and a number does not serve as text either.
    EXPECT_EQ(store.getFloatForKey("count"), 3.0f);
    EXPECT_EQ(store.getIntegerForKey("ratio"), 2);
    EXPECT_TRUE(store.getBoolForKey("count"));
    EXPECT_EQ(store.getIntegerForKey("name", -1), -1);
    EXPECT_EQ(store.getStringForKey("count", "none"), "none");
}

TEST_F(UserDefaultTest, MissingFileReadsAsEmptyStoreAndIsLogged) {
    LogCapture log;
    store.setFilePath(storePath());
    EXPECT_FALSE(store.hasKey("AdScaleRatio"));
    // The message is found by the path it contains, so the log must say which file was missing.
    EXPECT_EQ(log.count(storePath()), 1);
}

// Takes the scratch directory and the store from the plain fixture and adds the file content as
// the parameter.
class CorruptSettingsTest : public UserDefaultTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptSettingsTest, ReadsAsEmptyStoreAndIsLogged) {
    // A value set before the file is chosen; its absence later shows that setFilePath drops what
    // was in memory even when the file gives nothing in return.
    store.setIntegerForKey("from.memory", 1);
    scratch.write("UserDefault.xml", GetParam());
    LogCapture log;

    store.setFilePath(storePath());

    EXPECT_FALSE(store.hasKey("from.memory"));
    // Two of the contents do hold a key "a", one under a root that is never closed and one under a
    // root with another name; neither may be kept in part.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(log.count(storePath()), 1) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptSettingsTest,
                         ::testing::Values("", "not xml at all", "<settings><int key=\"a\">1</int>",
                                           "<other><int key=\"a\">1</int></other>",
                                           "\x89PNG\r\n\x1a\n\0\0"));

TEST_F(UserDefaultTest, BadEntriesAreSkippedAndTheRestKept) {
    scratch.write("UserDefault.xml",
                  "<settings>"
                  "<int key=\"good\">5</int>"
                  "<int key=\"notanumber\">five</int>"
                  "<int key=\"overflow\">99999999999</int>"
                  "<bool key=\"yes\">yes</bool>"
                  "<int>7</int>"
                  "<colour key=\"c\">red</colour>"
                  "<float key=\"also.good\">0.5</float>"
                  "</settings>");
    LogCapture log;
    store.setFilePath(storePath());

    EXPECT_EQ(store.getIntegerForKey("good"), 5);
    EXPECT_EQ(store.getFloatForKey("also.good"), 0.5f);
    for (const char* key : {"notanumber", "overflow", "yes", "c"}) {
        EXPECT_FALSE(store.hasKey(key));
    }
    // One line for each skipped entry: the word five, 99999999999, which is beyond the int maximum
    // of 2147483647, the bool "yes", the int without a key, and the unknown element colour.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(UserDefaultTest, LeftoverTemporaryFileFromACrashKeepsTheOldContent) {
    store.setFilePath(storePath());
    store.setFloatForKey("AdScaleRatio", 1);
    ASSERT_TRUE(store.flush());
    // A crash after writing the temporary file but before the rename leaves it behind.
    scratch.write("UserDefault.xml.tmp.Ab12Cd", "<settings><float key=\"AdScaleRatio\">2");

    // Only UserDefault.xml itself is read, so the value is still 1 and not the 2 from the
    // unfinished file.
    store.reload();
    EXPECT_EQ(store.getFloatForKey("AdScaleRatio"), 1.0f);

    // The leftover must not get in the way of the next write either.
    store.setFloatForKey("AdScaleRatio", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(reopen().getFloatForKey("AdScaleRatio"), 3.0f);
}

TEST_F(UserDefaultTest, WithoutAFileTheStoreLivesInMemoryOnly) {
    store.setStringForKey("k", "v");
    LogCapture log;

    // No file path was set, so flush has nowhere to write: it returns false and logs one line, and
    // the value stays readable.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store.getStringForKey("k"), "v");
    EXPECT_TRUE(scratch.list().empty());
}

TEST_F(UserDefaultTest, FlushIntoAMissingDirectoryFailsAndIsLogged) {
    store.setFilePath(scratch / "gone/UserDefault.xml");
    store.setIntegerForKey("k", 1);
    // Made after setFilePath, so that a message about the missing file is not taken for one from
    // flush.
    LogCapture log;

    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(store.getIntegerForKey("k"), 1);
}

TEST_F(UserDefaultTest, DeletedKeysAreNotWritten) {
    store.setFilePath(storePath());
    store.setIntegerForKey("keep", 1);
    store.setIntegerForKey("drop", 2);
    store.deleteValueForKey("drop");
    ASSERT_TRUE(store.flush());

    const UserDefault next = reopen();
    // The key that was kept shows that the file was written and read, so the absence of "drop" is
    // not just that of an empty store.
    EXPECT_TRUE(next.hasKey("keep"));
    EXPECT_FALSE(next.hasKey("drop"));
}

}  // namespace
}  // namespace engine
