#pragma once

#include <cstdint>

#include "engine/render/BlendFunc.h"

namespace engine {

/// Blends premultiplied RGBA8 pixels onto a premultiplied target with a pair
/// of blend factors, as graphics hardware does: result = src * srcFactor +
/// dst * dstFactor per channel, clamped to 255. With the alpha-only colour
/// mask only the alpha channel takes the blended value. Factors outside the
/// known set count as One. For the pairs the compositor has operators for,
/// prefer those: this is the general, slower way.
class PixelBlender {
public:
    PixelBlender(const BlendFunc& blend, bool alphaOnly);

    /// Blends `count` source pixels onto `dst`; `srcStep` is 4 for a row of
    /// pixels, 0 to repeat one pixel.
    void blendSpan(uint8_t* dst, const uint8_t* src, int srcStep, int count) const {
        _span(*this, dst, src, srcStep, count);
    }

    const BlendFunc& getBlendFunc() const { return _blend; }

private:
    using SpanFunction = void (*)(const PixelBlender& blender, uint8_t* dst, const uint8_t* src,
                                  int srcStep, int count);

    BlendFunc _blend;
    SpanFunction _span;
};

}  // namespace engine
