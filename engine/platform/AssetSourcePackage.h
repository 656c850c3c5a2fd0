#pragma once

// The phone build only: the app package's assets through the platform's
// asset manager.
#if defined(__ANDROID__)

#include <android/asset_manager.h>

#include "engine/platform/AssetSource.h"

namespace engine {

/// The files under assets/ of the app package. Locations are
/// "package-assets:NAME"; they name no file of the file system.
class PackageAssetSource : public AssetSource {
public:
    /// `manager` must stay valid while the source is in use (the host keeps
    /// a global reference to its Java object).
    explicit PackageAssetSource(AAssetManager* manager);

    std::string locate(const std::string& name) const override;
    bool owns(const std::string& location) const override;
    bool read(const std::string& location, std::vector<uint8_t>& bytes) const override;

private:
    AAssetManager* _manager;
};

}  // namespace engine

#endif
