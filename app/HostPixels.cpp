/*
 * Checks a host's pixel buffer and copies a rendered frame into it, turning the row order over and
 * resampling when the sizes differ. The usability check guards both the size calculation and the
 * copy.
 */
#include "app/HostPixels.h"

#include <cstring>

#include "engine/render/Texture2D.h"

namespace tendwell::app {
namespace {

constexpr int kLargestSide = 16384;
constexpr size_t kBytesPerPixel = 4;

}  // namespace

bool HostPixels::isUsable() const {
    return data != nullptr && width > 0 && height > 0 && width <= kLargestSide &&
           height <= kLargestSide && rowBytes >= static_cast<size_t>(width) * kBytesPerPixel;
}

size_t HostPixels::byteSize() const {
    if (!isUsable()) {
        return 0;
    }
    // The last row counts only its pixels, not its padding: 100 x 3 pixels with rows 512 bytes
    // apart span 2 * 512 + 400 = 1424 bytes.
    return rowBytes * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * kBytesPerPixel;
}

void copyFrameInto(const engine::Texture2D& frame, const HostPixels& target) {
    const int frameWidth = frame.getPixelsWide();
    const int frameHeight = frame.getPixelsHigh();
    if (!target.isUsable() || frameWidth <= 0 || frameHeight <= 0) {
        return;
    }
    const size_t frameStride = static_cast<size_t>(frame.stride());
    const bool sameSize = frameWidth == target.width && frameHeight == target.height;
    // With a frame 4 rows high and a target of 2, target rows 0 and 1 read frame rows 3 and 1.
    for (int row = 0; row < target.height; ++row) {
        // The frame keeps its first row at the bottom; the host's is the top.
        const int frameRow =
            frameHeight - 1 - static_cast<int>(int64_t{row} * frameHeight / target.height);
        const uint8_t* in = frame.data() + static_cast<size_t>(frameRow) * frameStride;
        uint8_t* out = target.data + static_cast<size_t>(row) * target.rowBytes;
        if (sameSize) {
            // Only the pixels are copied, so padding at the end of a target row stays as it was.
            std::memcpy(out, in, static_cast<size_t>(frameWidth) * kBytesPerPixel);
            continue;
        }
        for (int x = 0; x < target.width; ++x) {
            // Since x stays below the target width, the result stays below the frame width: 3
            // pixels stretched to 6 are read as 0, 0, 1, 1, 2, 2.
            const int frameX = static_cast<int>(int64_t{x} * frameWidth / target.width);
            std::memcpy(out + static_cast<size_t>(x) * kBytesPerPixel,
                        in + static_cast<size_t>(frameX) * kBytesPerPixel, kBytesPerPixel);
        }
    }
}

}  // namespace tendwell::app
