#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Reads skeleton JSON: bones, slots, skins (the older object form and the
/// newer list form) with region and mesh attachments, and animations with
/// bone, slot colour, attachment and draw-order timelines. Constraints,
/// events and deformations are read for the durations only.
class SkeletonJsonReader {
public:
    /// The data described by `json`. Attachments take their pictures from
    /// `atlas` (null: they draw nothing); positions and sizes are multiplied
    /// by `scale`. Malformed input is logged as "origin: what was wrong" and
    /// gives empty data (no bones, no animations); never throws.
    static std::shared_ptr<SkeletonData> read(std::string_view json, const std::string& origin,
                                              std::shared_ptr<const Atlas> atlas, float scale);
};

}  // namespace engine
