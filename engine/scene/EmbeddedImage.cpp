/*
 * Turns base64 text into premultiplied pixels in stages, each able to end the work with an error
 * text: the characters become bytes, a gzip or zlib wrapper is inflated under a size limit, and
 * what is left has to carry a PNG signature before the PNG decoder gets it. The wrapper is
 * recognised by its leading bytes alone, so plain and compressed PNGs go through the same call.
 */
#include "engine/scene/EmbeddedImage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

#include <zlib.h>

#include "engine/render/PngCodec.h"

namespace engine {
namespace {

// Both marks lie above 63, the largest value of a base64 character, so neither can be mistaken for
// data.
constexpr uint8_t kInvalid = 0xff;
constexpr uint8_t kSkip = 0xfe;

constexpr std::array<uint8_t, 256> makeBase64Table() {
    std::array<uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(alphabet[i])] = i;
    for (char blank : {' ', '\t', '\r', '\n'})
        table[static_cast<uint8_t>(blank)] = kSkip;
    return table;
}

constexpr auto kBase64Table = makeBase64Table();

bool isGzip(const std::vector<uint8_t>& b) {
    return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b;
}

// The low four bits name deflate, and the two header bytes read as one big-endian number are a
// multiple of 31: 0x78 0x9c gives 30876 = 31 * 996.
bool isZlib(const std::vector<uint8_t>& b) {
    return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;
}

bool isPng(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    // Between characters this is 0, 2, 4 or 6, and 6 only after the first character of a group,
    // which is what the final test rejects.
    int bits = 0;
    size_t padding = 0;
    for (char ch : text) {
        if (ch == '=') {
            ++padding;
            continue;
        }
        const uint8_t value = kBase64Table[static_cast<uint8_t>(ch)];
        if (value == kSkip)
            continue;
        // Data after padding means two streams were glued together.
        if (value == kInvalid || padding > 0)
            return false;
        // For "TWFu", T (19) and W (22) make 1238 in 12 bits; shifting out the low 4 leaves 77,
        // 'M'. Bits already written stay in the group, but the cast to a byte drops them.
        group = (group << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    // A final group of one character cannot encode a byte.
    return bits < 6 && padding <= 2;
}

bool inflateBounded(const uint8_t* data, size_t size, size_t maxSize, std::vector<uint8_t>& out,
                    std::string& error) {
    out.clear();
    // zlib counts its input in a uInt, so a larger size would be cut short by the cast below.
    if (size > UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    z_stream stream{};
    // 15 window bits, +32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start inflating";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);

    std::array<uint8_t, 16384> chunk;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            error = status == Z_BUF_ERROR ? "compressed data truncated"
                                          : std::string("compressed data corrupt (") +
                                                (stream.msg ? stream.msg : "inflate failed") + ")";
            inflateEnd(&stream);
            return false;
        }
        const size_t produced = chunk.size() - stream.avail_out;
        // Tested before the append, so the output never holds more than maxSize bytes, however far
        // a small input expands.
        if (out.size() + produced > maxSize) {
            error = "compressed data inflates past " + std::to_string(maxSize) + " bytes";
            inflateEnd(&stream);
            return false;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            error = "compressed data truncated";
            inflateEnd(&stream);
            return false;
        }
    }
    inflateEnd(&stream);
    return true;
}

bool decodeEmbeddedImage(std::string_view base64, int& width, int& height,
                         std::vector<uint8_t>& premultiplied, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!decodeBase64(base64, bytes)) {
        error = "embedded image is not base64";
        return false;
    }
    // A bare PNG skips this step: its first byte, 0x89, fits neither header.
    if (isGzip(bytes) || isZlib(bytes)) {
        std::vector<uint8_t> inflated;
        if (!inflateBounded(bytes.data(), bytes.size(), kMaxEmbeddedImageBytes, inflated, error)) {
            error = "embedded image: " + error;
            return false;
        }
        bytes = std::move(inflated);
    }
    if (!isPng(bytes)) {
        error = "embedded image is not a PNG";
        return false;
    }
    if (!decodePng(bytes.data(), bytes.size(), width, height, premultiplied, error)) {
        error = "embedded image: " + error;
        return false;
    }
    return true;
}

}  // namespace engine
