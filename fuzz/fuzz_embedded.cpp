// Feeds arbitrary bytes to the decoder of a particle file's embedded
// picture, both as the base64 text a file holds and, base64-encoded first,
// as the bytes inside it (so that the inflater and the PNG decoder behind
// it see the input directly). A picture it accepts is whole; inflating is
// bounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/EmbeddedImage.h"

namespace {

std::string base64(const uint8_t* data, size_t size) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t group = uint32_t(data[i]) << 16 |
                               (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0) |
                               (i + 2 < size ? uint32_t(data[i + 2]) : 0);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[group & 63] : '=';
    }
    return out;
}

void decode(std::string_view text) {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (engine::decodeEmbeddedImage(text, width, height, pixels, error) &&
        pixels.size() != size_t(width) * size_t(height) * 4) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode(std::string_view(reinterpret_cast<const char*>(data), size));
    decode(base64(data, size));
    std::vector<uint8_t> inflated;
    std::string error;
    if (engine::inflateBounded(data, size, 1u << 16, inflated, error) &&
        inflated.size() > (1u << 16)) {
        __builtin_trap();
    }
    return 0;
}
