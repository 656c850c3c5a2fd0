#pragma once

#include <cstdint>

#include "engine/render/raster/PixelLanes.h"

namespace engine {

/// Samples a region of premultiplied RGBA texels bilinearly where the map
/// from target to region is a pure translation by a fraction of a texel (an
/// upright sprite placed between pixels, e.g. an odd-sized one anchored in
/// its middle). Every pixel then takes the same weights, so each pixel's
/// sample comes straight from two contiguous texel rows. Texels past the
/// region's edge repeat the edge, as for every axis-aligned quad.
class ShiftSampler {
public:
    /// Target point (x, y) shows region point (x + shiftX, y + shiftY).
    ShiftSampler(const uint8_t* firstTexel, int width, int height, int strideBytes, float shiftX,
                 float shiftY);

    /// Writes the `count` pixels of target row `row` from column `x0` on.
    void sampleRow(int row, int x0, int count, uint8_t* out) const;
    /// Blends those pixels' samples over the `count` target pixels at
    /// `target` (premultiplied over): the bytes of sampleRow then overSpan,
    /// without a row of samples in between.
    void overRow(int row, int x0, int count, uint8_t* target) const;

    /// The region rows target row `row` reads (the same one at the edges),
    /// and the region column that pixel `x` reads with the one after it:
    /// a caller that knows which texels are clear can skip pixels that read
    /// only those. Columns past the region read its edge column.
    int upperRow(int row) const { return clampRow(row + _rowOffset); }
    int lowerRow(int row) const { return clampRow(row + _rowOffset + 1); }
    int leftColumn(int x) const { return x + _columnOffset; }

    /// Lets rows run in 256-bit lanes where the processor has them (the
    /// default) or keeps them to the baseline's; returns the previous
    /// setting. Both give the same bytes: tests compare them.
    static bool allowWideLanes(bool allowed);
    /// Within those, lets long rows use 512-bit lanes where the processor
    /// has them (the default); returns the previous setting. Off, they take
    /// the 256-bit loop, with the same bytes.
    static bool allowWidestLanes(bool allowed);

private:
    template <bool Over>
    void run(int row, int x0, int count, uint8_t* out) const;
    /// The sample of the pixel whose left texel column is `column`, with
    /// columns past the region clamped (in lanes 0-3 and again in 4-7).
    PixelLanes edgeSample(const uint8_t* upper, const uint8_t* lower, int column) const;
    int clampRow(int r) const { return r < 0 ? 0 : (r >= _height ? _height - 1 : r); }

    const uint8_t* _texels;
    int _width;
    int _height;
    int _stride;
    int _columnOffset;  ///< texel column left of pixel 0's sample point
    int _rowOffset;
    uint16_t _weightX;  ///< of the right texel, in 256ths
    uint16_t _weightY;  ///< of the lower texel (next row), in 256ths
};

}  // namespace engine
