#include "engine/render/raster/ScaleSampler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/render/raster/FixedPoint.h"
#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/WideLanes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// The vertical pass keeps its lerped texels widened to sixteen-bit lanes
// (four a texel), so that the horizontal pass finds each pixel's left and
// right texels side by side in one load, ready for its lerp.
inline PixelLanes loadLanes(const uint16_t* p) {
    PixelLanes lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    return lanes;
}

inline void storeLanes(const PixelLanes& lanes, uint16_t* p) {
    std::memcpy(p, &lanes, sizeof lanes);
}

// `count` texels of `upper` lerped towards `lower` by `weight`, widened.
void lerpRows(const uint8_t* upper, const uint8_t* lower, uint16_t weight, int count,
              uint16_t* out) {
    const PixelLanes w = {weight, weight, weight, weight, weight, weight, weight, weight};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        PixelLanes upperLow, upperHigh, lowerLow, lowerHigh;
        loadPixelQuad(upper + k * 4, upperLow, upperHigh);
        loadPixelQuad(lower + k * 4, lowerLow, lowerHigh);
        storeLanes(lerpLanes(upperLow, lowerLow, w), out + k * 4);
        storeLanes(lerpLanes(upperHigh, lowerHigh, w), out + k * 4 + 8);
    }
    for (; k + 2 <= count; k += 2)
        storeLanes(lerpLanes(loadPixelPair(upper + k * 4), loadPixelPair(lower + k * 4), w),
                   out + k * 4);
    if (k < count) {  // an odd one at the end, padded: the rows may end there
        uint8_t pairs[16] = {};
        std::memcpy(pairs, upper + k * 4, 4);
        std::memcpy(pairs + 8, lower + k * 4, 4);
        uint16_t both[8];
        storeLanes(lerpLanes(loadPixelPair(pairs), loadPixelPair(pairs + 8), w), both);
        std::memcpy(out + k * 4, both, 4 * sizeof(uint16_t));
    }
}

// Pixels k and k + 1: pixel k lerps the lerped texels `entry[k]` lanes in
// and the one after by its four weights (kept times 128, as the wide lerp
// takes them). One load holds a pixel's left and right texels: the left
// ones of two pixels go together, and so do the right ones.
inline PixelLanes twoPixels(const uint16_t* lerped, const uint32_t* entry, const uint16_t* weights,
                            int k) {
    const PixelLanes a = loadLanes(lerped + entry[k]);
    const PixelLanes b = loadLanes(lerped + entry[k + 1]);
    return lerpLanes(__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11),
                     __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15),
                     loadLanes(weights + k * 4) >> 7);
}

// Pixels [from, to) of a row, as twoPixels gives them.
void pairPixels(const uint16_t* lerped, const uint32_t* entry, const uint16_t* weights, int from,
                int to, uint8_t* out) {
    int k = from;
    for (; k + 4 <= to; k += 4, out += 16)
        storePixelQuad(twoPixels(lerped, entry, weights, k),
                       twoPixels(lerped, entry, weights, k + 2), out);
    for (; k + 2 <= to; k += 2, out += 8)
        storePixelPair(twoPixels(lerped, entry, weights, k), out);
    if (k < to) {
        const PixelLanes a = loadLanes(lerped + entry[k]);
        const uint16_t wk = weights[k * 4] >> 7;
        const PixelLanes w = {wk, wk, wk, wk, wk, wk, wk, wk};
        uint8_t both[8];
        storePixelPair(lerpLanes(a, __builtin_shufflevector(a, a, 4, 5, 6, 7, 4, 5, 6, 7), w),
                       both);
        std::memcpy(out, both, 4);
    }
}

// pairPixels' pixels blended over the ones at `out` as overSpan blends: four
// at a time straight from the lanes, the few left (or all, without SSE2)
// through a small block of samples.
void pairOver(const uint16_t* lerped, const uint32_t* entry, const uint16_t* weights, int from,
              int to, uint8_t* out) {
    int k = from;
#if defined(__SSE2__)
    for (; k + 4 <= to; k += 4, out += 16) {
        detail::overQuadAt(
            _mm_packus_epi16(reinterpret_cast<__m128i>(twoPixels(lerped, entry, weights, k)),
                             reinterpret_cast<__m128i>(twoPixels(lerped, entry, weights, k + 2))),
            out);
    }
#endif
    constexpr int kBlock = 16;
    uint8_t samples[kBlock * 4];
    for (; k < to; k += kBlock, out += kBlock * 4) {
        const int n = std::min(kBlock, to - k);
        pairPixels(lerped, entry, weights, k, k + n, samples);
        overSpan(out, samples, n);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define TENDWELL_WIDE_LANES 1

// The same lerp in three steps: a * 256 + (b - a) * w + 128 over 256 is a
// plus ((b - a) * w + 128) >> 8, which the rounding high multiply gives as
// ((b - a) * (w * 128) + 2^14) >> 15 exactly (w * 128 fits its lanes).
__attribute__((target("avx2"), always_inline)) inline __m256i lerpWide(__m256i a, __m256i b,
                                                                       __m256i w128) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w128));
}

