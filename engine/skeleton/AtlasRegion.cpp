#include "engine/skeleton/AtlasRegion.h"

namespace engine {

Vec2 AtlasRegion::pagePixel(float sx, float sy) const {
    const auto left = float(x), top = float(y);
    switch (degrees) {
        case 90:  // the picture's top edge runs up the area's left side
            return Vec2(left + sy, top + float(width) - sx);
        case 180:
            return Vec2(left + float(width) - sx, top + float(height) - sy);
        case 270:  // the picture's top edge runs down the area's right side
            return Vec2(left + float(height) - sy, top + sx);
        default:
            return Vec2(left + sx, top + sy);
    }
}

}  // namespace engine
