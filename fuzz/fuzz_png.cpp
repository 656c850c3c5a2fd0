// Arbitrary bytes into the PNG decoder: whatever it cannot read it must
// reject with a reason, without crashing; whatever it accepts must keep the
// promises its callers build textures on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!engine::decodePng(data, size, width, height, pixels, error)) {
        if (error.empty() || !pixels.empty())
            __builtin_trap();
        return 0;
    }
    if (width <= 0 || height <= 0 || width > engine::kMaxPictureSide ||
        height > engine::kMaxPictureSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > engine::kMaxPicturePixels ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        __builtin_trap();
    }
    // Premultiplied: no colour channel above its alpha.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] > pixels[i + 3] || pixels[i + 1] > pixels[i + 3] ||
            pixels[i + 2] > pixels[i + 3]) {
            __builtin_trap();
        }
    }
    return 0;
}
