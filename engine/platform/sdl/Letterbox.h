#pragma once

#include "engine/base/Types.h"

namespace engine {

/// Where a frame of fixed shape sits in a window of any shape: as large as
/// fits, centred, with bars on the two sides the frame does not reach, so
/// that nothing is stretched or cut off. Positions are pixels with the
/// origin at the top-left, in the window and in the frame alike.
class Letterbox {
public:
    Letterbox(const Size& frame, const Size& windowPixels);

    /// The part of the window the frame covers (whole pixels).
    Rect getViewport() const { return _viewport; }
    /// Window pixels per frame pixel.
    float getScale() const { return _scale; }

    /// The frame pixel under a window pixel; outside the frame for a point
    /// on a bar, so that a click there touches nothing.
    Vec2 windowToFrame(Vec2 windowPixel) const;
    Vec2 frameToWindow(Vec2 framePixel) const;

    /// `wanted` made smaller, keeping its shape, until it fits `room`.
    static Size shrinkToFit(const Size& wanted, const Size& room);

private:
    Rect _viewport;
    float _scale = 1;
    float _scaleX = 1;
    float _scaleY = 1;
};

}  // namespace engine
