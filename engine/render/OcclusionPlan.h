#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/RenderCommands.h"
#include "engine/render/raster/QuadRasterizer.h"

namespace engine {

/// For each upright picture and each mesh of a frame's queue, what the opaque pictures
/// drawn above it into the same target paint over, so that its draw leaves
/// those pixels out (the frame's bytes stay the same). Worked out in one sweep
/// from the last draw of each run of draws; the storage is kept, so that a
/// steady frame allocates nothing.
class OcclusionPlan {
public:
    /// Plans the commands from `from` on, drawn into `frameTarget` when no
    /// other target is begun (`depth` of them are at `from`) and every channel
    /// is written (`alphaOnly` false). Nothing reaches past `keepAt` from
    /// before it: pixels kept there must be whole.
    void plan(const std::vector<Command>& commands, size_t from, size_t keepAt, size_t depth,
              bool alphaOnly, const Texture2D& frameTarget, const QuadRasterizer& quads);
    /// What the command at `index` may leave out, or null.
    const Occlusion* at(size_t index) const {
        return index < _leftOutOf.size() && _leftOutOf[index] >= 0
                   ? &_leftOut[static_cast<size_t>(_leftOutOf[index])]
                   : nullptr;
    }

    /// Pictures smaller than this are not worth the bookkeeping, either way.
    static constexpr int kPixels = 32 * 32;

private:
    /// The draws [begin, end), walked from the last: each picture sees the
    /// opaque runs of those above it.
    void sweep(const std::vector<Command>& commands, size_t begin, size_t end,
               const Texture2D& target, const QuadRasterizer& quads);

    Occlusion _paintedOver;
    std::vector<Occlusion> _leftOut;
    std::vector<int> _leftOutOf;  ///< per command, its entry in _leftOut (-1: none)
    size_t _used = 0;
};

}  // namespace engine