// Texels k to k + 3 of lerpRows.
__attribute__((target("avx2"), always_inline)) inline void fourTexels(const uint8_t* upper,
                                                                      const uint8_t* lower,
                                                                      __m256i w128, int k,
                                                                      uint16_t* out) {
    const __m256i a =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + k * 4)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + k * 4)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * 4), lerpWide(a, b, w128));
}

// lerpRows eight texels at a time, then four, the last four overlapping the
// ones before where the count is not a multiple of four; returns how many
// it did.
__attribute__((target("avx2"))) int lerpRowsAvx2(const uint8_t* upper, const uint8_t* lower,
                                                 uint16_t weight, int count, uint16_t* out) {
    if (count < 4)
        return 0;
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight << 7));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        fourTexels(upper, lower, w, k, out);
        fourTexels(upper, lower, w, k + 4, out);
    }
    if (k + 4 <= count) {
        fourTexels(upper, lower, w, k, out);
        k += 4;
    }
    if (k < count)
        fourTexels(upper, lower, w, count - 4, out);
    return count;
}

// Pixels k to k + 3 of pairPixels as [k, k + 1 | k + 2, k + 3].
__attribute__((target("avx2"), always_inline)) inline __m256i fourPixels(const uint16_t* lerped,
                                                                         const uint32_t* entry,
                                                                         const uint16_t* weights,
                                                                         int k) {
    auto lanes = [=](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lerped + entry[i]));
    };
    const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(lanes(k)), lanes(k + 2), 1);
    const __m256i odd =
        _mm256_inserti128_si256(_mm256_castsi128_si256(lanes(k + 1)), lanes(k + 3), 1);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + k * 4));
    return lerpWide(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd), w);
}

// pairPixels eight pixels at a time, the last eight overlapping the ones
// before where needed; returns how many it did.
__attribute__((target("avx2"))) int pairPixelsAvx2(const uint16_t* lerped, const uint32_t* entry,
                                                   const uint16_t* weights, int from, int to,
                                                   uint8_t* out) {
    if (to - from < 8)
        return 0;
    for (int k = from;; k += 8) {
        k = std::min(k, to - 8);
        // Packing puts pixels 0, 1, 4, 5 in the low half, 2, 3, 6, 7 in the high one.
        const __m256i packed = _mm256_packus_epi16(fourPixels(lerped, entry, weights, k),
                                                   fourPixels(lerped, entry, weights, k + 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (k - from) * 4),
                            _mm256_permute4x64_epi64(packed, 0xd8));
        if (k + 8 == to)
            return to - from;
    }
}

// pairPixelsAvx2's octets blended straight over the ones at `out`, then a
// last four: none overlap, as a pixel blended twice would change. Returns
// how many it did.
__attribute__((target("avx2"))) int pairOverAvx2(const uint16_t* lerped, const uint32_t* entry,
                                                 const uint16_t* weights, int from, int to,
                                                 uint8_t* out) {
    int k = from;
    for (; k + 8 <= to; k += 8, out += 32) {
        const __m256i packed = _mm256_packus_epi16(fourPixels(lerped, entry, weights, k),
                                                   fourPixels(lerped, entry, weights, k + 4));
        detail::overOctetAt(_mm256_permute4x64_epi64(packed, 0xd8), out);
    }
    if (k + 4 <= to) {
        const __m256i four = fourPixels(lerped, entry, weights, k);
        detail::overQuadAt(
            _mm_packus_epi16(_mm256_castsi256_si128(four), _mm256_extracti128_si256(four, 1)), out);
        k += 4;
    }
    return k - from;
}

// lerpRowsAvx2 eight texels a step in 512-bit lanes, for processors that
// have them: the same lerp, so the bytes match. At least eight texels (else
// it does none); a last block that would run past the end is moved back to
// end there. Returns how many it did.
TENDWELL_TARGET_512 int lerpRowsAvx512(const uint8_t* upper, const uint8_t* lower, uint16_t weight,
                                       int count, uint16_t* out) {
    if (count < 8)
        return 0;
    const __m512i w = _mm512_set1_epi16(static_cast<short>(weight << 7));
    auto eight = [&](int k) TENDWELL_TARGET_512 {
        const __m512i a = _mm512_cvtepu8_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + k * 4)));
        const __m512i b = _mm512_cvtepu8_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + k * 4)));
        _mm512_storeu_si512(out + k * 4,
                            _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w)));
    };
    int k = 0;
    for (; k + 8 <= count; k += 8)
        eight(k);
    if (k < count)
        eight(count - 8);
    return count;
}

