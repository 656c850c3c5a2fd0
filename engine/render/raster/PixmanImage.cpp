#include "engine/render/raster/PixmanImage.h"

#include <utility>

namespace engine {

PixmanImage wrapPixels(uint8_t* firstRow, int width, int height, int strideBytes) {
    // Rows are whole multiples of four bytes and the texture storage is
    // word-aligned, which is all the compositor asks of its pixels.
    return PixmanImage(pixman_image_create_bits(
        kPixmanRgba, width, height, reinterpret_cast<uint32_t*>(firstRow), strideBytes));
}

PixmanImage solidImage(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (kRedBlueSwapped)
        std::swap(r, b);
    // The solid fill takes 16-bit channels: 0xff -> 0xffff.
    const pixman_color_t color{static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257),
                               static_cast<uint16_t>(b * 257), static_cast<uint16_t>(a * 257)};
    return PixmanImage(pixman_image_create_solid_fill(&color));
}

}  // namespace engine
