#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

/// One picture packed into an atlas page. Pixel positions are in the page,
/// y down from its top; the packed picture may have been trimmed of
/// transparent borders (offset and original size say where it sat) and
/// turned in the page.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0;      ///< left of the area the region covers in the page
    int y = 0;      ///< top of that area
    int width = 0;  ///< packed picture, upright (before turning)
    int height = 0;
    /// Counter-clockwise turn of the picture in the page: 0, 90, 180 or 270.
    int degrees = 0;
    float offsetX = 0;  ///< from the original's left edge to the packed picture
    float offsetY = 0;  ///< from the original's bottom edge to the packed picture
    int originalWidth = 0;
    int originalHeight = 0;
    int index = -1;  ///< frame number of a numbered sequence, -1 for none

    /// The page pixel that shows point (sx, sy) of the upright packed
    /// picture (sx right, sy down from its top-left).
    Vec2 pagePixel(float sx, float sy) const;
};

}  // namespace engine
