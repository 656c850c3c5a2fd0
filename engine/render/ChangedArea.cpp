#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

PixelBox joined(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

int64_t pixelsOf(const PixelBox& box) {
    return static_cast<int64_t>(box.width()) * box.height();
}

// Boxes that overlap become one, so that no pixel is drawn twice.
bool meet(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

void ChangedArea::add(const PixelBox& box) {
    if (box.isEmpty())
        return;
    _boxes[_count++] = box;
    // The new box may now meet several; joining can make it meet more.
    for (size_t i = _count - 1, j = 0; j < _count;) {
        if (j != i && meet(_boxes[i], _boxes[j])) {
            joinAt(std::min(i, j), std::max(i, j));
            i = std::min(i, j);
            j = 0;
        } else {
            ++j;
        }
    }
    while (_count > kMaxBoxes) {
        size_t bestA = 0, bestB = 1;
        int64_t leastWaste = std::numeric_limits<int64_t>::max();
        for (size_t a = 0; a < _count; ++a) {
            for (size_t b = a + 1; b < _count; ++b) {
                const int64_t waste = pixelsOf(joined(_boxes[a], _boxes[b])) - pixelsOf(_boxes[a]) -
                                      pixelsOf(_boxes[b]);
                if (waste < leastWaste)
                    leastWaste = waste, bestA = a, bestB = b;
            }
        }
        joinAt(bestA, bestB);
        // The joined box may reach over others now.
        for (size_t j = 0; j < _count;) {
            if (j != bestA && meet(_boxes[bestA], _boxes[j])) {
                const size_t keep = std::min(bestA, j);
                joinAt(keep, std::max(bestA, j));
                bestA = keep;
                j = 0;
            } else {
                ++j;
            }
        }
    }
}

void ChangedArea::joinAt(size_t keep, size_t gone) {
    _boxes[keep] = joined(_boxes[keep], _boxes[gone]);
    _boxes[gone] = _boxes[--_count];
}

int64_t ChangedArea::pixels() const {
    int64_t total = 0;
    for (size_t i = 0; i < _count; ++i)
        total += pixelsOf(_boxes[i]);
    return total;
}

}  // namespace engine
