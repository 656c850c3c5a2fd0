#include "engine/render/raster/AffineSampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/render/raster/FixedPoint.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/WideLanes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// The position `index` steps on from `start`, in wrapping 32-bit
// arithmetic, as the pairwise loop steps them.
inline int32_t at(int32_t start, int32_t step, int index) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) +
                                static_cast<uint32_t>(step) * static_cast<uint32_t>(index));
}

// The row of `height` rows lying `stride` apart from `texels` that is lowest
// in memory, with `fv` counted from it. Rows going up in memory (a flipped
// region's) are counted from the last, so that every offset is positive;
// the weights' bits stay as they are.
inline const uint8_t* lowestRowOf(const uint8_t* texels, int32_t stride, int height, int32_t& fv) {
    const int lowestRow = stride < 0 ? height - 1 : 0;
    fv = at(fv, -65536, lowestRow);
    return texels + static_cast<std::ptrdiff_t>(lowestRow) * stride;
}

// The vertical lerp of two horizontally adjacent texel pairs: the texels to
// the left in lanes 0-3, those to the right in lanes 4-7.
inline PixelLanes columnPair(const uint8_t* top, std::ptrdiff_t stride, uint16_t wy) {
    const PixelLanes weight = {wy, wy, wy, wy, wy, wy, wy, wy};
    return lerpLanes(loadPixelPair(top), loadPixelPair(top + stride), weight);
}

// Finishes two pixels from their column pairs with horizontal weights wa, wb.
inline void storePixels(const PixelLanes& a, uint16_t wa, const PixelLanes& b, uint16_t wb,
                        uint8_t* out) {
    const PixelLanes lefts = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
    const PixelLanes rights = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    const PixelLanes weights = {wa, wa, wa, wa, wb, wb, wb, wb};
    storePixelPair(lerpLanes(lefts, rights, weights), out);
}

// The pixels i in [0, count) whose fixed-point position p + i * step lies
// in [lo, hi], as [begin, end): exact, in 64 bits, so that the unchecked
// loop may read every texel those pixels name. `inverse` is 1 / |step|.
void stepsWithin(int64_t p, int64_t step, double inverse, int64_t lo, int64_t hi, int count,
                 int& begin, int& end) {
    // floor(n / d) for d > 0: estimated in floating point by a product (a
    // division costs several times as much, four times a row), truncated
    // (the baseline has no floor instruction), then settled exactly.
    auto floorDiv = [inverse](int64_t n, int64_t d) {
        int64_t q = static_cast<int64_t>(static_cast<double>(n) * inverse);
        while (q * d > n)
            --q;
        while ((q + 1) * d <= n)
            ++q;
        return q;
    };
    int64_t from = 0, to = count;
    if (step == 0) {
        if (p < lo || p > hi)
            to = 0;
    } else {
        // With a negative step the same bounds, mirrored.
        if (step < 0) {
            const int64_t mirroredLo = -hi;
            hi = -lo;
            lo = mirroredLo;
            p = -p;
            step = -step;
        }
        from = std::max<int64_t>(from, -floorDiv(p - lo, step));  // ceil((lo - p) / step)
        to = std::min<int64_t>(to, floorDiv(hi - p, step) + 1);
    }
    begin = static_cast<int>(std::clamp<int64_t>(from, 0, count));
    end = static_cast<int>(std::clamp<int64_t>(to, begin, count));
}

#if defined(__x86_64__) || defined(__i386__)
#define TENDWELL_WIDE_LANES 1

// The pairwise loop's lerp sixteen lanes at once, as a * (256 - w) + b * w
// (which its wrapping sum equals: at most 255 * 256, no lane overflows).
// Two multiplies instead of a shift and a subtraction: shifts share their
// ports with the shuffles that piece the texels together.
__attribute__((target("avx2"), always_inline)) inline __m256i lerpWide(__m256i a, __m256i b,
                                                                       __m256i w, __m256i rest) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, rest), _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

