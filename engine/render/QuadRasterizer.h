#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TintCache.h"

namespace engine {

class QuadMapping;
struct PixelBox;

/// Draws quads into a target. The blend function becomes one or two
/// compositor operators where they give it exactly; axis-aligned quads go
/// straight through the compositor (with no transform at all at whole
/// pixels), tinted ones from a cached tinted copy. Otherwise the quad's
/// samples land in a scratch buffer first (turned quads through
/// AffineSampler, quads shifted by a fraction of a pixel through
/// ShiftSampler) and are composited from it, or blended by PixelBlender for
/// the alpha-only mask, the rarer factor pairs and turned copies. Filtered
/// upright quads that are scaled and drawn with premultiplied over sample
/// through ScaleSampler, a row at a time straight onto the target.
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
    TintCache _tints;
};

}  // namespace engine
