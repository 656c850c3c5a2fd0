#pragma once

#include <string>

#include "app/AssetPackChecker.h"
#include "app/CatalogSections.h"

namespace engine {
class AssetCatalog;
}

namespace tendwell::app {

/// What check-assets tells an artist: the checker's findings grouped by the
/// catalog's sections, with the count of each kind of asset a section
/// holds, the size each missing picture should have, pictures of the wrong
/// size, and files that are probably a missing asset under another name;
/// as text for a person or as JSON for a pipeline.
class AssetReport {
public:
    AssetReport(const AssetPackReport& report, const engine::AssetCatalog& catalog,
                const CatalogSections& sections);

    std::string text() const;
    std::string json() const;

private:
    const AssetPackReport& _report;
    const engine::AssetCatalog& _catalog;
    const CatalogSections& _sections;
};

}  // namespace tendwell::app
