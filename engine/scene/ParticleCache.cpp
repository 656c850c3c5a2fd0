/*
 * Turns a particle file into a parsed configuration plus its picture and keeps the result for
 * later calls. load compares the file's size and write time with the stored entry; on a mismatch
 * readDefinition reads and parses the bytes, then resolveTexture looks for the picture. Failures
 * are stored like successes, so a broken file is not parsed again until its size or write time
 * changes or removeAll drops the entry.
 */
#include "engine/scene/ParticleCache.h"

#include <filesystem>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EmbeddedImage.h"

namespace engine {
namespace {

// Keeps the trailing slash so that a bare file name can be appended directly: "fx/fire.plist"
// gives "fx/", and a name without a slash gives an empty string.
std::string directoryOf(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

/// The texture a property list asks for: a picture file beside the list or
/// on the search paths, else the embedded picture, else the catalog's stand-in
/// for the named picture, else none. False only for a corrupt embedded picture.
bool resolveTexture(const ParticleConfig& config, const std::string& plistName,
                    RefPtr<Texture2D>& texture, std::string& error) {
    texture.reset();
    FileUtils& files = FileUtils::instance();
    for (const std::string& candidate : particleTextureCandidates(config, plistName)) {
        if (FileUtils::isSafeRelativeName(candidate) &&
            !files.fullPathForFilename(candidate).empty()) {
            texture = TextureCache::instance().addImage(candidate);
            // A picture that exists but yields no texture does not end the search; the next
            // candidate is tried.
            if (texture)
                return true;
        }
    }
    if (!config.textureImageData.empty()) {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        if (!decodeEmbeddedImage(config.textureImageData, width, height, pixels, error)) {
            return false;
        }
        texture = Texture2D::createWithPixels(width, height, std::move(pixels));
        return true;
    }
    const std::string base = baseNameOf(config.textureFileName);
    if (!base.empty() && AssetCatalog::instance().peek(base)) {
        texture = TextureCache::instance().addImage(base);
    }
    return true;
}

ParticleDefinition readDefinition(const std::string& plistName, const std::string& fullPath) {
    ParticleDefinition definition;
    std::vector<uint8_t> bytes;
    // Each stage runs only if the one before it succeeded, and the failing stage leaves its reason
    // in definition.error.
    if (!FileUtils::readFile(fullPath, bytes)) {
        definition.error = "cannot be read";
    } else if (ParticleConfig::fromBytes(bytes.data(), bytes.size(), definition.config,
                                         definition.error) &&
               resolveTexture(definition.config, plistName, definition.texture, definition.error)) {
        definition.usable = true;
    }
    if (!definition.usable) {
        log("%s: %s", plistName.c_str(), definition.error.c_str());
    }
    return definition;
}

}  // namespace

std::vector<std::string> particleTextureCandidates(const ParticleConfig& config,
                                                   const std::string& plistName) {
    const std::string base = baseNameOf(config.textureFileName);
    if (base.empty()) {
        return {};
    }
    // With "fx/fire.plist" and a stored "C:\art\spark.png" the names are "fx/spark.png", then
    // "spark.png". For a plist without a directory both are equal and one is returned.
    const std::string beside = directoryOf(plistName) + base;
    return beside == base ? std::vector<std::string>{base} : std::vector<std::string>{beside, base};
}

ParticleCache& ParticleCache::instance() {
    static ParticleCache cache;
    return cache;
}

const ParticleDefinition& ParticleCache::load(const std::string& plistName,
                                              const std::string& fullPath) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(fullPath, error);
    const auto written = std::filesystem::last_write_time(fullPath, error);
    const int64_t modified = error ? 0 : written.time_since_epoch().count();
    // The name is part of the key: it decides which picture sits beside the file.
    const std::string key = plistName + '\n' + fullPath;
    const auto found = _definitions.find(key);
    if (found != _definitions.end() && found->second.size == size &&
        found->second.modified == modified) {
        return found->second.definition;
    }
    // The entry is overwritten in place, so references returned earlier for this key see the new
    // content. Growth of the map leaves them valid; removeAll does not.
    Entry& entry = _definitions[key];
    entry.size = size;
    entry.modified = modified;
    entry.definition = readDefinition(plistName, fullPath);
    return entry.definition;
}

}  // namespace engine
