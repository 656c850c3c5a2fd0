#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Loads a skeleton JSON file and its atlas through the engine's files (the
/// atlas's pages are looked up beside it and loaded through the texture
/// cache). When the JSON file is absent, the asset catalog's entry of that
/// name gives a placeholder. Never null: empty data, with the reason logged
/// as "NAME.json: ...", when neither works or a file is malformed.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonName,
                                                     const std::string& atlasName, float scale);

}  // namespace engine
