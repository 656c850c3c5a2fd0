#include "engine/render/Placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/text/PlaceholderLabel.h"

namespace engine {
namespace {

constexpr float kBorderWidth = 2.0f;

uint32_t hashName(const std::string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a: stable across runs and platforms
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// A mid-bright, fairly saturated colour whose hue comes from the name.
Color3B colourForName(const std::string& name) {
    const float hue = static_cast<float>(hashName(name) % 360u) / 60.0f;
    const float saturation = 0.55f;
    const float value = 0.9f;
    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const float m = value - chroma;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

// Signed distance from a pixel centre to the shape's outline (negative
// inside), by its distances from the middle. For a given row it never falls
// as dx grows, which is what lets a row be filled by spans.
float outlineDistance(PlaceholderShape shape, float dx, float dy, float width, float height) {
    const float halfW = width / 2, halfH = height / 2;
    switch (shape) {
        case PlaceholderShape::Rectangle:
        case PlaceholderShape::Frame:
            return std::max(dx - halfW, dy - halfH);
        case PlaceholderShape::RoundedRectangle: {
            const float radius = std::min(width, height) / 5;
            const float qx = dx - (halfW - radius), qy = dy - (halfH - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        }
        case PlaceholderShape::Ellipse:
        case PlaceholderShape::Glow: {
            // The normalised radius, scaled back by the shorter semi-axis: close
            // enough to a distance for a border a couple of pixels wide.
            const float k = std::hypot(dx / halfW, dy / halfH);
            return (k - 1) * std::min(halfW, halfH);
        }
    }
    return 0;
}

// Where, on a row at `dy` from the middle, the outline distance reaches
// `level`: the largest dx with a distance of at most `level`, worked out from
// the shape's equation (negative: none on this row). Only a first guess: the
// exact column is settled against outlineDistance itself.
float reachAt(PlaceholderShape shape, float dy, float level, float width, float height) {
    const float halfW = width / 2, halfH = height / 2;
    switch (shape) {
        case PlaceholderShape::Rectangle:
        case PlaceholderShape::Frame:
            return dy - halfH <= level ? halfW + level : -1;
        case PlaceholderShape::RoundedRectangle: {
            const float radius = std::min(width, height) / 5;
            const float reach = radius + level;
            const float qy = dy - (halfH - radius);
            if (qy > reach)
                return -1;
            const float qx = qy <= 0 ? reach : std::sqrt(reach * reach - qy * qy);
            return qx + halfW - radius;
        }
        case PlaceholderShape::Ellipse:
        case PlaceholderShape::Glow: {
            const float k = 1 + level / std::min(halfW, halfH);
            const float v = dy / halfH;
            if (k <= 0 || v > k)
                return -1;
            return halfW * std::sqrt(k * k - v * v);
        }
    }
    return -1;
}

/// One row of a placeholder, filled by spans: the right half is worked out
/// and mirrored (column c and width - 1 - c lie at the same distance).
class RowSpans {
public:
    RowSpans(PlaceholderShape shape, int width, int height, float dy)
        : _shape(shape), _width(width), _height(height), _dy(dy) {}

    /// The last column of the right half whose distance is at most `level`
    /// (`strict`: below it); firstColumn() - 1 when there is none.
    int lastColumnWithin(float level, bool strict) const {
        const int first = firstColumn();
        const float guess = reachAt(_shape, _dy, level, fw(), fh());
        int column = guess < 0 ? first - 1 : static_cast<int>(std::floor(guess + fw() / 2 - 0.5f));
        column = std::clamp(column, first - 1, _width - 1);
        // Settle the guess against the distance itself, so that every pixel
        // lands exactly where the per-pixel rule puts it.
        while (column >= first && !within(column, level, strict))
            --column;
        while (column + 1 < _width && within(column + 1, level, strict))
            ++column;
        return column;
    }

    int firstColumn() const { return _width / 2; }

private:
    float fw() const { return static_cast<float>(_width); }
    float fh() const { return static_cast<float>(_height); }
    bool within(int column, float level, bool strict) const {
        const float dx = std::fabs(static_cast<float>(column) + 0.5f - fw() / 2);
        const float distance = outlineDistance(_shape, dx, _dy, fw(), fh());
        return strict ? distance < level : distance <= level;
    }

    PlaceholderShape _shape;
    int _width, _height;
    float _dy;
};

void copySpan(uint8_t* row, const std::vector<uint8_t>& source, int width, int last) {
    // Columns [width - 1 - last, last]; nothing when last is left of the middle.
    const int begin = width - 1 - last;
    if (last < begin)
        return;
    std::memcpy(row + static_cast<size_t>(begin) * 4,
                source.data() + static_cast<size_t>(begin) * 4,
                static_cast<size_t>(last - begin + 1) * 4);
}

std::vector<uint8_t> solidRow(int width, Color3B colour) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < row.size(); i += 4) {
        row[i] = colour.r;
        row[i + 1] = colour.g;
        row[i + 2] = colour.b;
        row[i + 3] = 255;
    }
    return row;
}

}  // namespace

// How much of a glow's colour shows: enough to see, little enough to see through.
constexpr int kGlowOpacity = 80;

void placeholderPixelSize(Size size, int& width, int& height) {
    width = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxPictureSide);
    height = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxPictureSide);
}

