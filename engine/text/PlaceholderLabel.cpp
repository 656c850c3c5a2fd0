/*
 * Draws a picture's name in the middle of its RGBA pixels: textFor shortens the asset name,
 * TextLayout::fit picks lines and a size for a box of 70% of each side, and Font::draw returns
 * grey levels that are blended over the picture. One ink serves the whole label, chosen from the
 * centre pixel before anything is drawn. Each early return in draw leaves the pixels untouched, as
 * when labels are off, no font is found or the name does not fit.
 */
#include "engine/text/PlaceholderLabel.h"

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

bool g_enabled = false;

// The label keeps inside the middle of the picture, where an ellipse or a
// rounded rectangle is still solid (an ellipse's inscribed box is ~71%).
constexpr float kBoxFraction = 0.7f;
// Below this a name cannot be read; above it a background shouts.
constexpr int kSmallestSize = 9;
constexpr int kLargestSize = 36;

// The weights add up to 1000, so the weighted mean is compared with 150 without dividing. Pure
// green gives 255 * 587 = 149685 and still counts as dark.
bool isLight(const uint8_t* pixel) {
    return pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114 > 150 * 1000;
}

}  // namespace

void PlaceholderLabel::setEnabled(bool enabled) {
    g_enabled = enabled;
}

bool PlaceholderLabel::isEnabled() {
    return g_enabled;
}

std::string PlaceholderLabel::textFor(const std::string& assetName) {
    const size_t slash = assetName.find_last_of('/');
    std::string text = slash == std::string::npos ? assetName : assetName.substr(slash + 1);
    const size_t dot = text.find_last_of('.');
    // Only the last extension goes, so "a.b.png" gives "a.b"; a name whose only dot comes first,
    // such as ".png", is kept whole.
    if (dot != std::string::npos && dot > 0) {
        text.erase(dot);
    }
    return text;
}

void PlaceholderLabel::draw(const std::string& assetName, int width, int height,
                            std::vector<uint8_t>& pixels) {
    if (!g_enabled || width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * height * 4) {
        return;
    }
    const Font* font = Font::sans();
    const std::string text = textFor(assetName);
    if (font == nullptr || text.empty()) {
        return;
    }
    const int boxWidth = static_cast<int>(width * kBoxFraction);
    const int boxHeight = static_cast<int>(height * kBoxFraction);
    const FittedText fitted =
        TextLayout::fit(*font, text, boxWidth, boxHeight, kSmallestSize, kLargestSize);
    if (fitted.pixelSize == 0) {
        return;
    }
    const TextCoverage coverage = font->draw(fitted.lines, fitted.pixelSize);
    const int left = (width - coverage.width) / 2;
    const int top = (height - coverage.height) / 2;
    const uint8_t* middle =
        pixels.data() + (static_cast<size_t>(height / 2) * width + width / 2) * 4;
    const uint8_t ink = isLight(middle) ? 20 : 250;

    for (int y = 0; y < coverage.height; ++y) {
        const int row = top + y;
        if (row < 0 || row >= height) {
            continue;
        }
        for (int x = 0; x < coverage.width; ++x) {
            const int column = left + x;
            const int level = coverage.at(x, y);
            if (column < 0 || column >= width || level == 0) {
                continue;
            }
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + column) * 4;
            // Only the solid inside of the shape takes ink: alpha never changes.
            if (p[3] != 255) {
                continue;
            }
            for (int channel = 0; channel < 3; ++channel) {
                // The difference is a signed int, so ink can darken as well as lighten: 100 under
                // ink 250 at level 128 becomes 100 + 150 * 128 / 255 = 175.
                p[channel] = static_cast<uint8_t>(p[channel] + (ink - p[channel]) * level / 255);
            }
        }
    }
}

}  // namespace engine