// Pixels k to k + 7 of pairPixels as fourPixels lays four out, in 512-bit
// lanes: lane j holds pixels k + 2j and k + 2j + 1.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline __m512i eightPixels(
    const uint16_t* lerped, const uint32_t* entry, const uint16_t* weights, int k) {
    auto lanes = [=](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lerped + entry[i]));
    };
    auto four = [&](int i) TENDWELL_TARGET_512 {
        __m512i v = _mm512_castsi128_si512(lanes(i));
        v = _mm512_inserti32x4(v, lanes(i + 2), 1);
        v = _mm512_inserti32x4(v, lanes(i + 4), 2);
        return _mm512_inserti32x4(v, lanes(i + 6), 3);
    };
    const __m512i even = four(k), odd = four(k + 1);
    const __m512i lefts = _mm512_unpacklo_epi64(even, odd);
    const __m512i rights = _mm512_unpackhi_epi64(even, odd);
    const __m512i w = _mm512_loadu_si512(weights + k * 4);
    return _mm512_add_epi16(lefts, _mm512_mulhrs_epi16(_mm512_sub_epi16(rights, lefts), w));
}

// Per pixel of sixteen, its 32 bits in two eightPixels packed together.
constexpr std::array<int32_t, 16> sixteenOrder() {
    std::array<int32_t, 16> order{};
    for (int pixel = 0; pixel < 16; ++pixel)
        order[static_cast<size_t>(pixel)] = packedPairLane(pixel);
    return order;
}

// pairOverAvx2 sixteen pixels a step; the rest (fewer than sixteen) are
// left to it. Returns how many it did.
TENDWELL_TARGET_512 int pairOverAvx512(const uint16_t* lerped, const uint32_t* entry,
                                       const uint16_t* weights, int from, int to, uint8_t* out) {
    alignas(64) static constexpr std::array<int32_t, 16> kOrder = sixteenOrder();
    const __m512i order = _mm512_load_si512(kOrder.data());
    int k = from;
    for (; k + 16 <= to; k += 16, out += 64) {
        const __m512i packed = _mm512_packus_epi16(eightPixels(lerped, entry, weights, k),
                                                   eightPixels(lerped, entry, weights, k + 8));
        detail::overSixteenAt(_mm512_permutexvar_epi32(order, packed), out);
    }
    return k - from;
}
#endif

}  // namespace

bool ScaleSampler::allowWideLanes(bool allowed) {
    return wideLanesOf<ScaleSampler>().allow(allowed);
}

bool ScaleSampler::allowWidestLanes(bool allowed) {
    return wideLanesOf<ScaleSampler, LaneBits::Bits512>().allow(allowed);
}

ScaleSampler::ScaleSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                           const AffineTransform& targetToRegion, int x0, int y0, int columns,
                           int rows) {
    reset(firstTexel, width, height, strideBytes, targetToRegion, x0, y0, columns, rows);
}

