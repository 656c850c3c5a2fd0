/*
 * Holds a copy of a target's pixels as they stand after a frame's first commands. The copy is
 * either taken whole at once, or started empty and handed out in bands from the top, with the row
 * count telling how far it has got. Both ways first make new storage when the target's serial or
 * size differs.
 */
#include "engine/render/KeptLayer.h"

#include <algorithm>
#include <cstring>

namespace engine {

void KeptLayer::reserve(const Texture2D& target) {
    _pixels = Texture2D::create(target.getPixelsWide(), target.getPixelsHigh());
    // Written, not only reserved: the first touch of each page is the slow
    // part (a frame-sized keep took 2 ms of page faults).
    _pixels->fill(Color4B{0, 0, 0, 0});
    _target = target.getSerial();
    drop();
}

bool KeptLayer::matches(const Texture2D& target) const {
    return _pixels && _target == target.getSerial() &&
           _pixels->getPixelsWide() == target.getPixelsWide() &&
           _pixels->getPixelsHigh() == target.getPixelsHigh();
}

bool KeptLayer::fits(const Texture2D& target, size_t steady) const {
    // A layer of 5 commands fits when the first 8 are steady, but not when only 3 are: it would
    // hold outdated draws.
    return _length > 0 && _length <= steady && matches(target);
}

void KeptLayer::keep(const Texture2D& target, size_t length, bool alphaOnly) {
    if (!matches(target))
        reserve(target);
    std::memcpy(_pixels->data(), target.data(), target.byteSize());
    _pixels->touch();
    _length = length;
    _rows = target.getPixelsHigh();
    _alphaOnly = alphaOnly;
}

void KeptLayer::restore(Texture2D& target) const {
    std::memcpy(target.data(), _pixels->data(), _pixels->byteSize());
    target.touch();
}

void KeptLayer::copyInto(Texture2D& target, const PixelBox& box) const {
    const size_t offset = static_cast<size_t>(box.x0) * 4;
    const size_t bytes = static_cast<size_t>(box.width()) * 4;
    // Rows from _rows on are not held yet, so the box is cut there. Its columns are not clipped
    // and must lie within both textures.
    for (int row = box.y0; row < std::min(box.y1, _rows); ++row) {
        std::memcpy(target.data() + static_cast<size_t>(row) * target.stride() + offset,
                    _pixels->data() + static_cast<size_t>(row) * _pixels->stride() + offset, bytes);
    }
    target.touch();
}

void KeptLayer::startBuilding(const Texture2D& target, size_t length) {
    if (!matches(target))
        reserve(target);
    _length = length;
    _rows = 0;
}

PixelBox KeptLayer::takeBand() {
    const int height = _pixels ? _pixels->getPixelsHigh() : 0;
    // 1080 rows go in four bands of 270; 100 rows go as 32, 32, 32 and 4. Once all rows are taken,
    // or without pixels, the band has no rows.
    const PixelBox band{0, _rows, _pixels ? _pixels->getPixelsWide() : 0,
                        std::min(height, _rows + bandRows(height))};
    _rows = band.y1;
    return band;
}

}  // namespace engine
