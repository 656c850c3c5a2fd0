/*
 * Checks the two decoding steps behind pictures embedded in particle files: base64 text to bytes,
 * and inflating those bytes under a size limit. Base64 runs as a table of texts, while the inflate
 * tests pack their own input and then shrink the limit or damage the stream.
 */
#include "engine/scene/EmbeddedImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParticleTestSupport.h"

namespace engine {
namespace {

// The decoded member is compared only when valid is true; for refused texts nothing is promised
// about the output bytes.
struct Base64Case {
    const char* text;
    bool valid;
    std::string decoded;
};

class Base64Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, DecodesStandardBase64) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(decodeBase64(GetParam().text, bytes), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().decoded);
    }
}

// Whitespace is skipped anywhere, even inside a group of four, and missing padding is accepted.
// "/+/+" uses the two symbols that the URL alphabet replaces: 63, 62, 63, 62 in six bits each join
// to ff ef fe.
INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Test,
    ::testing::Values(Base64Case{"", true, ""}, Base64Case{"TWFu", true, "Man"},
                      Base64Case{"TWE=", true, "Ma"}, Base64Case{"TQ==", true, "M"},
                      Base64Case{"TWE", true, "Ma"},  // padding left out
                      Base64Case{"TW\r\nFu\tTW E=", true, "ManMa"},
                      Base64Case{"/+/+", true, "\xff\xef\xfe"},
                      Base64Case{"T", false, ""},         // half a byte
                      Base64Case{"TWFuT", false, ""},     // dangling character
                      Base64Case{"TW-u", false, ""},      // URL alphabet is not ours
                      Base64Case{"TQ==TWFu", false, ""},  // data after the end
                      Base64Case{"TQ===", false, ""}));

TEST(InflateTest, InflatesWithinTheBoundAndRefusesBeyondIt) {
    const std::vector<uint8_t> original(5000, 'x');
    const std::vector<uint8_t> packed = testing::deflateBytes(original, testing::Wrapping::Gzip);
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(inflateBounded(packed.data(), packed.size(), 5000, out, error)) << error;
    EXPECT_EQ(out, original);

    // The limit is inclusive: 5000 bytes pass at 5000 and fail at 4999, and the message names the
    // limit.
    EXPECT_FALSE(inflateBounded(packed.data(), packed.size(), 4999, out, error));
    EXPECT_NE(error.find("inflates past 4999"), std::string::npos) << error;
}

TEST(InflateTest, RefusesCorruptAndTruncatedStreams) {
    std::vector<uint8_t> packed =
        testing::deflateBytes(std::vector<uint8_t>(300, 'y'), testing::Wrapping::Zlib);
    std::vector<uint8_t> out;
    std::string error;
    // A zlib stream ends in a four-byte checksum, so losing three bytes leaves the stream
    // unfinished even if all 300 bytes come out. The limit of 1000 is not what fails here.
    EXPECT_FALSE(inflateBounded(packed.data(), packed.size() - 3, 1000, out, error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    packed[packed.size() / 2] ^= 0x5a;
    packed.back() ^= 0xff;  // the checksum, in case the flip still inflates
    EXPECT_FALSE(inflateBounded(packed.data(), packed.size(), 1000, out, error));
}

}  // namespace
}  // namespace engine