// Four pixels from their top and bottom texel pairs (as texelPairs below
// lays them out) and their 16.16 positions, [0 1 2 3] in both halves: the
// pixels come out as [0 1 | 2 3].
__attribute__((target("avx2"), always_inline)) inline __m256i bilinearQuad(__m256i tops,
                                                                           __m256i bottoms,
                                                                           __m256i us, __m256i vs) {
    // Each pixel's weight (bits 8-15 of its position) over its four lanes:
    // pixels 0 and 1 from the low half, 2 and 3 from the high one.
    const __m256i spread =
        _mm256_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 5, -1, 5, -1, 5, -1, 5, -1, 9, -1, 9, -1, 9,
                         -1, 9, -1, 13, -1, 13, -1, 13, -1, 13, -1);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i wu = _mm256_shuffle_epi8(us, spread), wv = _mm256_shuffle_epi8(vs, spread);
    const __m256i restU = _mm256_sub_epi16(full, wu), restV = _mm256_sub_epi16(full, wv);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lefts =
        lerpWide(_mm256_unpacklo_epi8(tops, zero), _mm256_unpacklo_epi8(bottoms, zero), wv, restV);
    const __m256i rights =
        lerpWide(_mm256_unpackhi_epi8(tops, zero), _mm256_unpackhi_epi8(bottoms, zero), wv, restV);
    return lerpWide(lefts, rights, wu, restU);
}

// The texel pairs at four byte offsets past `base` as [0L 1L 0R 1R | 2L 3L
// 2R 3R] (L the left texel of a pixel's pair, R the right one): lefts and
// rights land apart when widened. Offsets are unsigned, so that they index
// without being widened first.
__attribute__((target("avx2"), always_inline)) inline __m256i texelPairs(const uint8_t* base,
                                                                         __m128i offsets) {
    auto pair = [base](uint32_t offset) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + offset));
    };
    const __m128i low =
        _mm_unpacklo_epi32(pair(static_cast<uint32_t>(_mm_cvtsi128_si32(offsets))),
                           pair(static_cast<uint32_t>(_mm_extract_epi32(offsets, 1))));
    const __m128i high =
        _mm_unpacklo_epi32(pair(static_cast<uint32_t>(_mm_extract_epi32(offsets, 2))),
                           pair(static_cast<uint32_t>(_mm_extract_epi32(offsets, 3))));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Eight pixels whose positions are uA, vA (pixels 0-3 in both halves) and
// uB, vB (pixels 4-7), with rows counted from the one lowest in memory.
__attribute__((target("avx2"), always_inline)) inline void bilinearOctet(
    const uint8_t* lowest, std::ptrdiff_t stride, __m256i rowStep, __m256i uA, __m256i vA,
    __m256i uB, __m256i vB, uint8_t* out) {
    // Byte offsets from the lowest texel: row * stride + column * 4.
    const __m256i us = _mm256_blend_epi32(uA, uB, 0xf0), vs = _mm256_blend_epi32(vA, vB, 0xf0);
    const __m256i rows = _mm256_srai_epi32(vs, 16);
    const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(rows, rowStep),
                                             _mm256_slli_epi32(_mm256_srai_epi32(us, 16), 2));
    const __m128i low = _mm256_castsi256_si128(offsets);
    const __m128i high = _mm256_extracti128_si256(offsets, 1);
    const uint8_t* below = lowest + stride;
    const __m256i first = bilinearQuad(texelPairs(lowest, low), texelPairs(below, low), uA, vA);
    const __m256i second = bilinearQuad(texelPairs(lowest, high), texelPairs(below, high), uB, vB);
    // Packed as pixels [0 1 4 5 | 2 3 6 7]: the middle quarters swap.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8));
}

