/*
 * Maps rectangles through a 2D affine transform, and composes and inverts such transforms,
 * returning new values and leaving the operands unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Every corner counts, because a rotation or mirroring changes which one is lowest: a quarter
    // turn takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Order matters, as m's offset passes through this map's a to d: moving by 10 after doubling takes
// x = 1 to 12, the reverse to 22.
AffineTransform AffineTransform::operator*(const AffineTransform& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // A collapsed node (scale 0) maps everything to one point; no point maps back.
        return {0, 0, 0, 0, 0, 0};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
