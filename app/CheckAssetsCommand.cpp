/*
 * Checks one asset pack against a catalog and prints the findings as text. The directory and the
 * catalog are settled first, either failure ending with a message on stderr and status 1; then the
 * checker runs once, and its three lists and a summary line go to stdout.
 */
#include "app/CheckAssetsCommand.h"

#include <cstdio>
#include <filesystem>

#include "app/AssetPackChecker.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"

namespace tendwell::app {

int runCheckAssets(const CheckAssetsOptions& options) {
    std::error_code status;
    // With the error code argument, a path that cannot be examined counts as no directory instead
    // of throwing.
    if (!std::filesystem::is_directory(options.pack, status)) {
        std::fprintf(stderr, "tendwell check-assets: %s is not a directory\n",
                     options.pack.c_str());
        return 1;
    }
    engine::AssetCatalog catalog;
    if (options.catalog.empty()) {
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

    for (const std::string& name : report.missing) {
        std::printf("missing: %s\n", engine::escapedText(name).c_str());
    }
    for (const AssetProblem& problem : report.unreadable) {
        std::printf("unreadable: %s (%s)\n", engine::escapedText(problem.name).c_str(),
                    problem.reason.c_str());
    }
    for (const std::string& name : report.notInCatalog) {
        // File names come from the pack: a control character in one would reach the terminal.
        std::printf("not in the catalog: %s\n", engine::escapedText(name).c_str());
    }
    // The arithmetic is unsigned and relies on an asset being in only one of the two lists. With
    // 100 assets, 3 missing and 2 unreadable, 95 are good.
    const size_t good = report.catalogSize - report.missing.size() - report.unreadable.size();
    std::printf(
        "%zu of %zu catalog assets present and readable; %zu missing, %zu unreadable, "
        "%zu other files\n",
        good, report.catalogSize, report.missing.size(), report.unreadable.size(),
        report.notInCatalog.size());
    return report.isComplete() ? 0 : 1;
}

}  // namespace tendwell::app
