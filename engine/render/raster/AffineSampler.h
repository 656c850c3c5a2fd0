#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/AffineTransform.h"

namespace engine {

/// Samples a region of premultiplied RGBA texels at the points an affine map
/// gives for target pixel centres, bilinear or nearest. Used for turned quads
/// and for triangles, which the compositor would sample through its slow
/// general path.
class AffineSampler {
public:
    /// What lies outside the region: transparency (a turned quad's edges then
    /// fade out over half a texel instead of stair-stepping), or its edge
    /// texels repeated (triangles, whose coverage comes from their edges).
    enum class Outside { Transparent, EdgeRepeated };

    /// `firstTexel` starts row 0 of a `width` x `height` region whose rows lie
    /// `strideBytes` apart; `targetToRegion` maps target points (pixel (i, j)
    /// covers [i, i+1) x [j, j+1)) to region points in the same convention.
    AffineSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                  const AffineTransform& targetToRegion, bool smooth,
                  Outside outside = Outside::Transparent);

    /// Writes the `count` pixels of target row `row` from column `x0` on.
    void sampleRow(int row, int x0, int count, uint8_t* out) const;
    /// With edges repeated: writes pixels [from, to) of the run of row `row`
    /// that starts at column `x0`, the same bytes as that part of the whole
    /// run (positions are stepped from its start), so that a run may be drawn
    /// around pixels it need not touch.
    void sampleRunPart(int row, int x0, int from, int to, uint8_t* out) const;
    /// The columns [first, last) of sampleLiveRow's run, without sampling.
    void liveRange(int row, int x0, int count, int& first, int& last) const;
    /// Writes pixels [from, to) (inside [first, last) of liveRange) of that
    /// run: the bytes sampleLiveRow gives them.
    void sampleLivePart(int row, int x0, int first, int from, int to, uint8_t* out) const;
    /// As sampleRow, but writes only the columns [first, last) of the run
    /// that can be anything but transparent (with transparency outside):
    /// a caller blending over can leave the rest of the row alone.
    void sampleLiveRow(int row, int x0, int count, uint8_t* out, int& first, int& last) const;

    /// Lets bilinear sampling use 256-bit lanes where the processor has them
    /// (the default) or keeps it to the baseline's; returns the previous
    /// setting. Both give the same bytes: tests compare them.
    static bool allowWideLanes(bool allowed);
    /// Within those, lets the longest runs use 512-bit lanes where the
    /// processor has them (the default); returns the previous setting. Off,
    /// they take the 256-bit loop, with the same bytes.
    static bool allowWidestLanes(bool allowed);

private:
    /// Pixels [skip, skip + count) of the run whose first pixel samples (u, v).
    void bilinearRun(float u, float v, int count, uint8_t* out, int skip = 0) const;
    /// bilinearRun for a run along one texel row (no step in v); false when
    /// it reads too many columns for that to pay.
    bool levelRun(int32_t fu, int32_t fv, int32_t du, int count, uint8_t* out) const;
    void nearestRun(float u, float v, int count, uint8_t* out, int skip = 0) const;
    /// Columns [first, last) of the run where the sample point lies within
    /// `margin` of the region.
    void liveColumns(float u, float v, int count, float margin, int& first, int& last) const;
    void edgeBilinear(int ix, int iy, uint32_t wx, uint32_t wy, uint8_t* out) const;
    /// The texel at (x, y) as 32 bits; outside the region the edge texel
    /// repeated or transparency. Inline: edge pixels read four each.
    uint32_t texelAt(int x, int y) const {
        const int cx = x < 0 ? 0 : (x >= _width ? _width - 1 : x);
        const int cy = y < 0 ? 0 : (y >= _height ? _height - 1 : y);
        uint32_t t;
        std::memcpy(&t, _texels + static_cast<std::ptrdiff_t>(cy) * _stride + cx * 4, 4);
        // A mask rather than a branch: which texels are out varies pixel to pixel.
        const uint32_t inside = _repeatEdges | ((cx == x) & (cy == y));
        return t & (0u - inside);
    }

    const uint8_t* _texels;
    int _width;
    int _height;
    int _stride;
    AffineTransform _map;
    float _inverseA;  ///< 1 / the step of u along a row (0 for none)
    float _inverseB;
    bool _smooth;
    bool _repeatEdges;
    bool _offsetsFit32;  ///< every texel's byte offset fits the wide loop's 32 bits
    // The steps along a row in 16.16, and one over their sizes (0 for none).
    int32_t _du;
    int32_t _dv;
    double _inverseDu;
    double _inverseDv;
};

}  // namespace engine