// The inner loop eight pixels at a time in 256-bit lanes, for processors
// that have them (chosen at run time: the build itself stays on SSE2). The
// same 16.16 positions, weights and lerps as the pairwise loop, so the bytes
// come out identical. Addresses are worked out in the lanes too, positions
// stepped there. Every one of the `count` (at least eight) pixels must read
// texels inside the region, whose `height` rows lie `stride` apart from
// `texels` on. A last block that would run past the end is moved back to end
// there: it writes a few pixels twice, with the same bytes.
__attribute__((target("avx2"))) void bilinearInnerAvx2(const uint8_t* texels, int32_t stride,
                                                       int height, int32_t fu, int32_t fv,
                                                       int32_t du, int32_t dv, int count,
                                                       uint8_t* out) {
    const uint8_t* lowest = lowestRowOf(texels, stride, height, fv);
    const __m256i rowStep = _mm256_set1_epi32(stride);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    const __m256i uSteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du));
    const __m256i vSteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv));
    const __m256i u8 = _mm256_set1_epi32(at(0, du, 8)), v8 = _mm256_set1_epi32(at(0, dv, 8));
    const __m256i u4 = _mm256_set1_epi32(at(0, du, 4)), v4 = _mm256_set1_epi32(at(0, dv, 4));
    __m256i uA = _mm256_add_epi32(_mm256_set1_epi32(fu), uSteps);
    __m256i vA = _mm256_add_epi32(_mm256_set1_epi32(fv), vSteps);
    __m256i uB = _mm256_add_epi32(uA, u4), vB = _mm256_add_epi32(vA, v4);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        bilinearOctet(lowest, stride, rowStep, uA, vA, uB, vB, out + i * 4);
        uA = _mm256_add_epi32(uA, u8);
        vA = _mm256_add_epi32(vA, v8);
        uB = _mm256_add_epi32(uB, u8);
        vB = _mm256_add_epi32(vB, v8);
    }
    if (i < count) {
        i = count - 8;
        uA = _mm256_add_epi32(_mm256_set1_epi32(at(fu, du, i)), uSteps);
        vA = _mm256_add_epi32(_mm256_set1_epi32(at(fv, dv, i)), vSteps);
        uB = _mm256_add_epi32(uA, u4), vB = _mm256_add_epi32(vA, v4);
        bilinearOctet(lowest, stride, rowStep, uA, vA, uB, vB, out + i * 4);
    }
}

// The same lerp in 512-bit lanes.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline __m512i lerp512(__m512i a, __m512i b,
                                                                          __m512i w, __m512i rest) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(a, rest), _mm512_mullo_epi16(b, w));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_set1_epi16(128)), 8);
}

// Where the 512-bit loop finds each pixel's weights and puts its pixels.
// Sixteen pixels' texel pairs lie as in texelPairs, two pixels to each
// 128-bit lane: pixels 0-7 in one register, 8-15 in another, lane j with
// pixels 2j and 2j + 1 (or 8 + 2j and 9 + 2j). Widened, a lane's words 0-3
// are one pixel's channels and 4-7 the next one's.
struct WidestTables {
    /// Per word, the byte of a position that holds its pixel's weight (bits
    /// 8-15); the odd bytes, zeroed on use, make the words' high bytes.
    alignas(64) uint8_t lowWeights[64];
    alignas(64) uint8_t highWeights[64];
    /// Per pixel, its 32 bits in the two registers' pixels packed together.
    alignas(64) int32_t order[16];
};

constexpr WidestTables widestTables() {
    WidestTables t{};
    for (int lane = 0; lane < 4; ++lane) {
        for (int word = 0; word < 8; ++word) {
            const int pixel = lane * 2 + word / 4;
            t.lowWeights[lane * 16 + word * 2] = static_cast<uint8_t>(pixel * 4 + 1);
            t.highWeights[lane * 16 + word * 2] = static_cast<uint8_t>((pixel + 8) * 4 + 1);
        }
    }
    for (int pixel = 0; pixel < 16; ++pixel)
        t.order[pixel] = packedPairLane(pixel);
    return t;
}

constexpr WidestTables kWidest = widestTables();

// Eight pixels' texel pairs at the byte offsets `offsets[0-7]` past
// `base`, pieced together as texelPairs does four.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline __m512i texelPairs8(
    const uint8_t* base, const uint32_t* offsets) {
    auto two = [&](int k) {
        return _mm_unpacklo_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + offsets[k])),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + offsets[k + 1])));
    };
    const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(two(0)), two(2), 1);
    const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(two(4)), two(6), 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Sixteen pixels at positions us, vs (16.16, pixels 0-15), rows counted
