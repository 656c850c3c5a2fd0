// Feeds arbitrary bytes to the asset catalog reader as a catalog file, then
// asks it for every name it accepted: each must be found again as listed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::AssetCatalog catalog;
    catalog.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.catalog");
    for (const engine::CatalogEntry* entry : catalog.entries()) {
        const engine::CatalogEntry* found = catalog.peek(entry->name);
        if (found == nullptr || found->kind != entry->kind)
            __builtin_trap();
    }
    return 0;
}
