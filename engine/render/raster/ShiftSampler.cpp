#include "engine/render/raster/ShiftSampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/WideLanes.h"

namespace engine {
namespace {

// Splits a shift into whole texels and the weight of the next texel in
// 256ths (256 itself is exact in the lerp).
void split(float shift, int& whole, uint16_t& weight) {
    const float start = std::floor(shift);
    whole = static_cast<int>(start);
    weight = static_cast<uint16_t>(std::lround((shift - start) * 256.0f));
}

// The texels at byte offsets `left` and `right` of a row, widened.
inline PixelLanes texelPair(const uint8_t* row, size_t left, size_t right) {
#if defined(__SSE2__)
    // Straight into a register: bytes stored apart and loaded together would
    // wait for both stores.
    int32_t a, b;
    std::memcpy(&a, row + left, 4);
    std::memcpy(&b, row + right, 4);
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
    return reinterpret_cast<PixelLanes>(_mm_unpacklo_epi8(both, _mm_setzero_si128()));
#else
    uint8_t both[8];
    std::memcpy(both, row + left, 4);
    std::memcpy(both + 4, row + right, 4);
    return loadPixelPair(both);
#endif
}

#if defined(__SSE2__)

// The weights with a cheaper exact form: the lerp at 0 is the first texel
// itself, and at 128 (256a + 128(b - a) + 128) >> 8 = (a + b + 1) >> 1, the
// rounded byte average, sixteen channels an instruction.
enum class Weight { Zero, Half, Other };

Weight kindOf(uint16_t weight) {
    return weight == 0 ? Weight::Zero : weight == 128 ? Weight::Half : Weight::Other;
}

// The two texel rows a target row reads and the weights between them.
struct Rows {
    const uint8_t* upper;
    const uint8_t* lower;
    uint16_t weightX;
    uint16_t weightY;
};

// The lerp on four pixels' bytes, widened to sixteen bits and back.
inline __m128i lerpQuad(__m128i a, __m128i b, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    auto lanes = [&](__m128i x, __m128i y) {
        const __m128i t =
            _mm_add_epi16(_mm_slli_epi16(x, 8), _mm_mullo_epi16(_mm_sub_epi16(y, x), w));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_set1_epi16(128)), 8);
    };
    return _mm_packus_epi16(lanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                            lanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
}

// Four texel columns from byte `at` of both rows, filtered vertically.
template <Weight Y>
inline __m128i columnQuad(const Rows& rows, size_t at, __m128i wy) {
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.upper + at));
    if constexpr (Y == Weight::Zero) {
        return upper;
    } else {
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.lower + at));
        if constexpr (Y == Weight::Half)
            return _mm_avg_epu8(upper, lower);
        else
            return lerpQuad(upper, lower, wy);
    }
}

// The samples of four pixels whose left texels start at byte `at`. Each
// column is filtered twice, as one pixel's right and the next one's left:
// two more loads cost less than moving a pixel across registers.
template <Weight X, Weight Y>
inline __m128i sampleQuad(const Rows& rows, size_t at, __m128i wx, __m128i wy) {
    const __m128i left = columnQuad<Y>(rows, at, wy);
    if constexpr (X == Weight::Zero) {
        return left;
    } else {
        const __m128i right = columnQuad<Y>(rows, at + 4, wy);
        if constexpr (X == Weight::Half)
            return _mm_avg_epu8(left, right);
        else
            return lerpQuad(left, right, wx);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define TENDWELL_WIDE_SHIFT 1

// The same three functions for eight pixels in 256-bit lanes, for processors
// that have them (chosen at run time: the build itself stays on SSE2).
// Widening and packing both work within each 128-bit half, so the pixels
// come back in order.
__attribute__((target("avx2"), always_inline)) inline __m256i lerpLanes(__m256i a, __m256i b,
                                                                        __m256i w) {
    const __m256i t =
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i lerpOctet(__m256i a, __m256i b,
                                                                        __m256i w) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(
        lerpLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), w),
        lerpLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), w));
}

template <Weight Y>
__attribute__((target("avx2"), always_inline)) inline __m256i columnOctet(const Rows& rows,
                                                                          size_t at, __m256i wy) {
    const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows.upper + at));
    if constexpr (Y == Weight::Zero) {
        return upper;
    } else {
        const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows.lower + at));
        if constexpr (Y == Weight::Half)
            return _mm256_avg_epu8(upper, lower);
        else
            return lerpOctet(upper, lower, wy);
    }
}

template <Weight X, Weight Y>
__attribute__((target("avx2"), always_inline)) inline __m256i sampleOctet(const Rows& rows,
                                                                          size_t at, __m256i wx,
                                                                          __m256i wy) {
    const __m256i left = columnOctet<Y>(rows, at, wy);
    if constexpr (X == Weight::Zero) {
        return left;
    } else {
        const __m256i right = columnOctet<Y>(rows, at + 4, wy);
        if constexpr (X == Weight::Half)
            return _mm256_avg_epu8(left, right);
        else
            return lerpOctet(left, right, wx);
    }
}

