/*
 * Runs escapedText over a table of inputs and compares each result with the exact text expected.
 * Printable ASCII and well-formed UTF-8 pass through, while control bytes, quotes, backslashes and
 * malformed sequences come out as escapes.
 */
#include "engine/base/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct EscapeCase {
    const char* label;
    std::string text;
    std::string shown;
};

class PrintableTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PrintableTextTest, ShowsOnlyPrintableText) {
    EXPECT_EQ(escapedText(GetParam().text), GetParam().shown);
}

// The NUL case gives its length, 4, because a string built from the bare pointer would end at the
// NUL. A malformed sequence is escaped byte by byte: E2 9C lacks its third byte and becomes
// \xE2\x9C. Labels become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    ::testing::Values(EscapeCase{"Plain", "pics/Hand_1.png", "pics/Hand_1.png"},
                      EscapeCase{"LineEndsAndTabs", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                      EscapeCase{"TerminalControl", "\x1b[2J\x07", "\\x1B[2J\\x07"},
                      EscapeCase{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7F"},
                      EscapeCase{"QuotesAndBackslash", "it's \"x\"\\", "it\\'s \\\"x\\\"\\\\"},
                      EscapeCase{"Utf8Kept", "H\xc3\xa4nde \xe2\x9c\x8b",
                                 "H\xc3\xa4nde \xe2\x9c\x8b"},
                      EscapeCase{"StrayContinuation", "\x80z", "\\x80z"},
                      EscapeCase{"TruncatedSequence", "a\xe2\x9c", "a\\xE2\\x9C"},
                      EscapeCase{"Overlong", "\xc0\xaf", "\\xC0\\xAF"},
                      EscapeCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                      EscapeCase{"PastUnicode", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace engine
