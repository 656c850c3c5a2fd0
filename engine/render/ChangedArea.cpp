/*
 * Keeps a short list of boxes that do not overlap one another. A new box is appended, merged with
 * what it overlaps, and then, if the list is over its limit, the cheapest pair is joined and
 * merged again. Because of this the pixel total is a plain sum.
 */
#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

int64_t pixelsOf(const PixelBox& box) {
    return static_cast<int64_t>(box.width()) * box.height();
}

}  // namespace

void ChangedArea::add(const PixelBox& box) {
    if (box.isEmpty())
        return;
    // The array has one slot beyond kMaxBoxes, so this write fits before the list is cut back.
    _boxes[_count++] = box;
    absorbOverlaps(_count - 1);
    while (_count > kMaxBoxes) {
        size_t bestA = 0, bestB = 1;
        int64_t leastWaste = std::numeric_limits<int64_t>::max();
        for (size_t a = 0; a < _count; ++a) {
            for (size_t b = a + 1; b < _count; ++b) {
                // Two 10x10 boxes side by side, 10 apart, join to 30x10: 300 - 100 - 100 = 100
                // wasted.
                const int64_t waste = pixelsOf(_boxes[a].joinedWith(_boxes[b])) -
                                      pixelsOf(_boxes[a]) - pixelsOf(_boxes[b]);
                if (waste < leastWaste)
                    leastWaste = waste, bestA = a, bestB = b;
            }
        }
        joinAt(bestA, bestB);
        absorbOverlaps(bestA);
    }
}

void ChangedArea::absorbOverlaps(size_t index) {
    // Boxes that overlap become one, so that no pixel is drawn twice; each
    // join can make the box reach over more.
    for (size_t j = 0; j < _count;) {
        if (j != index && _boxes[index].overlaps(_boxes[j])) {
            // The lower slot must survive, since joinAt refills the higher one from the list's
            // end. The scan then restarts: the grown box may reach one already passed.
            const size_t keep = std::min(index, j);
            joinAt(keep, std::max(index, j));
            index = keep;
            j = 0;
        } else {
            ++j;
        }
    }
}

void ChangedArea::joinAt(size_t keep, size_t gone) {
    _boxes[keep] = _boxes[keep].joinedWith(_boxes[gone]);
    _boxes[gone] = _boxes[--_count];
}

int64_t ChangedArea::pixels() const {
    int64_t total = 0;
    for (size_t i = 0; i < _count; ++i)
        total += pixelsOf(_boxes[i]);
    return total;
}

}  // namespace engine
