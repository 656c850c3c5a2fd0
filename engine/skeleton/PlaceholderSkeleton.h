#pragma once

#include <memory>

#include "engine/assets/AssetCatalog.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// A stand-in for a skeleton whose files are missing, built from its
/// catalog entry so that a person can see the patient and its slots: one
/// root bone at the bottom centre of the catalog size; one slot per catalog
/// slot, in order, each showing a simple coloured shape (the first, the
/// body, fills most of the size; the others are smaller shapes laid out in
/// a grid over it); one animation per catalog animation with its duration,
/// a gentle bob of the root bone. Sizes are multiplied by `scale`.
std::shared_ptr<SkeletonData> makePlaceholderSkeleton(const CatalogEntry& entry, float scale);

}  // namespace engine
