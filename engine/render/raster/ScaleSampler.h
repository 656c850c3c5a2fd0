#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"

namespace engine {

/// Samples a region of premultiplied RGBA texels bilinearly where the map
/// from target to region keeps the axes (a scaled, possibly mirrored,
/// upright sprite): u follows the target column alone and v the row alone.
/// The texel columns and horizontal weights of the target's columns are
/// worked out once; each row then lerps its two texel rows over just the
/// columns it reads, and the pixels take their pairs from that row. Texels
/// past the region repeat its edge, as for every axis-aligned quad. The
/// bytes are those of AffineSampler with its edges repeated on the same map.
class ScaleSampler {
public:
    /// `firstTexel` starts row 0 of a `width` x `height` region whose rows lie
    /// `strideBytes` apart; `targetToRegion` maps target points to region
    /// points (b and c are taken as 0). The target's columns [x0, x0 +
    /// columns) are asked for, mostly in rows [y0, y0 + rows).
    ScaleSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                 const AffineTransform& targetToRegion, int x0, int y0, int columns, int rows);
    /// One to `reset` before use: kept across quads, its tables allocate
    /// only when a quad needs more than any before.
    ScaleSampler() = default;

    /// Starts over on another region and map, as the constructor does.
    void reset(const uint8_t* firstTexel, int width, int height, int strideBytes,
               const AffineTransform& targetToRegion, int x0, int y0, int columns, int rows);

    /// Writes the pixels [first, last) of those columns (0 = column x0) of
    /// target row `row`: last - first of them, the same bytes as that part
    /// of the whole row.
    void sampleRow(int row, int first, int last, uint8_t* out);
    /// Blends those pixels over the last - first at `target` as overSpan
    /// would blend sampleRow's, without writing them anywhere first.
    void overRow(int row, int first, int last, uint8_t* target);

    /// The region rows target row `row` reads (the same one at the edges).
    int upperRow(int row) const;
    int lowerRow(int row) const;
    /// The pixels [first, last) that read any of the region columns [begin,
    /// end) (inside the region): the others read only texels outside them.
    void pixelsReading(int begin, int end, int& first, int& last) const;

    /// Lets the passes use 256-bit lanes where the processor has them (the
    /// default) or keeps them to the baseline's; returns the previous
    /// setting. Both give the same bytes: tests compare them.
    static bool allowWideLanes(bool allowed);
    /// Within those, lets rows use 512-bit lanes where the processor has
    /// them (the default); returns the previous setting. Off, they take the
    /// 256-bit loops, with the same bytes.
    static bool allowWidestLanes(bool allowed);

private:
    struct RowTexels {
        int upper;
        int lower;
        int weight;  ///< of the lower row, in 256ths
    };
    /// Works out the texel rows and weight of target row `row`.
    void texelsOfRow(int row, RowTexels& texels) const;
    /// The same, from the table where it has the row.
    RowTexels rowTexels(int row) const;
    int clampRow(int r) const { return r < 0 ? 0 : (r >= _height ? _height - 1 : r); }
    /// Lerps the texel columns behind lerped entries [from, to) of the rows.
    void verticalPass(const RowTexels& rows, int from, int to);
    /// Makes the lerped entries hold what pixels [first, last) of `row` read.
    void lerpRowFor(int row, int first, int last);

    const uint8_t* _texels = nullptr;
    int _width = 0;
    int _height = 0;
    int _stride = 0;
    AffineTransform _map;
    int _columns = 0;
    int _y0 = 0;
    int32_t _firstPoint = 0;  ///< the first pixel's u in 16.16, from the first texel centre
    int32_t _step = 0;        ///< of u from one pixel to the next (negative when mirrored)

    // Lerped entries: distinct texel columns, unclamped (past the edges they
    // read the edge column), ascending. Each pixel reads entries p and p + 1.
    std::vector<int> _entryColumn;
    std::vector<int> _runEnd;             ///< past the run of consecutive columns holding entry p
    std::vector<uint32_t> _pixelEntry;    ///< 4p of each pixel: its left entry's first lane
    std::vector<uint16_t> _pixelWeights;  ///< of entry p + 1 times 128, four lanes a pixel
    std::vector<uint16_t> _lerped;        ///< the current row's vertical pass, four lanes an entry
    std::vector<RowTexels> _rowTexels;    ///< of rows y0 on

    // What the lerped entries hold, so that rows reading the same texel rows
    // with the same weight (upscaled far enough) reuse them.
    RowTexels _lerpedRows{-1, -1, 0};
    int _lerpedFrom = 0;
    int _lerpedTo = 0;
};

}  // namespace engine
