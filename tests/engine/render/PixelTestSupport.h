#pragma once

#include <gmock/gmock.h>

#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

inline void PrintTo(const Color4B& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace testing {

inline constexpr Color4B kClear{0, 0, 0, 0};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};

/// Every channel within `tolerance` of `expected` (rounding differs by one
/// between the compositor and the blend loop).
MATCHER_P2(ColorNear, expected, tolerance, "") {
    const Color4B& e = expected;
    const bool near = std::abs(arg.r - e.r) <= tolerance && std::abs(arg.g - e.g) <= tolerance &&
                      std::abs(arg.b - e.b) <= tolerance && std::abs(arg.a - e.a) <= tolerance;
    if (!near) {
        std::ostringstream text;
        PrintTo(e, &text);
        *result_listener << "expected " << text.str() << " within " << tolerance;
    }
    return near;
}

/// A texture from premultiplied pixels listed row by row, first row first.
inline RefPtr<Texture2D> makeTexture(int width, int height, std::initializer_list<Color4B> pixels) {
    std::vector<uint8_t> bytes(pixels.size() * 4);
    size_t i = 0;
    for (const Color4B& c : pixels) {
        bytes[i++] = c.r;
        bytes[i++] = c.g;
        bytes[i++] = c.b;
        bytes[i++] = c.a;
    }
    return RefPtr<Texture2D>(Texture2D::createWithPixels(width, height, std::move(bytes)));
}

inline RefPtr<Texture2D> makeFilled(int width, int height, Color4B pixel) {
    RefPtr<Texture2D> texture(Texture2D::create(width, height));
    texture->fill(pixel);
    return texture;
}

/// A quad showing the whole of `texture` at its own size.
inline QuadCommand quadOf(Texture2D* texture, const AffineTransform& transform) {
    QuadCommand quad;
    quad.texture = texture;
    quad.textureRect =
        Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    quad.size = texture->getContentSize();
    quad.transform = transform;
    return quad;
}

/// Pixels that differ from `background`.
inline int countChanged(const Texture2D& target, Color4B background) {
    int changed = 0;
    for (int row = 0; row < target.getPixelsHigh(); ++row) {
        for (int x = 0; x < target.getPixelsWide(); ++x) {
            changed += !(target.pixelAt(x, row) == background);
        }
    }
    return changed;
}

}  // namespace testing
}  // namespace engine
