#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/render/raster/WideLanes.h"

namespace engine {

/// Two RGBA8 pixels as eight sixteen-bit lanes (compiler vector extension:
/// SSE2 on x86, NEON on ARM), for arithmetic that must not overflow a byte.
using PixelLanes = uint16_t __attribute__((vector_size(16)));

/// The two pixels at `p`, widened.
inline PixelLanes loadPixelPair(const uint8_t* p) {
#if defined(__SSE2__)
    // The portable conversion comes out as several shuffles on x86, where
    // one interleave with zero does it.
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return reinterpret_cast<PixelLanes>(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    using Bytes = uint8_t __attribute__((vector_size(8)));
    Bytes bytes;
    std::memcpy(&bytes, p, 8);
    return __builtin_convertvector(bytes, PixelLanes);
#endif
}

/// Stores lanes holding values of at most 255 as two pixels.
inline void storePixelPair(const PixelLanes& lanes, uint8_t* p) {
#if defined(__SSE2__)
    const __m128i packed = _mm_packus_epi16(reinterpret_cast<__m128i>(lanes), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), packed);
#else
    using Bytes = uint8_t __attribute__((vector_size(8)));
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::memcpy(p, &bytes, 8);
#endif
}

/// Four pixels at `p`, widened: the first two in `low`, the others in `high`.
inline void loadPixelQuad(const uint8_t* p, PixelLanes& low, PixelLanes& high) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    low = reinterpret_cast<PixelLanes>(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    high = reinterpret_cast<PixelLanes>(_mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
#else
    low = loadPixelPair(p);
    high = loadPixelPair(p + 8);
#endif
}

/// Stores lanes holding values of at most 255 as four pixels.
inline void storePixelQuad(const PixelLanes& low, const PixelLanes& high, uint8_t* p) {
#if defined(__SSE2__)
    const __m128i packed =
        _mm_packus_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), packed);
#else
    storePixelPair(low, p);
    storePixelPair(high, p + 8);
#endif
}

/// a + (b - a) * w / 256 per lane, rounded, for bytes a and b and w in
/// 256ths (256 itself exact): a * 256 + (b - a) * w wraps in sixteen bits,
/// yet the true result (at most 255 * 256) fits, so the wrapped sums give
/// it exactly.
inline PixelLanes lerpLanes(const PixelLanes& a, const PixelLanes& b, const PixelLanes& w) {
    return ((a << 8) + (b - a) * w + 128) >> 8;
}

/// Each lane limited to 255.
inline PixelLanes clampTo255(const PixelLanes& x) {
    const PixelLanes over = (PixelLanes)(x > 255);  // all ones where above
    return (x & ~over) | (over & 255);
}

/// Rounded x / 255 per lane, for products of two bytes.
inline PixelLanes divide255(const PixelLanes& x) {
    const PixelLanes t = x + 128;
    return (t + (t >> 8)) >> 8;
}

/// The switch of multiplyPixels' 256-bit lanes.
struct PixelMultiplication {};

#if defined(__x86_64__) || defined(__i386__)
namespace detail {

// multiplyPixels eight pixels at a time (`count` a multiple of eight), with
// the same rounded division, so the bytes are the same.
__attribute__((target("avx2"))) inline void multiplyOctets(uint8_t* pixels, size_t count,
                                                           const uint8_t factors[4]) {
    uint32_t packed;
    std::memcpy(&packed, factors, 4);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(packed)), zero);
    const __m256i half = _mm256_set1_epi16(128);
    auto divide255 = [&](__m256i x) __attribute__((target("avx2"))) {
        const __m256i t = _mm256_add_epi16(x, half);
        return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    };
    for (size_t i = 0; i < count; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(pixels + i * 4);
        const __m256i bytes = _mm256_loadu_si256(p);
        const __m256i low =
            divide255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(bytes, zero), factor));
        const __m256i high =
            divide255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(bytes, zero), factor));
        _mm256_storeu_si256(p, _mm256_packus_epi16(low, high));
    }
}

}  // namespace detail
#endif

/// Multiplies each channel of `count` pixels by its own factor / 255.
inline void multiplyPixels(uint8_t* pixels, size_t count, const uint8_t factors[4]) {
#if defined(__x86_64__) || defined(__i386__)
    if (count >= 8 && wideLanesOf<PixelMultiplication>().on()) {
        const size_t octets = count & ~size_t{7};
        detail::multiplyOctets(pixels, octets, factors);
        pixels += octets * 4;
        count -= octets;
    }
#endif
    const PixelLanes factor = {factors[0], factors[1], factors[2], factors[3],
                               factors[0], factors[1], factors[2], factors[3]};
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        uint8_t* p = pixels + i * 4;
        storePixelPair(divide255(loadPixelPair(p) * factor), p);
    }
    if (i < count) {
        uint8_t pair[8] = {};
        std::memcpy(pair, pixels + i * 4, 4);
        storePixelPair(divide255(loadPixelPair(pair) * factor), pair);
        std::memcpy(pixels + i * 4, pair, 4);
    }
}

}  // namespace engine