// from the one lowest in memory: bilinearOctet's sums, twice as many a step.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline void bilinearSixteen(
    const uint8_t* lowest, std::ptrdiff_t stride, __m512i rowStep, __m512i us, __m512i vs,
    uint8_t* out) {
    const __m512i offsets = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vs, 16), rowStep),
                                             _mm512_slli_epi32(_mm512_srai_epi32(us, 16), 2));
    alignas(64) uint32_t byteOffsets[16];
    _mm512_store_si512(byteOffsets, offsets);
    const uint8_t* below = lowest + stride;
    const __m512i lowWeights = _mm512_load_si512(kWidest.lowWeights);
    const __m512i highWeights = _mm512_load_si512(kWidest.highWeights);
    constexpr __mmask64 lowBytes = 0x5555555555555555ull;
    const __m512i full = _mm512_set1_epi16(256);
    const __m512i zero = _mm512_setzero_si512();
    auto eight = [&](int first, __m512i weights) TENDWELL_TARGET_512 {
        const __m512i tops = texelPairs8(lowest, byteOffsets + first);
        const __m512i bottoms = texelPairs8(below, byteOffsets + first);
        const __m512i wv = _mm512_maskz_permutexvar_epi8(lowBytes, weights, vs);
        const __m512i wu = _mm512_maskz_permutexvar_epi8(lowBytes, weights, us);
        const __m512i restV = _mm512_sub_epi16(full, wv);
        const __m512i lefts = lerp512(_mm512_unpacklo_epi8(tops, zero),
                                      _mm512_unpacklo_epi8(bottoms, zero), wv, restV);
        const __m512i rights = lerp512(_mm512_unpackhi_epi8(tops, zero),
                                       _mm512_unpackhi_epi8(bottoms, zero), wv, restV);
        return lerp512(lefts, rights, wu, _mm512_sub_epi16(full, wu));
    };
    const __m512i packed = _mm512_packus_epi16(eight(0, lowWeights), eight(8, highWeights));
    _mm512_storeu_si512(out, _mm512_permutexvar_epi32(_mm512_load_si512(kWidest.order), packed));
}

// bilinearInnerAvx2 sixteen pixels at a time in 512-bit lanes, for
// processors that have them: the same positions, weights and lerps, so the
// bytes come out identical. At least sixteen pixels; a last block that would
// run past the end is moved back to end there.
TENDWELL_TARGET_512 void bilinearInnerAvx512(const uint8_t* texels, int32_t stride, int height,
                                             int32_t fu, int32_t fv, int32_t du, int32_t dv,
                                             int count, uint8_t* out) {
    const uint8_t* lowest = lowestRowOf(texels, stride, height, fv);
    const __m512i rowStep = _mm512_set1_epi32(stride);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i uSteps = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(du));
    const __m512i vSteps = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(dv));
    const __m512i u16 = _mm512_set1_epi32(at(0, du, 16)), v16 = _mm512_set1_epi32(at(0, dv, 16));
    __m512i us = _mm512_add_epi32(_mm512_set1_epi32(fu), uSteps);
    __m512i vs = _mm512_add_epi32(_mm512_set1_epi32(fv), vSteps);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        bilinearSixteen(lowest, stride, rowStep, us, vs, out + i * 4);
        us = _mm512_add_epi32(us, u16);
        vs = _mm512_add_epi32(vs, v16);
    }
    if (i < count) {
        i = count - 16;
        bilinearSixteen(lowest, stride, rowStep,
                        _mm512_add_epi32(_mm512_set1_epi32(at(fu, du, i)), uSteps),
                        _mm512_add_epi32(_mm512_set1_epi32(at(fv, dv, i)), vSteps), out + i * 4);
    }
}

