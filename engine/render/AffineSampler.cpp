#include "engine/render/AffineSampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/render/PixelLanes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Lerps as a * 256 + (b - a) * w with w in 256ths: one multiply each. The
// difference wraps in sixteen bits, yet the true result (at most 255 * 256)
// fits, so the wrapped arithmetic gives it exactly.
inline PixelLanes lerp(const PixelLanes& a, const PixelLanes& b, const PixelLanes& w) {
    return ((a << 8) + (b - a) * w + 128) >> 8;
}

// The vertical lerp of two horizontally adjacent texel pairs: the texels to
// the left in lanes 0-3, those to the right in lanes 4-7.
inline PixelLanes columnPair(const uint8_t* top, std::ptrdiff_t stride, uint16_t wy) {
    const PixelLanes weight = {wy, wy, wy, wy, wy, wy, wy, wy};
    return lerp(loadPixelPair(top), loadPixelPair(top + stride), weight);
}

// Finishes two pixels from their column pairs with horizontal weights wa, wb.
inline void storePixels(const PixelLanes& a, uint16_t wa, const PixelLanes& b, uint16_t wb,
                        uint8_t* out) {
    const PixelLanes lefts = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
    const PixelLanes rights = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    const PixelLanes weights = {wa, wa, wa, wa, wb, wb, wb, wb};
    storePixelPair(lerp(lefts, rights, weights), out);
}

constexpr float kFixedOne = 65536.0f;

// For values well inside the int range: cheaper than the library's floor.
inline int floorToInt(float x) {
    const int truncated = static_cast<int>(x);
    return truncated - (x < static_cast<float>(truncated));
}

// 16.16 fixed point. Sample points lie within a texel of the region (at most
// 8192 texels); steps beyond 32000 texels a pixel (absurd minification) are
// cut there rather than overflow.
inline int32_t toFixed(float x) {
    return floorToInt(std::clamp(x, -32000.0f, 32000.0f) * kFixedOne + 0.5f);
}

#if defined(__x86_64__) || defined(__i386__)
#define TENDWELL_WIDE_LANES 1

// The same wrapping lerp as the pairwise loop's, sixteen lanes at once.
__attribute__((target("avx2"), always_inline)) inline __m256i lerpWide(__m256i a, __m256i b,
                                                                       __m256i w) {
    const __m256i t =
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

// The texel pairs at `offset` past four pixels' top-left texels: pixels 0
// and 1 in the low half, 2 and 3 in the high one.
__attribute__((target("avx2"), always_inline)) inline __m256i texelPairs(const uint8_t* const p[4],
                                                                         std::ptrdiff_t offset) {
    auto two = [offset](const uint8_t* x, const uint8_t* y) {
        const __m128d low =
            _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + offset)));
        return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(y + offset)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(p[0], p[1])), two(p[2], p[3]), 1);
}

// The inner loop four pixels at a time in 256-bit lanes, for processors that
// have them (chosen at run time: the build itself stays on SSE2). The same
// 16.16 steps, weights and wrapping lerps as the pairwise loop, so the bytes
// come out identical. Returns how many of the `count` pixels it wrote and
// leaves fu, fv at the next one.
__attribute__((target("avx2"))) int bilinearQuadsAvx2(const uint8_t* texels, std::ptrdiff_t stride,
                                                      int32_t& fu, int32_t& fv, int32_t du,
                                                      int32_t dv, int count, uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m128i byteMask = _mm_set1_epi32(0xff);
    // Byte shuffles spreading the packed weights (wu0..wu3 in words 0-3,
    // wv0..wv3 in words 4-7) over the lanes of the pixels they belong to.
    const __m256i verticalEven =
        _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12,
                         13, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i verticalOdd =
        _mm256_setr_epi8(10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 14, 15, 14,
                         15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i horizontal = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4,
                                                5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    __m128i us = _mm_setr_epi32(fu, fu + du, fu + 2 * du, fu + 3 * du);
    __m128i vs = _mm_setr_epi32(fv, fv + dv, fv + 2 * dv, fv + 3 * dv);
    const __m128i du4 = _mm_set1_epi32(4 * du), dv4 = _mm_set1_epi32(4 * dv);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8_t* p[4];
        for (int k = 0; k < 4; ++k) {
            p[k] = texels + (fv >> 16) * stride + (fu >> 16) * 4;
            fu += du;
            fv += dv;
        }
        const __m256i tops = texelPairs(p, 0), bottoms = texelPairs(p, stride);
        const __m128i weights = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 8), byteMask),
                                                _mm_and_si128(_mm_srli_epi32(vs, 8), byteMask));
        const __m256i w = _mm256_broadcastsi128_si256(weights);
        // Pixels 0 and 2 in the even lanes, 1 and 3 in the odd ones.
        const __m256i even =
            lerpWide(_mm256_unpacklo_epi8(tops, zero), _mm256_unpacklo_epi8(bottoms, zero),
                     _mm256_shuffle_epi8(w, verticalEven));
        const __m256i odd =
            lerpWide(_mm256_unpackhi_epi8(tops, zero), _mm256_unpackhi_epi8(bottoms, zero),
                     _mm256_shuffle_epi8(w, verticalOdd));
        const __m256i result =
            lerpWide(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd),
                     _mm256_shuffle_epi8(w, horizontal));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(result, result), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm256_castsi256_si128(packed));
        us = _mm_add_epi32(us, du4);
        vs = _mm_add_epi32(vs, dv4);
    }
    return i;
}