std::vector<uint8_t> placeholderPixels(const std::string& name, Size size, PlaceholderShape shape,
                                       int& width, int& height) {
    placeholderPixelSize(size, width, height);
    const Color3B fill = colourForName(name);
    const Color3B border{static_cast<uint8_t>(fill.r * 3 / 5), static_cast<uint8_t>(fill.g * 3 / 5),
                         static_cast<uint8_t>(fill.b * 3 / 5)};

    const std::vector<uint8_t> fillRow = solidRow(width, fill);
    const std::vector<uint8_t> borderRow = solidRow(width, border);
    const std::vector<uint8_t> clearRow(static_cast<size_t>(width) * 4, 0);
    // The frames' window: a band an eighth of the shorter side wide is drawn,
    // the middle left transparent, as in the real frames.
    const float band = static_cast<float>(std::min(width, height)) / 8;

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * height, 0);
    for (int row = 0; row < (height + 1) / 2; ++row) {
        const float dy = std::fabs(static_cast<float>(row) + 0.5f - static_cast<float>(height) / 2);
        const RowSpans spans(shape, width, height, dy);
        uint8_t* line = pixels.data() + rowBytes * row;
        copySpan(line, borderRow, width, spans.lastColumnWithin(0, false));
        copySpan(line, fillRow, width, spans.lastColumnWithin(-kBorderWidth, false));
        if (shape == PlaceholderShape::Frame)
            copySpan(line, clearRow, width, spans.lastColumnWithin(-band, true));
        // Row r and row height - 1 - r lie at the same distance from the middle.
        if (height - 1 - row != row)
            std::memcpy(pixels.data() + rowBytes * (height - 1 - row), line, rowBytes);
    }
    if (shape == PlaceholderShape::Glow) {
        // Premultiplied: every channel scaled alike keeps the colour.
        for (uint8_t& channel : pixels)
            channel = static_cast<uint8_t>((channel * kGlowOpacity + 127) / 255);
    }
    return pixels;
}

void labelPlaceholder(const std::string& name, int width, int height,
                      std::vector<uint8_t>& pixels) {
    PlaceholderLabel::draw(name, width, height, pixels);
}

Texture2D* makePlaceholderTexture(const std::string& name, Size size, PlaceholderShape shape) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = placeholderPixels(name, size, shape, width, height);
    labelPlaceholder(name, width, height, pixels);
    Texture2D* texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setPath(name);
    return texture;
}

}  // namespace engine
