/*
 * Builds the inputs that particle tests hand to the engine: a temporary directory at the head of
 * the search paths, property-list text, and bytes in base64, deflate and PNG form. The entry
 * helpers return fragments that are joined and passed to plistDocument; the binary helpers return
 * vectors that AssetDirectory can write to disk or base64Encode can turn into text for a string
 * entry. AssetDirectory changes the shared FileUtils instance for as long as it lives, while the
 * other helpers keep no state. deflateBytes and pngBytes report failures through non-fatal
 * expectations, so the calling test runs on.
 */
#pragma once

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"

namespace engine::testing {

/// A fresh directory put in front of the search paths for one test; the
/// previous search paths come back and the directory goes when it ends.
class AssetDirectory {
public:
    // The old search paths are copied before the body adds the new directory, so the list that the
    // destructor puts back does not contain it.
    AssetDirectory() : _savedSearchPaths(FileUtils::instance().getSearchPaths()) {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name is already taken, which draws another
        // random number; a real failure throws and ends the loop.
        do {
            _path = base / ("tendwell-particles-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(_path));
        FileUtils::instance().addSearchPath(_path.string(), true);
    }
    ~AssetDirectory() {
        FileUtils::instance().setSearchPaths(_savedSearchPaths);
        // With an error_code, remove_all does not throw file system errors, which would end the
        // program if they left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would restore the paths and remove the directory a second time, while the first
    // object still needs them.
    AssetDirectory(const AssetDirectory&) = delete;
    AssetDirectory& operator=(const AssetDirectory&) = delete;

    // The temporary stream closes at the end of the statement, so the content is on its way to
    // disk before the test reads it. Binary mode keeps line ends as given.
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(_path / name, std::ios::binary) << content;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::filesystem::path _path;
    std::vector<std::string> _savedSearchPaths;
};

/// An XML property list whose top dictionary holds `entries` (key/value elements).
inline std::string plistDocument(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

// std::to_string prints six decimals, so 0.5 becomes 0.500000 and anything below half a millionth
// becomes zero.
inline std::string realEntry(const std::string& key, double value) {
    return "  <key>" + key + "</key>\n  <real>" + std::to_string(value) + "</real>\n";
}

// Nothing is escaped here: a key or value with & or < must arrive already written as an entity.
inline std::string stringEntry(const std::string& key, const std::string& value) {
    return "  <key>" + key + "</key>\n  <string>" + value + "</string>\n";
}

inline std::string base64Encode(const std::vector<uint8_t>& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Three bytes form 24 bits, cut into four 6-bit digits; missing bytes count as zero and
        // their digits become '='. The single byte 0x4D gives 0x4D0000, digits 19 and 16, and so
        // "TQ==".
        const uint32_t group = (uint32_t(bytes[i]) << 16) |
                               (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? alphabet[group & 63] : '=';
    }
    return out;
}

enum class Wrapping { Gzip, Zlib };

inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& bytes, Wrapping wrapping) {
    z_stream stream{};
    // zlib reads 15 as a 32 KiB window with a zlib header; adding 16 asks for a gzip header and
    // trailer instead.
    const int windowBits = wrapping == Wrapping::Gzip ? 15 + 16 : 15;
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // The bound depends on the wrapping, so it is asked for after deflateInit2. With this much
    // room a single Z_FINISH call can end the stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

/// PNG bytes of a picture given row by row from the top (straight alpha).
inline std::vector<uint8_t> pngBytes(int width, int height, const std::vector<Color4B>& pixels) {
    Texture2D* texture = Texture2D::create(width, height);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Pixels are row-major: in a picture 4 wide, x 1 of row 2 is pixels[9]. The vector
            // needs width * height entries, as the index is not checked.
            texture->setPixel(x, row, pixels[size_t(row * width + x)]);
        }
    }
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_TRUE(encodePng(*texture, false, png, error)) << error;
    return png;
}

}  // namespace engine::testing
