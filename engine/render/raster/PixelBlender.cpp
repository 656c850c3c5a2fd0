#include "engine/render/raster/PixelBlender.h"

#include <algorithm>
#include <cstring>

#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelLanes.h"

namespace engine {
namespace {

// Exact rounded x / 255 for x in [0, 255 * 255].
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

bool isPerChannel(BlendFactor factor) {
    return factor == BlendFactor::SrcColor || factor == BlendFactor::OneMinusSrcColor ||
           factor == BlendFactor::DstColor || factor == BlendFactor::OneMinusDstColor;
}

// The factor (0-255) for channel `c` (alpha = 3).
inline uint32_t factorValue(BlendFactor factor, const uint8_t* s, const uint8_t* d, int c) {
    switch (factor) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 255u - s[c];
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255u - s[3];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255u - d[3];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 255u - d[c];
    }
    return 255;
}

inline uint8_t blendChannel(BlendFactor sf, BlendFactor df, const uint8_t* s, const uint8_t* d,
                            int c) {
    const uint32_t value =
        div255(s[c] * factorValue(sf, s, d, c)) + div255(d[c] * factorValue(df, s, d, c));
    return static_cast<uint8_t>(std::min(value, 255u));
}

// The four channels scaled by one factor, two channels a word: each of the
// 0x00ff00ff lanes holds a product of at most 255 * 255 and is divided by 255
// with rounding in place.
inline uint32_t scaleWord(uint32_t pixel, uint32_t factor) {
    uint32_t rb = (pixel & 0x00ff00ffu) * factor + 0x00800080u;
    uint32_t ag = ((pixel >> 8) & 0x00ff00ffu) * factor + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Per-byte sum clamped at 255.
inline uint32_t addSaturated(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0x00ff00ffu) + (y & 0x00ff00ffu);
    uint32_t ag = ((x >> 8) & 0x00ff00ffu) + ((y >> 8) & 0x00ff00ffu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}

// Factors that are one number for all four channels (the usual ones).
void uniformSpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src, int srcStep,
                 int count) {
    const BlendFactor sf = blender.getBlendFunc().src;
    const BlendFactor df = blender.getBlendFunc().dst;
    for (int i = 0; i < count; ++i, dst += 4, src += srcStep) {
        uint32_t s, d;
        std::memcpy(&s, src, 4);
        std::memcpy(&d, dst, 4);
        const uint32_t out = addSaturated(scaleWord(s, factorValue(sf, src, dst, 3)),
                                          scaleWord(d, factorValue(df, src, dst, 3)));
        std::memcpy(dst, &out, 4);
    }
}

// A factor as lanes for a pair known at compile time.
template <BlendFactor F>
PixelLanes factorLanes(const PixelLanes& sourceAlpha, const PixelLanes& targetAlpha) {
    const PixelLanes full = {255, 255, 255, 255, 255, 255, 255, 255};
    if constexpr (F == BlendFactor::Zero) {
        return PixelLanes{};
    } else if constexpr (F == BlendFactor::SrcAlpha) {
        return sourceAlpha;
    } else if constexpr (F == BlendFactor::OneMinusSrcAlpha) {
        return full - sourceAlpha;
    } else if constexpr (F == BlendFactor::DstAlpha) {
        return targetAlpha;
    } else if constexpr (F == BlendFactor::OneMinusDstAlpha) {
        return full - targetAlpha;
    } else {
        return full;
    }
}

// The usual pairs, two pixels a step: each pixel's alphas are spread over its
// four lanes and the factor choices fold away.
template <BlendFactor SF, BlendFactor DF>
void fixedSpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src, int srcStep,
               int count) {
    int i = 0;
    for (; i + 2 <= count; i += 2, dst += 8, src += 2 * srcStep) {
        uint8_t pair[8];
        std::memcpy(pair, src, 4);
        std::memcpy(pair + 4, src + srcStep, 4);
        const PixelLanes s = loadPixelPair(pair);
        const PixelLanes d = loadPixelPair(dst);
        const PixelLanes sa = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        const PixelLanes da = __builtin_shufflevector(d, d, 3, 3, 3, 3, 7, 7, 7, 7);
        storePixelPair(clampTo255(divide255(s * factorLanes<SF>(sa, da)) +
                                  divide255(d * factorLanes<DF>(sa, da))),
                       dst);
    }
    if (i < count)
        uniformSpan(blender, dst, src, srcStep, 1);
}