bool& wideLanesAllowed() {
    static bool allowed = __builtin_cpu_supports("avx2");
    return allowed;
}
#endif

}  // namespace

bool AffineSampler::allowWideLanes(bool allowed) {
#if defined(TENDWELL_WIDE_LANES)
    const bool before = wideLanesAllowed();
    wideLanesAllowed() = allowed && __builtin_cpu_supports("avx2");
    return before;
#else
    (void)allowed;
    return false;
#endif
}

AffineSampler::AffineSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                             const AffineTransform& targetToRegion, bool smooth, Outside outside)
    : _texels(firstTexel),
      _width(width),
      _height(height),
      _stride(strideBytes),
      _map(targetToRegion),
      _inverseA(targetToRegion.a != 0 ? 1 / targetToRegion.a : 0),
      _inverseB(targetToRegion.b != 0 ? 1 / targetToRegion.b : 0),
      _smooth(smooth),
      _repeatEdges(outside == Outside::EdgeRepeated) {}

void AffineSampler::sampleRow(int row, int x0, int count, uint8_t* out) const {
    int first = 0, last = count;
    sampleLiveRow(row, x0, count, out, first, last);
    std::memset(out, 0, static_cast<size_t>(first) * 4);
    std::memset(out + static_cast<size_t>(last) * 4, 0, static_cast<size_t>(count - last) * 4);
}

void AffineSampler::sampleLiveRow(int row, int x0, int count, uint8_t* out, int& first,
                                  int& last) const {
    const Vec2 start =
        _map.apply(Vec2(static_cast<float>(x0) + 0.5f, static_cast<float>(row) + 0.5f));
    first = 0;
    last = count;
    if (!_repeatEdges)
        liveColumns(start.x, start.y, count, _smooth ? 0.5f : 0.0f, first, last);
    if (last > first) {
        const float u = start.x + _map.a * static_cast<float>(first);
        const float v = start.y + _map.b * static_cast<float>(first);
        uint8_t* run = out + static_cast<size_t>(first) * 4;
        _smooth ? bilinearRun(u, v, last - first, run) : nearestRun(u, v, last - first, run);
    }
}

void AffineSampler::liveColumns(float u, float v, int count, float margin, int& first,
                                int& last) const {
    // Along a row u and v change linearly: column k samples at start + k *
    // step. Keep the k in (t0, t1) where each stays inside the region grown
    // by the margin.
    float t0 = -1, t1 = static_cast<float>(count);
    auto narrow = [&](float start, float step, float inverseStep, float extent) {
        const float min = -margin, max = extent + margin;
        if (step == 0) {
            if (!(start > min && start < max))
                t1 = t0;
            return;
        }
        float enter = (min - start) * inverseStep, leave = (max - start) * inverseStep;
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    };
    narrow(u, _map.a, _inverseA, static_cast<float>(_width));
    narrow(v, _map.b, _inverseB, static_cast<float>(_height));
    if (!(t1 > t0)) {
        first = last = 0;
        return;
    }
    // t0 >= -1 and t1 <= count here, so the conversions stay in range.
    first = std::clamp(floorToInt(t0) + 1, 0, count);
    last = std::clamp(-floorToInt(-t1), 0, count);
    first = std::min(first, last);
}

