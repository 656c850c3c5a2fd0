#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/render/raster/QuadMapping.h"

namespace engine {

/// The pixels of a frame that may differ from the frame before's, as a few
/// boxes: each changed draw adds its own, boxes that overlap become one, and
/// past kMaxBoxes the two whose joining wastes the fewest pixels are joined.
/// A tool moving at one side and a hint fading at the other stay two boxes
/// instead of one across the whole target.
class ChangedArea {
public:
    static constexpr size_t kMaxBoxes = 4;

    void clear() { _count = 0; }
    void add(const PixelBox& box);

    bool isEmpty() const { return _count == 0; }
    size_t size() const { return _count; }
    const PixelBox& operator[](size_t index) const { return _boxes[index]; }
    /// The pixels of all the boxes (they do not overlap).
    int64_t pixels() const;

private:
    /// Joins the box at `keep` with the one at `gone`, which goes.
    void joinAt(size_t keep, size_t gone);
    /// Joins the box at `index` with every box it overlaps, as they grow.
    void absorbOverlaps(size_t index);

    std::array<PixelBox, kMaxBoxes + 1> _boxes{};
    size_t _count = 0;
};

}  // namespace engine
