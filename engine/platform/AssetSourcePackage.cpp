// Compiled into the engine only in the phone build; elsewhere it is empty.
#if defined(__ANDROID__)

#include "engine/platform/AssetSourcePackage.h"

#include <memory>
#include <string_view>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The three methods meet at this prefix: locate puts it before the name, owns tests for it and
// read cuts it off again, so "package-assets:a.png" opens "a.png".
constexpr std::string_view kPrefix = "package-assets:";

struct AssetCloser {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
using AssetHandle = std::unique_ptr<AAsset, AssetCloser>;

}  // namespace

PackageAssetSource::PackageAssetSource(AAssetManager* manager) : _manager(manager) {}

std::string PackageAssetSource::locate(const std::string& name) const {
    if (_manager == nullptr || !FileUtils::isSafeRelativeName(name)) {
        return "";
    }
    // Opening the asset is the test for its existence; the handle closes it again on return, so
    // nothing stays open between locate and read.
    AssetHandle asset(AAssetManager_open(_manager, name.c_str(), AASSET_MODE_UNKNOWN));
    return asset ? std::string(kPrefix) + name : "";
}

bool PackageAssetSource::owns(const std::string& location) const {
    return location.starts_with(kPrefix);
}

bool PackageAssetSource::read(const std::string& location, std::vector<uint8_t>& bytes) const {
    bytes.clear();
    if (_manager == nullptr || !owns(location)) {
        return false;
    }
    const std::string name = location.substr(kPrefix.size());
    AssetHandle asset(AAssetManager_open(_manager, name.c_str(), AASSET_MODE_BUFFER));
    if (!asset) {
        return false;
    }
    const off64_t length = AAsset_getLength64(asset.get());
    // A negative length has to stop here, because the cast to size_t below would turn it into a
    // huge allocation.
    if (length < 0) {
        return false;
    }
    bytes.resize(static_cast<size_t>(length));
    size_t done = 0;
    // AAsset_read may deliver fewer bytes than asked for, so the loop continues from `done`. Zero
    // before the full length counts as failure, since it would otherwise repeat forever.
    while (done < bytes.size()) {
        const int got = AAsset_read(asset.get(), bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            bytes.clear();
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace engine

#endif
