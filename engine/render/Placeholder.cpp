#include "engine/render/Placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Signed distance from a pixel centre to the shape's outline (negative inside).
float outlineDistance(PlaceholderShape shape, float x, float y, float width, float height) {
    const float halfW = width / 2, halfH = height / 2;
    const float dx = std::fabs(x - halfW), dy = std::fabs(y - halfH);
    switch (shape) {
        case PlaceholderShape::Rectangle:
            return std::max(dx - halfW, dy - halfH);
        case PlaceholderShape::RoundedRectangle: {
            const float radius = std::min(width, height) / 5;
            const float qx = dx - (halfW - radius), qy = dy - (halfH - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        }
        case PlaceholderShape::Frame: {
            // A band an eighth of the shorter side wide; the window inside is
            // left transparent, as in the real frames.
            const float distance = std::max(dx - halfW, dy - halfH);
            const float band = std::min(width, height) / 8;
            return distance < -band ? 1.0f : distance;
        }
        case PlaceholderShape::Ellipse: {
            // The normalised radius, scaled back by the shorter semi-axis: close
            // enough to a distance for a border a couple of pixels wide.
            const float k = std::hypot(dx / halfW, dy / halfH);
            return (k - 1) * std::min(halfW, halfH);
        }
    }
    return 0;
}

}  // namespace

Texture2D* makePlaceholderTexture(const std::string& name, Size size, PlaceholderShape shape) {
    const int width = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxPictureSide);
    const int height = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxPictureSide);
    const Color3B fill = colourForName(name);
    const Color3B border{static_cast<uint8_t>(fill.r * 3 / 5), static_cast<uint8_t>(fill.g * 3 / 5),
                         static_cast<uint8_t>(fill.b * 3 / 5)};

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const float distance =
                outlineDistance(shape, column + 0.5f, row + 0.5f, static_cast<float>(width),
                                static_cast<float>(height));
            if (distance > 0)
                continue;  // outside: a transparent corner
            const Color3B& c = distance > -kBorderWidth ? border : fill;
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + column) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    PlaceholderLabel::draw(name, width, height, pixels);
    Texture2D* texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setPath(name);
    return texture;
}

}  // namespace engine
