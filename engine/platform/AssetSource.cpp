/*
 * Finds assets by name across an ordered list of sources. A source turns a name into a location
 * string, empty when it has no such file, and ownerOf later maps a location back to the source
 * that can read it.
 */
#include "engine/platform/AssetSource.h"

#include <filesystem>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// A function-local static is built on first use, so sources can be added even during static
// initialisation.
std::vector<std::unique_ptr<AssetSource>>& sources() {
    static std::vector<std::unique_ptr<AssetSource>> list;
    return list;
}

}  // namespace

FolderAssetSource::FolderAssetSource(std::string directory) : _directory(std::move(directory)) {
    // Ends the directory in a slash, so locate can simply append the name: "data" becomes "data/".
    if (_directory.empty()) {
        _directory = "./";
    } else if (_directory.back() != '/') {
        _directory.push_back('/');
    }
}

std::string FolderAssetSource::locate(const std::string& name) const {
    // The name must stay inside the folder, however it was reached.
    if (!FileUtils::isSafeRelativeName(name)) {
        return "";
    }
    std::string candidate = _directory + name;
    std::error_code error;
    // With the error code, a failing file check gives false instead of throwing.
    return std::filesystem::is_regular_file(candidate, error) ? candidate : "";
}

bool FolderAssetSource::read(const std::string& location, std::vector<uint8_t>& bytes) const {
    return FileUtils::readFile(location, bytes);
}

void AssetSources::add(std::unique_ptr<AssetSource> source) {
    if (source) {
        sources().push_back(std::move(source));
    }
}

void AssetSources::clear() {
    sources().clear();
}

// The source added first wins when several have the name.
std::string AssetSources::locate(const std::string& name) {
    for (const auto& source : sources()) {
        std::string location = source->locate(name);
        if (!location.empty()) {
            return location;
        }
    }
    return "";
}

const AssetSource* AssetSources::ownerOf(const std::string& location) {
    for (const auto& source : sources()) {
        if (source->owns(location)) {
            return source.get();
        }
    }
    return nullptr;
}

}  // namespace engine