// Eight pixels a step of an interior run; returns how many it did.
template <bool Over, Weight X, Weight Y>
__attribute__((target("avx2"))) int interiorOctets(const Rows& rows, int column, int count,
                                                   uint8_t* out) {
    const __m256i wx = _mm256_set1_epi16(static_cast<short>(rows.weightX));
    const __m256i wy = _mm256_set1_epi16(static_cast<short>(rows.weightY));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = sampleOctet<X, Y>(rows, static_cast<size_t>(column + i) * 4, wx, wy);
        if constexpr (Over)
            detail::overOctetAt(s, out + i * 4);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), s);
    }
    return i;
}

// The same sixteen pixels a step in 512-bit lanes, for processors that have
// them: the same lerps and over, so the bytes match.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline __m512i lerpSixteen(__m512i a, __m512i b,
                                                                              __m512i w) {
    const __m512i zero = _mm512_setzero_si512();
    auto lanes = [&](__m512i x, __m512i y) TENDWELL_TARGET_512 {
        const __m512i t = _mm512_add_epi16(_mm512_slli_epi16(x, 8),
                                           _mm512_mullo_epi16(_mm512_sub_epi16(y, x), w));
        return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_set1_epi16(128)), 8);
    };
    return _mm512_packus_epi16(lanes(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(b, zero)),
                               lanes(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(b, zero)));
}

template <Weight Y>
TENDWELL_TARGET_512 __attribute__((always_inline)) inline __m512i columnSixteen(const Rows& rows,
                                                                                size_t at,
                                                                                __m512i wy) {
    const __m512i upper = _mm512_loadu_si512(rows.upper + at);
    if constexpr (Y == Weight::Zero) {
        return upper;
    } else {
        const __m512i lower = _mm512_loadu_si512(rows.lower + at);
        if constexpr (Y == Weight::Half)
            return _mm512_avg_epu8(upper, lower);
        else
            return lerpSixteen(upper, lower, wy);
    }
}

template <bool Over, Weight X, Weight Y>
TENDWELL_TARGET_512 int interiorSixteens(const Rows& rows, int column, int count, uint8_t* out) {
    const __m512i wx = _mm512_set1_epi16(static_cast<short>(rows.weightX));
    const __m512i wy = _mm512_set1_epi16(static_cast<short>(rows.weightY));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const size_t at = static_cast<size_t>(column + i) * 4;
        const __m512i left = columnSixteen<Y>(rows, at, wy);
        __m512i s = left;
        if constexpr (X != Weight::Zero) {
            const __m512i right = columnSixteen<Y>(rows, at + 4, wy);
            s = X == Weight::Half ? _mm512_avg_epu8(left, right) : lerpSixteen(left, right, wx);
        }
        if constexpr (Over)
            detail::overSixteenAt(s, out + i * 4);
        else
            _mm512_storeu_si512(out + i * 4, s);
    }
    return i;
}
#endif

// `count` (at least four) pixels whose texel columns, `column` on, all lie
// inside the region: no clamping, no row of filtered columns.
template <bool Over, Weight X, Weight Y>
void interiorRun(const Rows& rows, int column, int count, uint8_t* out) {
    int i = 0;
#if defined(TENDWELL_WIDE_SHIFT)
    if (count >= 16 && wideLanesOf<ShiftSampler>().on() &&
        wideLanesOf<ShiftSampler, LaneBits::Bits512>().on())
        i = interiorSixteens<Over, X, Y>(rows, column, count, out);
    if (count - i >= 8 && wideLanesOf<ShiftSampler>().on())
        i += interiorOctets<Over, X, Y>(rows, column + i, count - i, out + i * 4);
#endif
    const __m128i wx = _mm_set1_epi16(static_cast<short>(rows.weightX));
    const __m128i wy = _mm_set1_epi16(static_cast<short>(rows.weightY));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = sampleQuad<X, Y>(rows, static_cast<size_t>(column + i) * 4, wx, wy);
        if constexpr (Over)
            detail::overQuadAt(s, out + i * 4);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), s);
    }
    if (i == count)
        return;
    // The last four pixels sampled once more (reading only the run's own
    // texels): stored whole, or the ones not yet done blended.
    const __m128i s = sampleQuad<X, Y>(rows, static_cast<size_t>(column + count - 4) * 4, wx, wy);
    if constexpr (Over) {
        const int rest = count - i;
        const __m128i undone = rest == 3   ? _mm_srli_si128(s, 4)
                               : rest == 2 ? _mm_srli_si128(s, 8)
                                           : _mm_srli_si128(s, 12);
        detail::overFew(undone, out + i * 4, rest);
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (count - 4) * 4), s);
    }
}