// Four pixels of a level row from their texel pairs (as texelPairs lays
// them out) and 16.16 positions ([0 1 2 3] in both halves).
__attribute__((target("avx2"), always_inline)) inline __m256i levelQuad(__m256i pairs, __m256i us) {
    const __m256i spread =
        _mm256_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 5, -1, 5, -1, 5, -1, 5, -1, 9, -1, 9, -1, 9,
                         -1, 9, -1, 13, -1, 13, -1, 13, -1, 13, -1);
    const __m256i wu = _mm256_shuffle_epi8(us, spread);
    const __m256i zero = _mm256_setzero_si256();
    return lerpWide(_mm256_unpacklo_epi8(pairs, zero), _mm256_unpackhi_epi8(pairs, zero), wu,
                    _mm256_sub_epi16(_mm256_set1_epi16(256), wu));
}

// Eight pixels of a level row at positions uA (pixels 0-3) and uB (4-7).
__attribute__((target("avx2"), always_inline)) inline void levelOctet(const uint8_t* level,
                                                                      __m256i uA, __m256i uB,
                                                                      uint8_t* out) {
    const __m256i us = _mm256_blend_epi32(uA, uB, 0xf0);
    const __m256i offsets = _mm256_slli_epi32(_mm256_srai_epi32(us, 16), 2);
    const __m256i first = levelQuad(texelPairs(level, _mm256_castsi256_si128(offsets)), uA);
    const __m256i second = levelQuad(texelPairs(level, _mm256_extracti128_si256(offsets, 1)), uB);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8));
}

// levelOctet for eight pixels that read no more than eight neighbouring
// columns from `first` on (an enlarged picture's): one load of those columns,
// and each pixel's pair picked from it in registers instead of loaded apart.
__attribute__((target("avx2"), always_inline)) inline void levelOctetNear(const uint8_t* level,
                                                                          int first, __m256i uA,
                                                                          __m256i uB,
                                                                          uint8_t* out) {
    const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(level + first * 4));
    const __m256i us = _mm256_blend_epi32(uA, uB, 0xf0);
    const __m256i index = _mm256_sub_epi32(_mm256_srai_epi32(us, 16), _mm256_set1_epi32(first));
    // Laid out as texelPairs lays them: [0L 1L 0R 1R | 2L 3L 2R 3R].
    const __m256i rights = _mm256_setr_epi32(0, 0, 1, 1, 0, 0, 1, 1);
    const __m256i low = _mm256_add_epi32(
        _mm256_permutevar8x32_epi32(index, _mm256_setr_epi32(0, 1, 0, 1, 2, 3, 2, 3)), rights);
    const __m256i high = _mm256_add_epi32(
        _mm256_permutevar8x32_epi32(index, _mm256_setr_epi32(4, 5, 4, 5, 6, 7, 6, 7)), rights);
    const __m256i firstQuad = levelQuad(_mm256_permutevar8x32_epi32(columns, low), uA);
    const __m256i secondQuad = levelQuad(_mm256_permutevar8x32_epi32(columns, high), uB);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(firstQuad, secondQuad), 0xd8));
}

// A row whose sample points all lie on one texel row: the vertical lerps in
// `level` (see levelRun) lerped across, eight pixels at a time, with the
// weights and rounding of bilinearInnerAvx2, so the bytes match. At least
// eight pixels, every one reading inside `level`, which must be readable
// eight pixels past the last column read.
__attribute__((target("avx2"))) void levelInnerAvx2(const uint8_t* level, int32_t fu, int32_t du,
                                                    int count, uint8_t* out) {
    const __m256i uSteps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3), _mm256_set1_epi32(du));
    const __m256i u8 = _mm256_set1_epi32(at(0, du, 8)), u4 = _mm256_set1_epi32(at(0, du, 4));
    // Eight pixels then span at most seven columns, pairs included: the
    // first one's column and the six after it.
    const bool near = int64_t{7} * std::abs(int64_t{du}) <= int64_t{5} * 65536;
    auto octet = [&](int index, __m256i a, __m256i b) __attribute__((target("avx2"))) {
        if (near) {
            const int32_t firstU = du >= 0 ? at(fu, du, index) : at(fu, du, index + 7);
            levelOctetNear(level, firstU >> 16, a, b, out + index * 4);
        } else {
            levelOctet(level, a, b, out + index * 4);
        }
    };
    __m256i uA = _mm256_add_epi32(_mm256_set1_epi32(fu), uSteps);
    __m256i uB = _mm256_add_epi32(uA, u4);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        octet(i, uA, uB);
        uA = _mm256_add_epi32(uA, u8);
        uB = _mm256_add_epi32(uB, u8);
    }
    if (i < count) {  // moved back to end at the run's end, as above
        i = count - 8;
        uA = _mm256_add_epi32(_mm256_set1_epi32(at(fu, du, i)), uSteps);
        octet(i, uA, _mm256_add_epi32(uA, u4));
    }
}
#endif

}  // namespace

