/*
 * Fits a frame into a window at one uniform scale and maps points between the two. The constructor
 * does the fitting once; windowToFrame and frameToWindow are inverses that only apply the stored
 * offset and scales.
 */
#include "engine/platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(const Size& frame, const Size& windowPixels) {
    // Avoids dividing by zero. The scales keep their default of 1, so both mappings still work for
    // an empty frame or a window without area.
    if (frame.width <= 0 || frame.height <= 0 || windowPixels.width <= 0 ||
        windowPixels.height <= 0) {
        _viewport =
            Rect(0, 0, std::max(windowPixels.width, 0.0f), std::max(windowPixels.height, 0.0f));
        return;
    }
    // The smaller ratio decides: 640x480 in 1920x1080 gives min(3, 2.25) = 2.25, a 1440x1080
    // viewport and bars 240 wide.
    _scale = std::min(windowPixels.width / frame.width, windowPixels.height / frame.height);
    // At least one pixel, since windowToFrame divides by the scale derived from this.
    const float width = std::max(1.0f, std::round(frame.width * _scale));
    const float height = std::max(1.0f, std::round(frame.height * _scale));
    const float x = std::floor((windowPixels.width - width) / 2);
    const float y = std::floor((windowPixels.height - height) / 2);
    _viewport = Rect(x, y, width, height);
    // Rounding the viewport to whole pixels changes the scale a hair; the
    // mapping follows the viewport so that its edges are the frame's edges.
    _scaleX = width / frame.width;
    _scaleY = height / frame.height;
}

Vec2 Letterbox::windowToFrame(Vec2 windowPixel) const {
    return Vec2((windowPixel.x - _viewport.origin.x) / _scaleX,
                (windowPixel.y - _viewport.origin.y) / _scaleY);
}

Vec2 Letterbox::frameToWindow(Vec2 framePixel) const {
    return Vec2(_viewport.origin.x + framePixel.x * _scaleX,
                _viewport.origin.y + framePixel.y * _scaleY);
}

Size Letterbox::shrinkToFit(const Size& wanted, const Size& room) {
    if (wanted.width <= 0 || wanted.height <= 0 || room.width <= 0 || room.height <= 0) {
        return wanted;
    }
    // The 1 in the list prevents enlarging: 800x600 in 400x400 becomes 400x300.
    const float scale = std::min({1.0f, room.width / wanted.width, room.height / wanted.height});
    return Size(std::max(1.0f, std::floor(wanted.width * scale)),
                std::max(1.0f, std::floor(wanted.height * scale)));
}

}  // namespace engine
