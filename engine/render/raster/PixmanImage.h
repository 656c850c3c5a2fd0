#pragma once

#include <pixman.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace engine {

// The compositor treats red, green and blue alike (every operator and filter
// acts on the three in the same way); only alpha differs, and it sits in
// the same byte of our R, G, B, A pixels as of its a8r8g8b8 ones. So our
// bytes go to it labelled a8r8g8b8, the format its fast paths are written
// for; red and blue merely swap names, which matters only for solid colours
// (solidImage swaps them back).
inline constexpr bool kRedBlueSwapped = std::endian::native == std::endian::little;
inline constexpr pixman_format_code_t kPixmanRgba =
    kRedBlueSwapped ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8a8;

struct PixmanImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};

/// An owned compositing image (the pixels it wraps stay the caller's).
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageRelease>;

/// Wraps `height` rows of `width` premultiplied R, G, B, A pixels starting at
/// `firstRow`; `strideBytes` may be negative to walk the rows bottom-up.
PixmanImage wrapPixels(uint8_t* firstRow, int width, int height, int strideBytes);

/// A solid premultiplied colour.
PixmanImage solidImage(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
