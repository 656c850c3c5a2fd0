#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "tests/support/Matchers.h"

namespace engine {

namespace testing {

inline constexpr Color4B kClear{0, 0, 0, 0};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};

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

// Texels in runs of clear, opaque and translucent ones (some with colour past
// alpha), long enough that whole blocks of each come up.
inline std::vector<uint8_t> texelRuns(std::mt19937& random, size_t count) {
    std::vector<uint8_t> texels(count * 4);
    for (size_t i = 0; i < count;) {
        const int kind = static_cast<int>(random() % 4);
        const size_t run = std::min<size_t>(count - i, 1 + random() % 16);
        for (size_t k = 0; k < run; ++k, ++i) {
            uint8_t* p = texels.data() + i * 4;
            const uint8_t alpha = kind == 0   ? 0
                                  : kind == 1 ? 255
                                              : static_cast<uint8_t>(random() % 256);
            for (int c = 0; c < 3; ++c)
                p[c] = kind == 0 ? 0
                                 : static_cast<uint8_t>(random() % ((kind == 3 ? 255 : alpha) + 1));
            p[3] = alpha;
        }
    }
    return texels;
}

// Rows of clear, opaque and mixed runs (some with colour but no alpha, which
// over still adds), with clear margins of random width on either side.
inline std::vector<uint8_t> rowsOfRuns(std::mt19937& random, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int row = 0; row < height; ++row) {
        const int begin = static_cast<int>(random() % (width / 2 + 1));
        const int end = std::max(begin, width - static_cast<int>(random() % (width / 2 + 1)));
        for (int x = begin; x < end;) {
            const int kind = static_cast<int>(random() % 4);
            const int run = 1 + static_cast<int>(random() % 12);
            for (int k = 0; k < run && x < end; ++k, ++x) {
                uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + x) * 4;
                const uint8_t alpha = kind == 0   ? 0
                                      : kind == 1 ? 255
                                                  : static_cast<uint8_t>(random() % 256);
                for (int c = 0; c < 3; ++c)
                    p[c] = kind == 0 ? 0 : static_cast<uint8_t>(random() % (alpha + 1));
                if (kind == 3)
                    p[0] = static_cast<uint8_t>(1 + random() % 40);
                p[3] = kind == 3 ? 0 : alpha;
            }
        }
    }
    return pixels;
}

inline std::vector<uint8_t> bytesOf(const Texture2D& texture) {
    return {texture.data(), texture.data() + texture.byteSize()};
}

// Draws `quad` on two copies of one random background: first while the
// picture's row coverage is unknown (the way that reads every texel), then
// once it is known (the way that skips clear texels). Both must leave the
// same bytes.
struct CoverageDraws {
    std::vector<uint8_t> withoutCoverage;
    std::vector<uint8_t> withCoverage;
};
inline CoverageDraws drawWithoutAndWithCoverage(Texture2D& picture, const QuadCommand& quad,
                                                std::mt19937& random) {
    std::vector<uint8_t> background(64 * 48 * 4);
    for (uint8_t& byte : background)
        byte = static_cast<uint8_t>(random());
    RefPtr<Texture2D> plain(Texture2D::createWithPixels(64, 48, background));
    RefPtr<Texture2D> skipping(Texture2D::createWithPixels(64, 48, background));
    // The first draw is the generation's first asking (no coverage), if it
    // asks at all; asking twice after it works it out for the second draw.
    QuadRasterizer rasterizer;
    rasterizer.draw(*plain, quad, false);
    picture.rowCoverage();
    EXPECT_NE(picture.rowCoverage(), nullptr) << "the second draw would not skip anything";
    rasterizer.draw(*skipping, quad, false);
    return {bytesOf(*plain), bytesOf(*skipping)};
}

}  // namespace testing
}  // namespace engine
