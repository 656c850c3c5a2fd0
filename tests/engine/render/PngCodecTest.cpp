// PNG decoding and encoding: round trips, orientation and hostile input.

#include "engine/render/PngCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/ScratchDirectory.h"

namespace engine {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::makeTexture;

// Exercises encodePng, decodePng and loadPngTexture against each other and against damaged bytes.
// The decode and encode helpers gather the out-parameters into values, so most tests build a small
// texture, encode it and compare the decoded bytes. Inputs the encoder would not produce come from
// pngClaiming, which assembles a file by hand. The last test goes through real files in a scratch
// directory.
struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
};

Decoded decode(const std::vector<uint8_t>& bytes) {
    Decoded d;
    d.ok = decodePng(bytes.data(), bytes.size(), d.width, d.height, d.pixels, d.error);
    return d;
}

std::vector<uint8_t> encode(const Texture2D& texture, bool bottomUp, bool withAlpha = true) {
    std::vector<uint8_t> png;
    std::string error;
    // A failed expectation does not stop the helper, so the caller still gets whatever bytes were
    // written.
    EXPECT_TRUE(encodePng(texture, bottomUp, png, error, withAlpha)) << error;
    return png;
}

// A well-formed PNG whose header claims `width` x `height` with one small
// (wrong-sized) image chunk: enough to reach the size checks.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        // The length is big-endian and counts the data only, while the checksum below covers the
        // type and the data. A wrong checksum could get the file rejected before its size is
        // looked at.
        png.insert(png.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
        png.insert(png.end(),
                   {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    };
    chunk("IHDR", {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                   uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8),
                   uint8_t(height), 8, 6, 0, 0, 0});
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

class PngCodecTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(PngCodecTest, RoundTripKeepsEveryPremultipliedPixel) {
    // All alphas with colours at the premultiplied limits and in between. The
    // file stores straight colour: written premultiplied, decoding would
    // darken every translucent pixel a second time.
    std::vector<uint8_t> pixels;
    // 256 alphas fill the 16 x 16 texture exactly. No channel exceeds its alpha, as premultiplied
    // colour requires. Rounding straight colour to 8 bits errs by at most half a step, which
    // multiplying by alpha / 255 shrinks, so an exact match is possible: 1 at alpha 3 is stored as
    // 85 and returns as 85 * 3 / 255 = 1.
    for (int a = 0; a < 256; ++a) {
        pixels.insert(pixels.end(), {uint8_t(a), uint8_t(a / 2), uint8_t(a / 3), uint8_t(a)});
    }
    RefPtr<Texture2D> texture(Texture2D::createWithPixels(16, 16, pixels));
    const Decoded d = decode(encode(*texture, false));

    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 16);
    EXPECT_EQ(d.pixels, pixels);
}

TEST_F(PngCodecTest, BottomUpWritesTheFirstRowAtTheBottom) {
    RefPtr<Texture2D> target = makeTexture(1, 2, {kRed, kBlue});  // first row = bottom
    const Decoded upright = decode(encode(*target, true));
    const Decoded asStored = decode(encode(*target, false));
    ASSERT_TRUE(upright.ok && asStored.ok);
    EXPECT_EQ(upright.pixels, (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
    EXPECT_EQ(asStored.pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST_F(PngCodecTest, WithoutAlphaWritesThePictureOverBlack) {
    RefPtr<Texture2D> half = makeTexture(1, 1, {Color4B{100, 50, 0, 128}});
    const Decoded d = decode(encode(*half, false, false));
    ASSERT_TRUE(d.ok);
    // Premultiplied colour over black is the colour itself, so only alpha changes. Dividing by
    // alpha first would give 199 for red instead of 100.
    EXPECT_EQ(d.pixels, (std::vector<uint8_t>{100, 50, 0, 255}));
}

TEST_F(PngCodecTest, EmptyTextureIsNotEncoded) {
    RefPtr<Texture2D> empty(Texture2D::create(0, 0));
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_FALSE(encodePng(*empty, false, png, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PngCodecTest, DamagedInputIsRejectedWithAReason) {
    RefPtr<Texture2D> texture = makeTexture(2, 1, {kRed, kBlue});
    const std::vector<uint8_t> good = encode(*texture, false);
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x55;  // inside the image data: its checksum fails

    // The cuts follow the chunk layout: 8 bytes are the signature, and 20 add the length, the type
    // and the width but not the height. The closing chunk takes 12 bytes, so dropping 20 also
    // removes the image chunk's checksum and the last 4 bytes of its data.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the image data", std::vector<uint8_t>(good.begin(), good.end() - 20)},
        {"corrupted byte", flipped},
        {"too wide", pngClaiming(kMaxPictureSide + 1, 1)},
        {"too many pixels", pngClaiming(kMaxPictureSide, kMaxPictureSide)},
        {"zero height", pngClaiming(4, 0)},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        const Decoded d = decode(bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_FALSE(d.error.empty());
        // A rejected picture must not hand back partly decoded pixels.
        EXPECT_TRUE(d.pixels.empty());
    }
}

TEST_F(PngCodecTest, LoadedTextureRemembersItsFile) {
    testing::ScratchDirectory directory;
    RefPtr<Texture2D> texture = makeTexture(2, 1, {kRed, kBlue});
    const std::vector<uint8_t> png = encode(*texture, false);
    // Building the string from iterators keeps zero bytes, which a C string would end at.
    const std::string path = directory.write("picture.png", std::string(png.begin(), png.end()));

    RefPtr<Texture2D> loaded(loadPngTexture(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getPath(), path);
    EXPECT_EQ(loaded->pixelAt(1, 0), kBlue);

    directory.write("broken.png", "not a picture");
    // Unreadable content and a missing file both come back as a null texture.
    EXPECT_EQ(loadPngTexture(directory / "broken.png"), nullptr);
    EXPECT_EQ(loadPngTexture(directory / "missing.png"), nullptr);
}

}  // namespace
}  // namespace engine
