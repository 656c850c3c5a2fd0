#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/raster/Occlusion.h"
#include "engine/render/raster/ScaleSampler.h"
#include "engine/render/raster/TintCache.h"

namespace engine {

class QuadMapping;
struct PixelBox;

/// Draws quads into a target. Premultiplied over, the blend of nearly every
/// sprite, runs row by row straight onto the target: whole-pixel copies of
/// the texels (tinted ones from a cached tinted copy), and filtered rows from
/// ShiftSampler (upright, between pixels), ScaleSampler (upright, scaled) or
/// AffineSampler (turned). Other blend functions become one or two
/// compositor operators where those give them exactly; the rest (the
/// alpha-only mask, the rarer factor pairs, turned copies) sample into a
/// scratch buffer that PixelBlender blends.
class QuadRasterizer {
public:
    /// Draws `quad` into `target`; false when it covers no pixel of it. Where
    /// `occlusion` says later draws paint over, an upright picture drawn over
    /// (copied, shifted or scaled) leaves those pixels out. With a `clip`,
    /// only its pixels are written, each with the bytes the whole draw gives it.
    bool draw(Texture2D& target, const QuadCommand& quad, bool alphaOnly,
              const Occlusion* occlusion = nullptr, const PixelBox* clip = nullptr);
    /// True for a picture drawn over at least `minimumPixels` of the target
    /// (its bounding box), whose draw may leave out what later draws paint
    /// over; its rows are [firstRow, lastRow).
    bool mayLeaveOut(const Texture2D& target, const QuadCommand& quad, bool alphaOnly,
                     int minimumPixels, int& firstRow, int& lastRow) const;
    /// Adds the pixels `quad` certainly replaces with opaque texels (its box,
    /// of at least `minimumPixels`) to `occlusion`: a picture at full
    /// opacity, tinted or not; upright on whole pixels or between them, or
    /// (within its opaque core) turned or scaled. False when it adds none.
    bool addOpaqueRuns(const Texture2D& target, const QuadCommand& quad, bool alphaOnly,
                       int minimumPixels, Occlusion& occlusion) const;
    /// True when drawing `quad` would set every pixel of `target` to an
    /// opaque colour whatever was there: a clear just before it is wasted.
    bool coversOpaquely(const Texture2D& target, const QuadCommand& quad, bool alphaOnly) const;
    /// Called once a render is done (ages the cached tinted copies).
    void endRender() { _tints.endRender(); }

private:
    // `box` is the quad's pixels in the target, `write` those of them it may write.
    bool drawTextured(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                      const PixelBox& box, const PixelBox& write, bool alphaOnly,
                      const Occlusion* occlusion);
    bool drawSolid(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                   const PixelBox& box, const PixelBox& write, bool alphaOnly);
    void blendRows(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                   const PixelBox& box, const PixelBox& write, const uint8_t* source,
                   int sourceStep, bool alphaOnly);

    std::vector<uint8_t> _scratch;
    ScaleSampler _scaled;  ///< kept so that its tables are reused from quad to quad
    TintCache _tints;
};

}  // namespace engine
