/*
 * Loads each JSON name once and hands the same shared data to every later request until the cache
 * is cleared.
 */
#include "engine/skeleton/SkeletonDataCache.h"

#include "engine/skeleton/SkeletonDataLoader.h"

namespace engine {

SkeletonDataCache& SkeletonDataCache::instance() {
    static SkeletonDataCache cache;
    return cache;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::load(const std::string& jsonName,
                                                            const std::string& atlasName,
                                                            float scale) {
    // A new name gets a null entry here, which the load below fills through the reference.
    auto& entry = _entries[jsonName];
    if (!entry)
        entry = loadSkeletonData(jsonName, atlasName, scale);
    return entry;
}

}  // namespace engine
