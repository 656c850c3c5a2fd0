/*
 * Converts between PNG bytes and premultiplied RGBA pixels through libspng, and makes textures
 * from PNG files. Decoding checks the header against the side and pixel limits before it
 * allocates, then multiplies colour by alpha; encoding undoes that multiplication or drops alpha.
 * A separate path reads just the header for a picture's size. Failures come back as false with a
 * reason in an error string, except in the size reader, which gives no reason, and the texture
 * loader, which logs and returns null. Each call makes its own codec context, so nothing is shared
 * between calls.
 */
#include "engine/render/PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Lets PngContext free the context on every return path, including the early failures.
struct ContextRelease {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using PngContext = std::unique_ptr<spng_ctx, ContextRelease>;

// Metadata chunks are never needed; cap them so a hostile file cannot make
// the decoder buffer much.
constexpr size_t kMaxChunkBytes = size_t{8} << 20;
// The first limit bounds a single chunk, this one the total the decoder stores, so many small
// chunks are bounded too.
constexpr size_t kMaxChunkCacheBytes = size_t{16} << 20;

bool fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

bool failWith(std::string& error, const char* stage, int code) {
    return fail(error, std::string(stage) + ": " + spng_strerror(code));
}

// Computes x * y / 255 rounded to nearest without dividing, for x and y up to 255. With 200 and
// 128, t is 25728 and the result 100 (exactly 100.39); 255 and 255 give 255, so opaque white stays
// white.
uint8_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

// The outputs are reset first and filled only after the last check, so a failed call leaves a zero
// size and no pixels.
bool decodePng(const uint8_t* bytes, size_t size, int& width, int& height,
               std::vector<uint8_t>& premultiplied, std::string& error) {
    width = 0;
    height = 0;
    premultiplied.clear();
    if (!bytes || size == 0)
        return fail(error, "no data");
    PngContext context(spng_ctx_new(0));
    if (!context)
        return fail(error, "out of memory");
    spng_set_image_limits(context.get(), kMaxPictureSide, kMaxPictureSide);
    spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    if (int rc = spng_set_png_buffer(context.get(), bytes, size)) {
        return failWith(error, "reading", rc);
    }
    spng_ihdr header{};
    if (int rc = spng_get_ihdr(context.get(), &header))
        return failWith(error, "header", rc);
    if (header.width == 0 || header.height == 0 || header.width > uint32_t{kMaxPictureSide} ||
        header.height > uint32_t{kMaxPictureSide}) {
        return fail(error, "picture of " + std::to_string(header.width) + " x " +
                               std::to_string(header.height) + " is too large");
    }
    // Widened before multiplying, so the product can't wrap in 32 bits. Both limits matter: 8192 x
    // 8192 passes the side check but has 67108864 pixels, four times the allowed count.
    const size_t pixels = size_t{header.width} * header.height;
    if (pixels > kMaxPicturePixels) {
        return fail(error, "picture of " + std::to_string(pixels) + " pixels is too large");
    }
    size_t decodedSize = 0;
    if (int rc = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &decodedSize)) {
        return failWith(error, "size", rc);
    }
    // The loop below steps four bytes at a time and relies on this exact size.
    if (decodedSize != pixels * 4)
        return fail(error, "unexpected decoded size");

    std::vector<uint8_t> rgba(decodedSize);
    // The TRNS flag turns a transparency chunk, as palette pictures use, into alpha; without it
    // those pixels would come out opaque.
    if (int rc = spng_decode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8,
                                   SPNG_DECODE_TRNS)) {
        return failWith(error, "decoding", rc);
    }
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t alpha = rgba[i + 3];
        if (alpha == 255)
            continue;
        rgba[i] = mul255(rgba[i], alpha);
        rgba[i + 1] = mul255(rgba[i + 1], alpha);
        rgba[i + 2] = mul255(rgba[i + 2], alpha);
    }
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    premultiplied = std::move(rgba);
    return true;
}

