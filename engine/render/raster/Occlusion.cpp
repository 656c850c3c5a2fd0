/*
 * Hands out a copy of one target row's covered runs.
 */
#include "engine/render/raster/Occlusion.h"

namespace engine {

std::vector<Occlusion::Run> Occlusion::runsOf(int row) const {
    row -= _firstRow;
    if (row < 0 || row >= _rowCount)
        return {};
    const Row& r = _rows[static_cast<size_t>(row)];
    // Slots from `count` on may hold stale runs.
    return std::vector<Run>(r.runs, r.runs + r.count);
}

}  // namespace engine
