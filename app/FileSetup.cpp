#include "app/FileSetup.h"

#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace tendwell::app {

bool prepareFiles(const std::string& writable, const std::string& assets, std::string& error) {
    std::error_code status;
    if (!assets.empty() && !std::filesystem::is_directory(assets, status)) {
        error = "the asset pack " + assets + " is not a directory";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setWritablePath(writable);
    if (!std::filesystem::is_directory(files.getWritablePath(), status)) {
        error = "cannot create the writable directory " + writable;
        return false;
    }
    // A save killed half-way leaves its temporary file; nothing else would remove it.
    engine::FileUtils::removeStaleTemporaries(files.getWritablePath());
    // The pack overrides the placeholders name by name: whatever the search
    // paths do not hold, the catalog stands in for.
    files.setSearchPaths(assets.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{assets});
    engine::UserDefault::instance().setFilePath(files.getWritablePath() + "UserDefault.xml");
    engine::AssetCatalog::instance().loadBuiltIn();
    return true;
}

}  // namespace tendwell::app