template <bool Over, Weight X>
void interiorRunFor(Weight y, const Rows& rows, int column, int count, uint8_t* out) {
    switch (y) {
        case Weight::Zero:
            return interiorRun<Over, X, Weight::Zero>(rows, column, count, out);
        case Weight::Half:
            return interiorRun<Over, X, Weight::Half>(rows, column, count, out);
        case Weight::Other:
            return interiorRun<Over, X, Weight::Other>(rows, column, count, out);
    }
}

template <bool Over>
void interiorRunFor(const Rows& rows, int column, int count, uint8_t* out) {
    const Weight y = kindOf(rows.weightY);
    switch (kindOf(rows.weightX)) {
        case Weight::Zero:
            return interiorRunFor<Over, Weight::Zero>(y, rows, column, count, out);
        case Weight::Half:
            return interiorRunFor<Over, Weight::Half>(y, rows, column, count, out);
        case Weight::Other:
            return interiorRunFor<Over, Weight::Other>(y, rows, column, count, out);
    }
}

#endif  // __SSE2__

}  // namespace

bool ShiftSampler::allowWideLanes(bool allowed) {
    return wideLanesOf<ShiftSampler>().allow(allowed);
}

bool ShiftSampler::allowWidestLanes(bool allowed) {
    return wideLanesOf<ShiftSampler, LaneBits::Bits512>().allow(allowed);
}

ShiftSampler::ShiftSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                           float shiftX, float shiftY)
    : _texels(firstTexel), _width(width), _height(height), _stride(strideBytes) {
    // Pixel i's centre i + 0.5 lands on i + 0.5 + shift; texel centres sit at
    // k + 0.5, so the left texel is floor(i + shift).
    split(shiftX, _columnOffset, _weightX);
    split(shiftY, _rowOffset, _weightY);
}

void ShiftSampler::sampleRow(int row, int x0, int count, uint8_t* out) const {
    run<false>(row, x0, count, out);
}

void ShiftSampler::overRow(int row, int x0, int count, uint8_t* target) const {
    run<true>(row, x0, count, target);
}

template <bool Over>
void ShiftSampler::run(int row, int x0, int count, uint8_t* out) const {
    const uint8_t* upper = _texels + static_cast<std::ptrdiff_t>(upperRow(row)) * _stride;
    const uint8_t* lower = _texels + static_cast<std::ptrdiff_t>(lowerRow(row)) * _stride;
    const int first = leftColumn(x0);
    auto edges = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            uint8_t* at = out + static_cast<size_t>(i) * 4;
            const PixelLanes sample = edgeSample(upper, lower, first + i);
#if defined(__SSE2__)
            if constexpr (Over) {
                detail::overFew(
                    _mm_packus_epi16(reinterpret_cast<__m128i>(sample), _mm_setzero_si128()), at,
                    1);
                continue;
            }
#endif
            uint8_t both[8];
            storePixelPair(sample, both);
            if constexpr (Over)
                overPixel(both, at);
            else
                std::memcpy(at, both, 4);
        }
    };
    // The pixels whose texel columns need no clamping: from the one reading
    // column 0 to the one whose right column is the last (at weight 0 the
    // right column does not count).
    const int lastLeft = _weightX == 0 ? _width - 1 : _width - 2;
    const int inLo = std::clamp(-first, 0, count);
    const int inHi = std::clamp(lastLeft - first + 1, inLo, count);
    edges(0, inLo);
#if defined(__SSE2__)
    if (inHi - inLo >= 4) {
        interiorRunFor<Over>({upper, lower, _weightX, _weightY}, first + inLo, inHi - inLo,
                             out + static_cast<size_t>(inLo) * 4);
    } else {
        edges(inLo, inHi);
    }
#else
    edges(inLo, inHi);
#endif
    edges(inHi, count);
}

PixelLanes ShiftSampler::edgeSample(const uint8_t* upper, const uint8_t* lower, int column) const {
    // The same lerps as inside, on the texels with clamped columns: the
    // vertical one on both columns at once (left in lanes 0-3, right in 4-7),
    // then the horizontal one.
    const size_t left = static_cast<size_t>(std::clamp(column, 0, _width - 1)) * 4;
    const size_t right = static_cast<size_t>(std::clamp(column + 1, 0, _width - 1)) * 4;
    const uint16_t wx = _weightX, wy = _weightY;
    const PixelLanes columns =
        lerpLanes(texelPair(upper, left, right), texelPair(lower, left, right),
                  PixelLanes{wy, wy, wy, wy, wy, wy, wy, wy});
    const PixelLanes rights = __builtin_shufflevector(columns, columns, 4, 5, 6, 7, 4, 5, 6, 7);
    return lerpLanes(columns, rights, PixelLanes{wx, wx, wx, wx, wx, wx, wx, wx});
}

}  // namespace engine
