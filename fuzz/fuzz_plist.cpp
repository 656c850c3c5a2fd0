// Feeds arbitrary bytes to the particle property-list reader, and whatever
// embedded picture it accepts to the picture decoder behind it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ParticleConfig config;
    std::string error;
    if (!engine::ParticleConfig::fromBytes(data, size, config, error))
        return 0;
    if (!config.textureImageData.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        if (engine::decodeEmbeddedImage(config.textureImageData, width, height, pixels, error) &&
            pixels.size() != size_t(width) * size_t(height) * 4) {
            __builtin_trap();
        }
    }
    return 0;
}
