#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Skeleton data loaded once per JSON file name for the whole process. The
/// key is the JSON name alone: the atlas and scale of the first load stay
/// for every later request.
class SkeletonDataCache {
public:
    static SkeletonDataCache& instance();

    /// The shared data of `jsonName`, loaded on first request (see
    /// loadSkeletonData). Never null; empty data on failure, which is kept
    /// too so that a bad file is reported once.
    std::shared_ptr<const SkeletonData> load(const std::string& jsonName,
                                             const std::string& atlasName, float scale);
    bool contains(const std::string& jsonName) const { return _entries.count(jsonName) > 0; }
    size_t size() const { return _entries.size(); }
    /// Forgets every entry (tests); nodes keep the data they were made on.
    void clear() { _entries.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> _entries;
};

}  // namespace engine