bool AffineSampler::allowWideLanes(bool allowed) {
    return wideLanesOf<AffineSampler>().allow(allowed);
}

bool AffineSampler::allowWidestLanes(bool allowed) {
    return wideLanesOf<AffineSampler, LaneBits::Bits512>().allow(allowed);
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
      _repeatEdges(outside == Outside::EdgeRepeated),
      _offsetsFit32((int64_t{std::abs(strideBytes)} + 8) * (int64_t{height} + 1) <
                    std::numeric_limits<int32_t>::max()),
      _du(toFixed(targetToRegion.a)),
      _dv(toFixed(targetToRegion.b)),
      _inverseDu(_du != 0 ? 1.0 / std::abs(static_cast<double>(_du)) : 0),
      _inverseDv(_dv != 0 ? 1.0 / std::abs(static_cast<double>(_dv)) : 0) {}

void AffineSampler::sampleRow(int row, int x0, int count, uint8_t* out) const {
    int first = 0, last = count;
    sampleLiveRow(row, x0, count, out, first, last);
    std::memset(out, 0, static_cast<size_t>(first) * 4);
    std::memset(out + static_cast<size_t>(last) * 4, 0, static_cast<size_t>(count - last) * 4);
}

void AffineSampler::sampleRunPart(int row, int x0, int from, int to, uint8_t* out) const {
    sampleLivePart(row, x0, 0, from, to, out);
}

void AffineSampler::liveRange(int row, int x0, int count, int& first, int& last) const {
    first = 0;
    last = count;
    if (!_repeatEdges) {
        const Vec2 start =
            _map.apply(Vec2(static_cast<float>(x0) + 0.5f, static_cast<float>(row) + 0.5f));
        liveColumns(start.x, start.y, count, _smooth ? 0.5f : 0.0f, first, last);
    }
}

void AffineSampler::sampleLivePart(int row, int x0, int first, int from, int to,
                                   uint8_t* out) const {
    if (to <= from)
        return;
    // From the run's first live pixel, as sampleLiveRow starts it; the
    // fixed-point steps carry on from there.
    const Vec2 start =
        _map.apply(Vec2(static_cast<float>(x0) + 0.5f, static_cast<float>(row) + 0.5f));
    const float u = start.x + _map.a * static_cast<float>(first);
    const float v = start.y + _map.b * static_cast<float>(first);
    _smooth ? bilinearRun(u, v, to - from, out, from - first)
            : nearestRun(u, v, to - from, out, from - first);
}

void AffineSampler::sampleLiveRow(int row, int x0, int count, uint8_t* out, int& first,
                                  int& last) const {
    liveRange(row, x0, count, first, last);
    sampleLivePart(row, x0, first, first, last, out + static_cast<size_t>(first) * 4);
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

inline void AffineSampler::edgeBilinear(int ix, int iy, uint32_t wx, uint32_t wy,
                                        uint8_t* out) const {
    // The same lerps as inside, on texel pairs padded with transparency or
    // with the repeated edge. Built in registers: pairs pieced together in
    // memory would wait on their stores.
    auto pair = [&](int y) {
        const uint64_t both = texelAt(ix, y) | static_cast<uint64_t>(texelAt(ix + 1, y)) << 32;
        uint8_t bytes[8];
        std::memcpy(bytes, &both, 8);
        return loadPixelPair(bytes);
    };
    const PixelLanes weight = {static_cast<uint16_t>(wy), static_cast<uint16_t>(wy),
                               static_cast<uint16_t>(wy), static_cast<uint16_t>(wy),
                               static_cast<uint16_t>(wy), static_cast<uint16_t>(wy),
                               static_cast<uint16_t>(wy), static_cast<uint16_t>(wy)};
    const PixelLanes column = lerpLanes(pair(iy), pair(iy + 1), weight);
    uint8_t both[8];
    storePixels(column, static_cast<uint16_t>(wx), column, static_cast<uint16_t>(wx), both);
    std::memcpy(out, both, 4);
}

void AffineSampler::bilinearRun(float u, float v, int count, uint8_t* out, int skip) const {
    // Fixed point 16.16 from the first texel centre, stepped to the first
    // pixel asked for as the run's own steps would reach it.
    const int32_t du = _du;
    const int32_t dv = _dv;
    int32_t fu = at(toFixed(u - 0.5f), du, skip);
    int32_t fv = at(toFixed(v - 0.5f), dv, skip);
    if (dv == 0 && levelRun(fu, fv, du, count, out))
        return;
    // Columns whose four texels all lie inside run without bounds checks.
    int inner = 0, innerEnd = 0, vBegin = 0, vEnd = 0;
    stepsWithin(fu, du, _inverseDu, 0, (int64_t{_width} - 1) * 65536 - 1, count, inner, innerEnd);
    stepsWithin(fv, dv, _inverseDv, 0, (int64_t{_height} - 1) * 65536 - 1, count, vBegin, vEnd);
    inner = std::max(inner, vBegin);
    innerEnd = std::max(std::min(innerEnd, vEnd), inner);

    auto edges = [&](int from, int to) {
        for (int i = from; i < to; ++i, fu += du, fv += dv)
            edgeBilinear(fu >> 16, fv >> 16, weightOf(fu), weightOf(fv), out + i * 4);
    };
    edges(0, inner);
    // Locals: stores through `out` would otherwise make the members reload.
    const uint8_t* const texels = _texels;
    const std::ptrdiff_t stride = _stride;
    int i = inner;
#if defined(TENDWELL_WIDE_LANES)
    if (_offsetsFit32 && wideLanesOf<AffineSampler>().on() && innerEnd - i >= 8) {
        const int n = innerEnd - i;
        if (n >= 16 && wideLanesOf<AffineSampler, LaneBits::Bits512>().on())
            bilinearInnerAvx512(texels, _stride, _height, fu, fv, du, dv, n, out + i * 4);
        else
            bilinearInnerAvx2(texels, _stride, _height, fu, fv, du, dv, n, out + i * 4);
        fu = at(fu, du, n);
        fv = at(fv, dv, n);
        i = innerEnd;
    }
#endif
    int32_t pu = fu, pv = fv;
    auto column = [=](int32_t cu, int32_t cv) {
        return columnPair(texels + (cv >> 16) * stride + (cu >> 16) * 4, stride, weightOf(cv));
    };
    for (; i + 2 <= innerEnd; i += 2) {
        const int32_t u1 = pu + du, v1 = pv + dv;
        storePixels(column(pu, pv), weightOf(pu), column(u1, v1), weightOf(u1), out + i * 4);
        pu = u1 + du;
        pv = v1 + dv;
    }
    fu = pu;
    fv = pv;
    edges(i, count);
}

bool AffineSampler::levelRun(int32_t fu, int32_t fv, int32_t du, int count, uint8_t* out) const {
    // Every pixel reads the same two texel rows with the same weight: each
    // column's vertical lerp is worked out once, then only lerped across.
    // Worth it while the run reads no more columns than it has pixels (a
    // picture drawn at its size or enlarged, as skeleton parts mostly are).
    const int firstColumn = fu >> 16, lastColumn = at(fu, du, count - 1) >> 16;
    const int lo = std::min(firstColumn, lastColumn), hi = std::max(firstColumn, lastColumn) + 1;
    constexpr int kMostColumns = 1024;
    const int columns = hi - lo + 1;
    if (columns > kMostColumns || columns > count + 2)
        return false;
    // Eight pixels past the last column: the wide loop loads eight columns at a time.
    alignas(32) uint8_t level[(kMostColumns + 8) * 4];
    const int iy = fv >> 16;
    const uint16_t wy = weightOf(fv);
    const PixelLanes weight = {wy, wy, wy, wy, wy, wy, wy, wy};
    auto edgeColumns = [&](int from, int to) {
        // Two columns at a time; one past `to` may be written, and is then
        // written again or never read.
        for (int c = from; c < to; c += 2) {
            const uint64_t top =
                texelAt(lo + c, iy) | static_cast<uint64_t>(texelAt(lo + c + 1, iy)) << 32;
            const uint64_t bottom =
                texelAt(lo + c, iy + 1) | static_cast<uint64_t>(texelAt(lo + c + 1, iy + 1)) << 32;
            uint8_t topBytes[8], bottomBytes[8];
            std::memcpy(topBytes, &top, 8);
            std::memcpy(bottomBytes, &bottom, 8);
            storePixelPair(lerpLanes(loadPixelPair(topBytes), loadPixelPair(bottomBytes), weight),
                           level + c * 4);
        }
    };
    int c = 0;
    if (iy >= 0 && iy + 1 < _height) {
        // The columns inside the region straight from its two rows, four at a
        // time; the half texel before its first column (where most runs
        // start) and after its last read padded texels.
        const int begin = std::clamp(-lo, 0, columns);
        const int inside = std::clamp(_width - lo, begin, columns);
        edgeColumns(0, begin);
        const uint8_t* top = _texels + static_cast<std::ptrdiff_t>(iy) * _stride;
        const uint8_t* bottom = top + _stride;
        for (c = begin; c + 4 <= inside; c += 4) {
            PixelLanes topLow, topHigh, bottomLow, bottomHigh;
            loadPixelQuad(top + (lo + c) * 4, topLow, topHigh);
            loadPixelQuad(bottom + (lo + c) * 4, bottomLow, bottomHigh);
            storePixelQuad(lerpLanes(topLow, bottomLow, weight),
                           lerpLanes(topHigh, bottomHigh, weight), level + c * 4);
        }
    }
    edgeColumns(c, columns);
    // Positions from the first lerped column on; the weights' bits stay.
    int32_t pu = at(fu, -65536, lo);
#if defined(TENDWELL_WIDE_LANES)
    if (count >= 8 && wideLanesOf<AffineSampler>().on()) {
        levelInnerAvx2(level, pu, du, count, out);
        return true;
    }
#endif
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const int32_t pv = pu + du;
        storePixels(loadPixelPair(level + (pu >> 16) * 4), weightOf(pu),
                    loadPixelPair(level + (pv >> 16) * 4), weightOf(pv), out + i * 4);
        pu = pv + du;
    }
    if (i < count) {
        uint8_t both[8];
        const PixelLanes column = loadPixelPair(level + (pu >> 16) * 4);
        storePixels(column, weightOf(pu), column, weightOf(pu), both);
        std::memcpy(out + i * 4, both, 4);
    }
    return true;
}

void AffineSampler::nearestRun(float u, float v, int count, uint8_t* out, int skip) const {
    const int32_t du = _du;
    const int32_t dv = _dv;
    int32_t fu = at(toFixed(u), du, skip);
    int32_t fv = at(toFixed(v), dv, skip);
    for (int i = 0; i < count; ++i, fu += du, fv += dv, out += 4) {
        // Clamped: a step's rounding may carry the last column a hair outside.
        const int ix = std::clamp(fu >> 16, 0, _width - 1);
        const int iy = std::clamp(fv >> 16, 0, _height - 1);
        std::memcpy(out, _texels + static_cast<std::ptrdiff_t>(iy) * _stride + ix * 4, 4);
    }
}

}  // namespace engine