void AffineSampler::bilinearRun(float u, float v, int count, uint8_t* out) const {
    // Columns whose four texels all lie inside run without bounds checks. The
    // margin covers the fixed-point steps' rounding: at most half a unit of
    // 1/65536 texel per step, plus the start's.
    const float drift = static_cast<float>(count + 2) / kFixedOne;
    int inner = 0, innerEnd = 0;
    liveColumns(u, v, count, -0.5f - 1.0f / 256 - drift, inner, innerEnd);
    if (innerEnd - inner < 2)
        inner = innerEnd = count;

    // Fixed point 16.16 from the first texel centre.
    int32_t fu = toFixed(u - 0.5f);
    int32_t fv = toFixed(v - 0.5f);
    const int32_t du = toFixed(_map.a);
    const int32_t dv = toFixed(_map.b);
    auto weight = [](int32_t p) { return static_cast<uint16_t>((p >> 8) & 0xff); };
    auto edges = [&](int from, int to) {
        for (int i = from; i < to; ++i, fu += du, fv += dv) {
            edgeBilinear(fu >> 16, fv >> 16, weight(fu), weight(fv), out + i * 4);
        }
    };
    edges(0, inner);
    // Locals: stores through `out` would otherwise make the members reload.
    const uint8_t* const texels = _texels;
    const std::ptrdiff_t stride = _stride;
    auto column = [=](int32_t pu, int32_t pv) {
        return columnPair(texels + (pv >> 16) * stride + (pu >> 16) * 4, stride, weight(pv));
    };
    int i = inner;
#if defined(TENDWELL_WIDE_LANES)
    if (wideLanesAllowed() && innerEnd - i >= 4)
        i += bilinearQuadsAvx2(texels, stride, fu, fv, du, dv, innerEnd - i, out + i * 4);
#endif
    for (; i + 2 <= innerEnd; i += 2) {
        const int32_t u1 = fu + du, v1 = fv + dv;
        storePixels(column(fu, fv), weight(fu), column(u1, v1), weight(u1), out + i * 4);
        fu = u1 + du;
        fv = v1 + dv;
    }
    edges(i, count);
}

void AffineSampler::edgeBilinear(int ix, int iy, uint32_t wx, uint32_t wy, uint8_t* out) const {
    // The same lerps as inside, on texel pairs padded with transparency or
    // with the repeated edge.
    uint8_t pairs[16] = {};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int x = ix + dx, y = iy + dy;
            if (_repeatEdges) {
                x = std::clamp(x, 0, _width - 1);
                y = std::clamp(y, 0, _height - 1);
            } else if (x < 0 || y < 0 || x >= _width || y >= _height) {
                continue;
            }
            std::memcpy(pairs + dy * 8 + dx * 4,
                        _texels + static_cast<std::ptrdiff_t>(y) * _stride + x * 4, 4);
        }
    }
    const PixelLanes column = columnPair(pairs, 8, static_cast<uint16_t>(wy));
    uint8_t both[8];
    storePixels(column, static_cast<uint16_t>(wx), column, static_cast<uint16_t>(wx), both);
    std::memcpy(out, both, 4);
}

void AffineSampler::nearestRun(float u, float v, int count, uint8_t* out) const {
    int32_t fu = toFixed(u);
    int32_t fv = toFixed(v);
    const int32_t du = toFixed(_map.a);
    const int32_t dv = toFixed(_map.b);
    for (int i = 0; i < count; ++i, fu += du, fv += dv, out += 4) {
        // Clamped: a step's rounding may carry the last column a hair outside.
        const int ix = std::clamp(fu >> 16, 0, _width - 1);
        const int iy = std::clamp(fv >> 16, 0, _height - 1);
        std::memcpy(out, _texels + static_cast<std::ptrdiff_t>(iy) * _stride + ix * 4, 4);
    }
}

}  // namespace engine