// Writes width and height only on success, unlike decodePng, which zeroes them at the start. True
// vouches for the header alone: the picture data after it may still fail to decode.
bool readPngSize(const std::string& fullPath, int& width, int& height) {
    // The signature (8 bytes) and the header chunk (25) hold the size.
    constexpr size_t kHeaderBytes = 33;
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
        return false;
    uint8_t bytes[kHeaderBytes];
    const size_t got = std::fread(bytes, 1, kHeaderBytes, file);
    std::fclose(file);
    if (got != kHeaderBytes)
        return false;
    PngContext context(spng_ctx_new(0));
    if (!context || spng_set_png_buffer(context.get(), bytes, got) != 0)
        return false;
    spng_ihdr header{};
    if (spng_get_ihdr(context.get(), &header) != 0 || header.width == 0 || header.height == 0 ||
        header.width > uint32_t{kMaxPictureSide} || header.height > uint32_t{kMaxPictureSide} ||
        size_t{header.width} * header.height > kMaxPicturePixels)
        return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

bool encodePng(const Texture2D& texture, bool bottomUp, std::vector<uint8_t>& png,
               std::string& error, bool withAlpha) {
    return encodePng(texture.data(), texture.getPixelsWide(), texture.getPixelsHigh(), bottomUp,
                     png, error, withAlpha);
}

// Expects rows packed without padding. Rows are first rewritten into a separate buffer, so the
// caller's pixels stay untouched.
bool encodePng(const uint8_t* pixels, int width, int height, bool bottomUp,
               std::vector<uint8_t>& png, std::string& error, bool withAlpha) {
    png.clear();
    if (width <= 0 || height <= 0)
        return fail(error, "empty picture");

    const size_t channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> straight(static_cast<size_t>(width) * height * channels);
    for (int row = 0; row < height; ++row) {
        // With bottomUp and a height of 3, output rows 0, 1, 2 read source rows 2, 1, 0.
        const int sourceRow = bottomUp ? height - 1 - row : row;
        const uint8_t* in = pixels + static_cast<size_t>(sourceRow) * width * 4;
        uint8_t* out = straight.data() + static_cast<size_t>(row) * width * channels;
        for (int x = 0; x < width; ++x, in += 4, out += channels) {
            const uint32_t alpha = in[3];
            if (!withAlpha) {
                // Premultiplied colour is already the picture over black.
                std::copy(in, in + 3, out);
                continue;
            }
            out[3] = in[3];
            // Divides by alpha, rounding to nearest: 100 at alpha 128 becomes 199, which mul255
            // turns back into 100. Zero alpha has no colour to recover and would divide by zero;
            // the cap keeps a channel larger than its alpha from wrapping in the byte.
            for (int c = 0; c < 3; ++c) {
                out[c] = alpha == 0 ? 0
                                    : static_cast<uint8_t>(std::min<uint32_t>(
                                          (in[c] * 255u + alpha / 2) / alpha, 255u));
            }
        }
    }

    PngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        return fail(error, "out of memory");
    // Makes the encoder collect its output in memory, which spng_get_png_buffer below depends on.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (int rc = spng_set_ihdr(context.get(), &header))
        return failWith(error, "header", rc);
    // SPNG_FMT_PNG means the input already has the header's layout, so the channel count above
    // must agree with color_type.
    if (int rc = spng_encode_image(context.get(), straight.data(), straight.size(), SPNG_FMT_PNG,
                                   SPNG_ENCODE_FINALIZE)) {
        return failWith(error, "encoding", rc);
    }
    size_t length = 0;
    int rc = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &rc);
    if (!buffer)
        return failWith(error, "encoding", rc);
    const auto* begin = static_cast<const uint8_t*>(buffer);
    png.assign(begin, begin + length);
    std::free(buffer);  // the encoder hands its buffer over
    return true;
}

Texture2D* loadPngTexture(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(fullPath, bytes)) {
        log("cannot read picture %s", fullPath.c_str());
        return nullptr;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!decodePng(bytes.data(), bytes.size(), width, height, pixels, error)) {
        log("cannot decode picture %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setPath(fullPath);
    return texture;
}

}  // namespace engine