void ScaleSampler::reset(const uint8_t* firstTexel, int width, int height, int strideBytes,
                         const AffineTransform& targetToRegion, int x0, int y0, int columns,
                         int rows) {
    _texels = firstTexel;
    _width = width;
    _height = height;
    _stride = strideBytes;
    _map = targetToRegion;
    _columns = std::max(columns, 0);
    _y0 = y0;
    // Pixel k's sample point steps from the first one's in 16.16, as a row
    // of the turned-quad sampler does.
    _firstPoint =
        toFixed(targetToRegion.a * (static_cast<float>(x0) + 0.5f) + targetToRegion.tx - 0.5f);
    _step = toFixed(targetToRegion.a);
    _lerpedRows = {-1, -1, 0};
    _lerpedFrom = _lerpedTo = 0;
    const size_t pixels = static_cast<size_t>(_columns);
    _rowTexels.resize(static_cast<size_t>(std::max(rows, 0)));
    for (size_t r = 0; r < _rowTexels.size(); ++r)
        texelsOfRow(y0 + static_cast<int>(r), _rowTexels[r]);
    // The entries: every column some pixel reads as its left or right one,
    // ascending. Taking the pixels in the order their columns rise, the last
    // entry so far is the previous pixel's column + 1: a pixel adds its
    // column unless that is there already, and column + 1 unless it is that
    // last entry. (Slots past the entries may be written over freely.) A
    // pixel's left column is clamped to [-1, width - 1]: further out both
    // its texels are the edge's either way.
    _pixelWeights.resize(pixels * 4);
    _entryColumn.resize(pixels * 2);
    _pixelEntry.resize(pixels);
    int entries = 0, lastColumn = -2;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t k = _step < 0 ? pixels - 1 - i : i;
        // The sum of k steps, wrapping as the turned-quad sampler's does.
        const auto fu =
            static_cast<int32_t>(static_cast<uint32_t>(_firstPoint) +
                                 static_cast<uint32_t>(k) * static_cast<uint32_t>(_step));
        std::fill_n(_pixelWeights.begin() + static_cast<std::ptrdiff_t>(k * 4), 4,
                    static_cast<uint16_t>(weightOf(fu) << 7));
        const int column = std::clamp(fu >> 16, -1, _width - 1);
        _entryColumn[static_cast<size_t>(entries)] = column;
        entries += column > lastColumn;
        _entryColumn[static_cast<size_t>(entries)] = column + 1;
        entries += column + 1 > lastColumn;
        lastColumn = column + 1;
        _pixelEntry[k] = static_cast<uint32_t>(entries - 2) * 4;
    }
    _entryColumn.resize(static_cast<size_t>(entries));
    _runEnd.resize(static_cast<size_t>(entries));
    for (int p = entries - 1, end = entries; p >= 0; --p) {
        if (p + 1 < entries && _entryColumn[p + 1] != _entryColumn[p] + 1)
            end = p + 1;
        _runEnd[p] = end;
    }
    _lerped.resize(static_cast<size_t>(entries) * 4);
}

void ScaleSampler::texelsOfRow(int row, RowTexels& texels) const {
    // As the turned-quad sampler's row start, with b = 0.
    const int32_t fv = toFixed(_map.d * (static_cast<float>(row) + 0.5f) + _map.ty - 0.5f);
    texels.upper = clampRow(fv >> 16);
    texels.lower = clampRow((fv >> 16) + 1);
    // Between equal rows any weight gives the texel itself.
    texels.weight = texels.upper == texels.lower ? 0 : weightOf(fv);
}

ScaleSampler::RowTexels ScaleSampler::rowTexels(int row) const {
    const size_t at = static_cast<size_t>(row - _y0);
    if (at < _rowTexels.size())
        return _rowTexels[at];
    RowTexels texels;
    texelsOfRow(row, texels);
    return texels;
}

int ScaleSampler::upperRow(int row) const {
    const size_t at = static_cast<size_t>(row - _y0);
    return at < _rowTexels.size() ? _rowTexels[at].upper : rowTexels(row).upper;
}

int ScaleSampler::lowerRow(int row) const {
    const size_t at = static_cast<size_t>(row - _y0);
    return at < _rowTexels.size() ? _rowTexels[at].lower : rowTexels(row).lower;
}

void ScaleSampler::pixelsReading(int begin, int end, int& first, int& last) const {
    first = last = 0;
    begin = std::max(begin, 0);
    end = std::min(end, _width);
    if (begin >= end)
        return;
    // Pixel k reads the region columns max(c, 0) and min(c + 1, width - 1)
    // of its left column c = clamp(fu >> 16, -1, width - 1): one of [begin,
    // end) exactly when begin - 1 <= fu >> 16 < end, with no bound at the
    // region's edges (every point past them reads the edge column).
    constexpr int64_t kFar = int64_t{1} << 40;
    const int64_t low = begin == 0 ? -kFar : static_cast<int64_t>(begin - 1) * 65536;
    const int64_t high = end == _width ? kFar : static_cast<int64_t>(end) * 65536;
    const int64_t start = _firstPoint, step = _step, count = _columns;
    // The first pixel whose point has reached `bound` (rising points) or
    // fallen below it (falling ones).
    auto firstPast = [&](int64_t bound) -> int {
        int64_t k = 0;
        if (step > 0)
            k = start >= bound ? 0 : (bound - start + step - 1) / step;
        else if (step < 0)
            k = start < bound ? 0 : (start - bound) / -step + 1;
        else
            k = start >= bound ? 0 : count;
        return static_cast<int>(std::clamp<int64_t>(k, 0, count));
    };
    if (_step >= 0) {
        first = firstPast(low);
        last = firstPast(high);
    } else {
        first = firstPast(high);
        last = firstPast(low);
    }
    last = std::max(first, last);
}

