#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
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
    /// Draws `quad` into `target`; false when it covers no pixel of it.
    bool draw(Texture2D& target, const QuadCommand& quad, bool alphaOnly);
    /// True when drawing `quad` would set every pixel of `target` to an
    /// opaque colour whatever was there: a clear just before it is wasted.
    bool coversOpaquely(const Texture2D& target, const QuadCommand& quad, bool alphaOnly) const;
    /// Called once a render is done (ages the cached tinted copies).
    void endRender() { _tints.endRender(); }

private:
    bool drawTextured(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                      const PixelBox& box, bool alphaOnly);
    bool drawSolid(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                   const PixelBox& box, bool alphaOnly);
    void blendRows(Texture2D& target, const QuadCommand& quad, const QuadMapping& mapping,
                   const PixelBox& box, const uint8_t* source, int sourceStep, bool alphaOnly);

    std::vector<uint8_t> _scratch;
    ScaleSampler _scaled;  ///< kept so that its tables are reused from quad to quad
    TintCache _tints;
};

}  // namespace engine
