/*
 * Keeps the latest note with the time it runs out, and renders a note as an RGBA picture. show and
 * current handle only text and time, and both need times from the same clock. draw is static and
 * uses none of that state, so the text is passed in: it picks a letter size from the frame height,
 * has the text fitted, and blends the resulting coverage over a rounded band.
 */
#include "engine/platform/sdl/NoteOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

constexpr uint8_t kBandAlpha = 200;

/// How much of the pixel at (x, y) a rectangle with corners of `radius` covers.
float roundedCoverage(int x, int y, int width, int height, float radius) {
    const float px = x + 0.5f;
    const float py = y + 0.5f;
    // The nearest point of the rectangle inset by `radius` on each side; in a corner that is the
    // centre of its arc. The clamp needs a width and height of at least twice the radius, which
    // draw ensures by adding the padding on both sides.
    const float cx = std::clamp(px, radius, width - radius);
    const float cy = std::clamp(py, radius, height - radius);
    const float distance = std::hypot(px - cx, py - cy);
    // Softens the edge over one pixel: with radius 6, a distance of 5.5 gives 1, 6 gives 0.5 and
    // 6.5 gives 0.
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

}  // namespace

void NoteOverlay::show(const std::string& text, double now) {
    _text = text;
    _until = now + kShowSeconds;
}

std::string NoteOverlay::current(double now) const {
    // The end is exclusive: a note shown at 10 is gone at exactly 12.
    return now < _until ? _text : std::string();
}

RgbaImage NoteOverlay::draw(const std::string& text, int frameWidth, int frameHeight) {
    const Font* font = Font::sans();
    if (font == nullptr || text.empty() || frameWidth <= 0 || frameHeight <= 0) {
        return RgbaImage{};
    }
    // Readable at any window size: a fortieth of the height, within limits.
    const int size = std::clamp(frameHeight / 40, 12, 40);
    const int padding = size / 2;
    // The padding comes off here so that the band as a whole stays within nine tenths of the
    // frame: width 640 with padding 6 leaves 564 for the text.
    const int textWidth = std::max(1, frameWidth * 9 / 10 - 2 * padding);
    const FittedText fitted = TextLayout::fit(*font, text, textWidth, frameHeight / 3, 8, size);
    if (fitted.pixelSize == 0) {
        return RgbaImage{};
    }
    const TextCoverage coverage = font->draw(fitted.lines, fitted.pixelSize);
    RgbaImage image;
    image.width = coverage.width + 2 * padding;
    image.height = coverage.height + 2 * padding;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const float radius = static_cast<float>(padding);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            const float band = roundedCoverage(x, y, image.width, image.height, radius);
            const int tx = x - padding;
            const int ty = y - padding;
            const bool inText = tx >= 0 && ty >= 0 && tx < coverage.width && ty < coverage.height;
            const float ink = inText ? coverage.at(tx, ty) / 255.0f : 0.0f;
            // White text over a dark grey band, in straight alpha.
            const float alpha = band * (kBandAlpha / 255.0f) * (1 - ink) + ink;
            // Straight alpha needs the colour undimmed, so this is the ink's share of the total
            // alpha. Inside the band, ink 0.5 gives alpha 0.89, light 0.56 and grey 156. The test
            // avoids 0 / 0 outside the rounded corners.
            const float light = alpha > 0 ? ink / alpha : 0;
            const auto grey = static_cast<uint8_t>(std::lround(30 + light * 225));
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return image;
}

}  // namespace engine