// Premultiplied over, the blend of skeletons and nearly every sprite: rows
// go through the over spans the quads use (the same sums, so the same
// bytes), which copy opaque runs and skip clear ones.
void premultipliedOverSpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src,
                           int srcStep, int count) {
    if (srcStep == 4) {
        overSpan(dst, src, count);
        return;
    }
    fixedSpan<BlendFactor::One, BlendFactor::OneMinusSrcAlpha>(blender, dst, src, srcStep, count);
}

// One and one, the blend of glowing particles: the saturated sum, which
// fixedSpan's products by 255 / 255 give exactly, sixteen bytes at a time.
void addSpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src, int srcStep,
             int count) {
    if (srcStep != 4) {
        fixedSpan<BlendFactor::One, BlendFactor::One>(blender, dst, src, srcStep, count);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        auto* d = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), s));
    }
#endif
    for (; i < count; ++i) {
        uint32_t s, d;
        std::memcpy(&s, src + i * 4, 4);
        std::memcpy(&d, dst + i * 4, 4);
        const uint32_t sum = addSaturated(s, d);
        std::memcpy(dst + i * 4, &sum, 4);
    }
}

void perChannelSpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src, int srcStep,
                    int count) {
    const BlendFactor sf = blender.getBlendFunc().src;
    const BlendFactor df = blender.getBlendFunc().dst;
    for (int i = 0; i < count; ++i, dst += 4, src += srcStep) {
        const uint8_t d[4] = {dst[0], dst[1], dst[2], dst[3]};
        for (int c = 0; c < 4; ++c)
            dst[c] = blendChannel(sf, df, src, d, c);
    }
}

// Only alpha takes the blended value. The target stores premultiplied colour,
// so its rgb is scaled by the same factor as its alpha (new alpha / old
// alpha): a pixel a mask punches out becomes transparent instead of keeping
// colour without coverage, and every pixel stays a valid premultiplied colour.
void alphaOnlySpan(const PixelBlender& blender, uint8_t* dst, const uint8_t* src, int srcStep,
                   int count) {
    const BlendFactor sf = blender.getBlendFunc().src;
    const BlendFactor df = blender.getBlendFunc().dst;
    for (int i = 0; i < count; ++i, dst += 4, src += srcStep) {
        const uint8_t oldAlpha = dst[3];
        const uint8_t newAlpha = blendChannel(sf, df, src, dst, 3);
        if (newAlpha == oldAlpha)
            continue;
        dst[3] = newAlpha;
        for (int c = 0; c < 3; ++c) {
            const uint32_t scaled =
                oldAlpha == 0 ? 0u : (dst[c] * uint32_t{newAlpha} + oldAlpha / 2u) / oldAlpha;
            dst[c] = static_cast<uint8_t>(std::min<uint32_t>(scaled, newAlpha));
        }
    }
}

}  // namespace

PixelBlender::PixelBlender(const BlendFunc& blend, bool alphaOnly) : _blend(blend) {
    using F = BlendFactor;
    if (alphaOnly) {
        _span = &alphaOnlySpan;
    } else if (isPerChannel(blend.src) || isPerChannel(blend.dst)) {
        _span = &perChannelSpan;
    } else if (blend == BlendFunc::ALPHA_PREMULTIPLIED) {
        _span = &premultipliedOverSpan;
    } else if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        _span = &fixedSpan<F::SrcAlpha, F::OneMinusSrcAlpha>;
    } else if (blend == BlendFunc::ADDITIVE) {
        _span = &fixedSpan<F::SrcAlpha, F::One>;
    } else if (blend == BlendFunc{F::One, F::One}) {
        _span = &addSpan;
    } else {
        _span = &uniformSpan;
    }
}

}  // namespace engine