void ScaleSampler::verticalPass(const RowTexels& rows, int from, int to) {
    const uint8_t* upper = _texels + static_cast<std::ptrdiff_t>(rows.upper) * _stride;
    const uint8_t* lower = _texels + static_cast<std::ptrdiff_t>(rows.lower) * _stride;
    const uint16_t weight = static_cast<uint16_t>(rows.weight);
    auto lerpColumns = [&](int column, int count, uint16_t* out) {
        const size_t at = static_cast<size_t>(column) * 4;
        int done = 0;
#if defined(TENDWELL_WIDE_LANES)
        if (wideLanesOf<ScaleSampler>().on()) {
            if (wideLanesOf<ScaleSampler, LaneBits::Bits512>().on())
                done = lerpRowsAvx512(upper + at, lower + at, weight, count, out);
            if (done == 0)
                done = lerpRowsAvx2(upper + at, lower + at, weight, count, out);
        }
#endif
        lerpRows(upper + at + static_cast<size_t>(done) * 4,
                 lower + at + static_cast<size_t>(done) * 4, weight, count - done,
                 out + static_cast<size_t>(done) * 4);
    };
    uint16_t* lerped = _lerped.data();
    for (int p = from; p < to;) {
        const int end = std::min(_runEnd[p], to);
        // Columns -1 and width stand for the edge columns beside them: those
        // are entries of the same run, as a pixel reading -1 (width) reads 0
        // (width - 1) too, so their lanes are copied.
        const int begin = p + (_entryColumn[p] < 0);
        const int stop = end - (_entryColumn[end - 1] >= _width);
        lerpColumns(_entryColumn[begin], stop - begin, lerped + static_cast<size_t>(begin) * 4);
        if (begin > p)
            std::memcpy(lerped + static_cast<size_t>(p) * 4,
                        lerped + static_cast<size_t>(begin) * 4, 4 * sizeof(uint16_t));
        if (stop < end)
            std::memcpy(lerped + static_cast<size_t>(stop) * 4,
                        lerped + static_cast<size_t>(stop - 1) * 4, 4 * sizeof(uint16_t));
        p = end;
    }
}

void ScaleSampler::lerpRowFor(int row, int first, int last) {
    const RowTexels rows = rowTexels(row);
    const uint32_t a = _pixelEntry[static_cast<size_t>(first)] / 4;
    const uint32_t b = _pixelEntry[static_cast<size_t>(last - 1)] / 4;
    const int from = static_cast<int>(std::min(a, b)), to = static_cast<int>(std::max(a, b)) + 2;
    const bool lerpedAlready = rows.upper == _lerpedRows.upper && rows.lower == _lerpedRows.lower &&
                               rows.weight == _lerpedRows.weight && from >= _lerpedFrom &&
                               to <= _lerpedTo;
    if (!lerpedAlready) {
        verticalPass(rows, from, to);
        _lerpedRows = rows;
        _lerpedFrom = from;
        _lerpedTo = to;
    }
}

void ScaleSampler::sampleRow(int row, int first, int last, uint8_t* out) {
    first = std::max(first, 0);
    last = std::min(last, _columns);
    if (last <= first)
        return;
    lerpRowFor(row, first, last);
    int k = first;
#if defined(TENDWELL_WIDE_LANES)
    if (wideLanesOf<ScaleSampler>().on())
        k += pairPixelsAvx2(_lerped.data(), _pixelEntry.data(), _pixelWeights.data(), k, last, out);
#endif
    pairPixels(_lerped.data(), _pixelEntry.data(), _pixelWeights.data(), k, last,
               out + static_cast<size_t>(k - first) * 4);
}

void ScaleSampler::overRow(int row, int first, int last, uint8_t* target) {
    const int asked = first;
    first = std::max(first, 0);
    last = std::min(last, _columns);
    if (last <= first)
        return;
    target += static_cast<size_t>(first - asked) * 4;
    lerpRowFor(row, first, last);
    int k = first;
#if defined(TENDWELL_WIDE_LANES)
    if (wideLanesOf<ScaleSampler>().on()) {
        if (wideLanesOf<ScaleSampler, LaneBits::Bits512>().on())
            k += pairOverAvx512(_lerped.data(), _pixelEntry.data(), _pixelWeights.data(), k, last,
                                target);
        k += pairOverAvx2(_lerped.data(), _pixelEntry.data(), _pixelWeights.data(), k, last,
                          target + static_cast<size_t>(k - first) * 4);
    }
#endif
    pairOver(_lerped.data(), _pixelEntry.data(), _pixelWeights.data(), k, last,
             target + static_cast<size_t>(k - first) * 4);
}

}  // namespace engine
