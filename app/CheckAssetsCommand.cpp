#include "app/CheckAssetsCommand.h"

#include <cstdio>
#include <filesystem>

#include "app/AssetPackChecker.h"
#include "app/AssetReport.h"
#include "app/CatalogSections.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace tendwell::app {

int runCheckAssets(const CheckAssetsOptions& options) {
    std::error_code status;
    if (!std::filesystem::is_directory(options.pack, status)) {
        std::fprintf(stderr, "tendwell check-assets: %s is not a directory\n",
                     options.pack.c_str());
        return 1;
    }
    engine::AssetCatalog catalog;
    // The game's own catalog, wherever the program found it, unless told otherwise.
    const std::string catalogPath = options.catalog.empty()
                                        ? engine::AssetCatalog::instance().getBuiltInPath()
                                        : options.catalog;
    if (options.catalog.empty()) {
        catalog.setBuiltInPath(catalogPath);
        catalog.loadBuiltIn();
    } else if (!catalog.loadFile(options.catalog)) {
        std::fprintf(stderr, "tendwell check-assets: cannot use the catalog %s\n",
                     options.catalog.c_str());
        return 1;
    }
    // The readers log their complaints; the report below says the same once.
    engine::setLogToStderr(false);
    const AssetPackReport report = AssetPackChecker(catalog).check(options.pack);
    engine::setLogToStderr(true);

    std::string catalogText;
    engine::FileUtils::readTextFile(catalogPath, catalogText);
    CatalogSections sections;
    sections.read(catalogText);
    const AssetReport formatted(report, catalog, sections);
    std::fputs(options.json ? formatted.json().c_str() : formatted.text().c_str(), stdout);
    return report.isRight() ? 0 : 1;
}

}  // namespace tendwell::app
