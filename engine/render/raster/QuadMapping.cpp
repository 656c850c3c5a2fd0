/*
 * Turns one quad into affine maps between target pixels, quad units and texels, and answers which
 * pixels it covers. The constructor derives the maps once; pixelBox then gives the bounds within
 * the target and rowSpan the columns of one row. Both go by pixel centres, with the low edge in
 * and the high edge out. A quad without area ends the constructor early, before the inverse and
 * texel maps are computed, and the queries then return a default box and false.
 */
#include "engine/render/raster/QuadMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kFarAway = 1 << 30;

// The bounds are checked before the cast because converting a float outside int's range is
// undefined.
int clampInt(float value, int lo, int hi) {
    if (!(value > static_cast<float>(lo)))
        return lo;  // also catches NaN
    if (value > static_cast<float>(hi))
        return hi;
    return static_cast<int>(value);
}

// Narrows [lo, hi] to the x where slope * x + base lies in [0, extent].
void narrowToBand(float slope, float base, float extent, float& lo, float& hi) {
    // An almost level line is inside for the whole row or not at all; minus infinity in hi makes
    // rowSpan's hi > lo fail.
    if (std::fabs(slope) < 1e-9f) {
        if (base < 0 || base > extent)
            hi = -std::numeric_limits<float>::infinity();
        return;
    }
    float t0 = -base / slope;
    float t1 = (extent - base) / slope;
    // A falling line meets extent first: slope -0.5, base 10 and extent 8 give 20 and 4, swapped
    // to 4 and 20.
    if (t0 > t1)
        std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

}  // namespace

QuadMapping::QuadMapping(const QuadCommand& quad) : _size(quad.size) {
    _quadToTarget = quad.transform * AffineTransform::translation(quad.offset.x, quad.offset.y);
    const float det = _quadToTarget.a * _quadToTarget.d - _quadToTarget.b * _quadToTarget.c;
    // The negated comparisons make NaN sizes and determinants degenerate too.
    _degenerate = !(quad.size.width > 0 && quad.size.height > 0) || !(std::fabs(det) > 1e-12f);
    if (_degenerate)
        return;
    const float scale = std::fabs(_quadToTarget.a) + std::fabs(_quadToTarget.d);
    _axisAligned =
        std::fabs(_quadToTarget.b) <= 1e-6f * scale && std::fabs(_quadToTarget.c) <= 1e-6f * scale;
    _targetToQuad = _quadToTarget.inverse();

    const Rect& rect = quad.textureRect;
    const float w = quad.size.width;
    const float h = quad.size.height;
    const float sx = rect.size.width / w;
    const float sy = rect.size.height / h;
    // Picture coordinates inside the region: px from its left, py from its top.
    const float pxSlope = quad.flippedX ? -sx : sx;
    const float pxBase = quad.flippedX ? w * sx : 0;
    // Quad y runs against py unless flipped: with h = 50 over 100 texels, y = 50 lands on py = 100
    // - 2 * 50 = 0, the picture's top.
    const float pySlope = quad.flippedY ? sy : -sy;
    const float pyBase = quad.flippedY ? 0 : h * sy;
    AffineTransform quadToTexel;
    if (quad.textureRectRotated) {
        // Stored turned 90 degrees clockwise: the picture's top edge runs down
        // the right side of the stored block.
        quadToTexel = {0,
                       pxSlope,
                       -pySlope,
                       0,
                       rect.origin.x + rect.size.height - pyBase,
                       rect.origin.y + pxBase};
    } else {
        quadToTexel = {pxSlope, 0, 0, pySlope, rect.origin.x + pxBase, rect.origin.y + pyBase};
    }
    _targetToTexel = quadToTexel * _targetToQuad;

    // rect.size is the upright picture's, so a turned block swaps its sides.
    const float storedWidth = quad.textureRectRotated ? rect.size.height : rect.size.width;
    const float storedHeight = quad.textureRectRotated ? rect.size.width : rect.size.height;
    _texelBox = {clampInt(std::floor(rect.origin.x), -kFarAway, kFarAway),
                 clampInt(std::floor(rect.origin.y), -kFarAway, kFarAway),
                 clampInt(std::ceil(rect.origin.x + storedWidth), -kFarAway, kFarAway),
                 clampInt(std::ceil(rect.origin.y + storedHeight), -kFarAway, kFarAway)};
}

PixelBox QuadMapping::pixelBox(int width, int height) const {
    if (_degenerate)
        return {};
    const Rect bounds = _quadToTarget.apply(Rect(0, 0, _size.width, _size.height));
    // ceil(edge - 0.5) is the first pixel whose centre is at or past the edge: 2.5 and 5.5 give 2
    // and 5, so pixels 2, 3 and 4.
    return {clampInt(std::ceil(bounds.getMinX() - 0.5f), 0, width),
            clampInt(std::ceil(bounds.getMinY() - 0.5f), 0, height),
            clampInt(std::ceil(bounds.getMaxX() - 0.5f), 0, width),
            clampInt(std::ceil(bounds.getMaxY() - 0.5f), 0, height)};
}

bool QuadMapping::rowSpan(int row, const PixelBox& clip, int& x0, int& x1) const {
    if (_degenerate)
        return false;
    // The clip is taken as it stands, so it must already lie within pixelBox's result.
    if (isAxisAligned()) {
        x0 = clip.x0;
        x1 = clip.x1;
        return x1 > x0;
    }
    // Along the row's centre line the quad coordinates change linearly with x.
    const float y = static_cast<float>(row) + 0.5f;
    const AffineTransform& m = _targetToQuad;
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    narrowToBand(m.a, m.c * y + m.tx, _size.width, lo, hi);
    narrowToBand(m.b, m.d * y + m.ty, _size.height, lo, hi);
    if (!(hi > lo))
        return false;
    // Pixel i is inside [lo, hi) when its centre i + 0.5 is.
    x0 = clampInt(std::ceil(lo - 0.5f), clip.x0, clip.x1);
    x1 = clampInt(std::ceil(hi - 0.5f), clip.x0, clip.x1);
    return x1 > x0;
}

}  // namespace engine
