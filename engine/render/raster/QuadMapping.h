#pragma once

#include <algorithm>

#include "engine/base/AffineTransform.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A rectangle of whole pixels: columns [x0, x1), rows [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    /// The pixels in both (empty when they do not overlap).
    PixelBox intersection(const PixelBox& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
    bool overlaps(const PixelBox& other) const { return !intersection(other).isEmpty(); }
    /// The smallest box holding both.
    PixelBox joinedWith(const PixelBox& other) const {
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                std::max(y1, other.y1)};
    }
};

/// The geometry of one quad: where it lands in a target and which texel each
/// target point shows. A pixel belongs to the quad when its centre lies inside
/// it, as graphics hardware rasterises.
class QuadMapping {
public:
    explicit QuadMapping(const QuadCommand& quad);

    /// True when the quad covers no area (zero size or a collapsed transform).
    bool isDegenerate() const { return _degenerate; }
    /// True when the quad's edges stay parallel to the target's axes (to
    /// within a millionth: turns by whole half-circles leave a sine of ~1e-7).
    bool isAxisAligned() const { return _axisAligned; }

    /// Pixels of a `width` x `height` target whose centres lie in the quad's
    /// bounding box.
    PixelBox pixelBox(int width, int height) const;
    /// The columns [x0, x1) of `row` whose centres lie inside the quad, within
    /// `clip`; false when there are none.
    bool rowSpan(int row, const PixelBox& clip, int& x0, int& x1) const;

    /// Target point (x right, y up) to texel point (y down from the first row).
    const AffineTransform& targetToTexel() const { return _targetToTexel; }
    /// The texels the quad's texture rectangle spans (rotated regions are
    /// stored `height` wide and `width` high), in whole texels, unclamped.
    PixelBox texelBox() const { return _texelBox; }

private:
    AffineTransform _quadToTarget;
    AffineTransform _targetToQuad;
    AffineTransform _targetToTexel;
    Size _size;
    PixelBox _texelBox;
    bool _degenerate = false;
    bool _axisAligned = false;
};

}  // namespace engine
