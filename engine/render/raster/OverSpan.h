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

/// Premultiplied source over target for one pixel: d = s + d * (255 - sa) /
/// 255 with rounding, each channel clamped at 255 (a source that is not
/// properly premultiplied may overshoot). The same sums as the compositor's
/// OVER and PixelBlender's, so that a quad drawn either way gives the same bytes.
inline void overPixel(const uint8_t* s, uint8_t* d) {
    const uint32_t inverse = 255u - s[3];
    for (int c = 0; c < 4; ++c) {
        uint32_t t = d[c] * inverse + 128;
        t = ((t + (t >> 8)) >> 8) + s[c];
        d[c] = static_cast<uint8_t>(t > 255 ? 255 : t);
    }
}

#if defined(__SSE2__)
namespace detail {

// Four pixels over four: each 16-bit product d * (255 - sa) + 128 divided
// by 255 as (t * 257) >> 16, which equals (t + (t >> 8)) >> 8 for every t
// that occurs.
inline __m128i overQuad(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(0x00ff);
    const __m128i half = _mm_set1_epi16(0x0080);
    const __m128i spread = _mm_set1_epi16(0x0101);
    const __m128i sLow = _mm_unpacklo_epi8(s, zero);
    const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
    const __m128i shuffle3 = _mm_shufflelo_epi16(_mm_shufflehi_epi16(sLow, 0xff), 0xff);
    const __m128i shuffle3High = _mm_shufflelo_epi16(_mm_shufflehi_epi16(sHigh, 0xff), 0xff);
    const __m128i inverseLow = _mm_xor_si128(shuffle3, full);
    const __m128i inverseHigh = _mm_xor_si128(shuffle3High, full);
    __m128i dLow = _mm_unpacklo_epi8(d, zero);
    __m128i dHigh = _mm_unpackhi_epi8(d, zero);
    dLow = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(dLow, inverseLow), half), spread);
    dHigh = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(dHigh, inverseHigh), half), spread);
    return _mm_adds_epu8(_mm_packus_epi16(dLow, dHigh), s);
}

// The first `n` (1 to 3) pixels at `p` in the low lanes, touching none
// past them.
inline __m128i loadFew(const uint8_t* p, int n) {
    int32_t last;
    if (n == 2)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    std::memcpy(&last, p + (n - 1) * 4, 4);
    if (n == 1)
        return _mm_cvtsi32_si128(last);
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_cvtsi32_si128(last));
}

// Stores the low `n` (1 to 3) pixels of `v` at `p`.
inline void storeFew(__m128i v, uint8_t* p, int n) {
    if (n >= 2)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n != 2) {
        const int32_t last = _mm_cvtsi128_si32(n == 1 ? v : _mm_srli_si128(v, 8));
        std::memcpy(p + (n - 1) * 4, &last, 4);
    }
}

// The low `n` (1 to 3) source pixels over the `n` at `out`, in overQuad's
// lanes: the same bytes as overPixel one by one, and the target read only
// where it is written (a wider load over pixels just stored would wait for
// those stores).
inline void overFew(__m128i s, uint8_t* out, int n) {
    storeFew(overQuad(s, loadFew(out, n)), out, n);
}

// Four source pixels over the four at `out`: clear blocks leave them alone
// and opaque ones replace them, as the blend would.
inline void overQuadAt(__m128i s, uint8_t* out) {
    auto* at = reinterpret_cast<__m128i*>(out);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) == 0xffff)
        return;
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xff));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
        _mm_storeu_si128(at, s);
    } else {
        _mm_storeu_si128(at, overQuad(s, _mm_loadu_si128(at)));
    }
}

}  // namespace detail
#endif

#if defined(__x86_64__) || defined(__i386__)
#define TENDWELL_WIDE_OVER 1
namespace detail {

// overQuad for eight pixels in 256-bit lanes (each half as overQuad does its
// four), for callers compiled for AVX2.
__attribute__((target("avx2"), always_inline)) inline __m256i overOctet(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(0x00ff);
    const __m256i half = _mm256_set1_epi16(0x0080);
    const __m256i spread = _mm256_set1_epi16(0x0101);
    const __m256i sLow = _mm256_unpacklo_epi8(s, zero);
    const __m256i sHigh = _mm256_unpackhi_epi8(s, zero);
    const __m256i inverseLow =
        _mm256_xor_si256(_mm256_shufflelo_epi16(_mm256_shufflehi_epi16(sLow, 0xff), 0xff), full);
    const __m256i inverseHigh =
        _mm256_xor_si256(_mm256_shufflelo_epi16(_mm256_shufflehi_epi16(sHigh, 0xff), 0xff), full);
    __m256i dLow = _mm256_unpacklo_epi8(d, zero);
    __m256i dHigh = _mm256_unpackhi_epi8(d, zero);
    dLow = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dLow, inverseLow), half), spread);
    dHigh =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dHigh, inverseHigh), half), spread);
    return _mm256_adds_epu8(_mm256_packus_epi16(dLow, dHigh), s);
}

// overQuadAt for eight pixels: the clear and opaque shortcuts give the
// blend's bytes, so testing eight at a time changes none.
__attribute__((target("avx2"), always_inline)) inline void overOctetAt(__m256i s, uint8_t* out) {
    auto* at = reinterpret_cast<__m256i*>(out);
    if (_mm256_testz_si256(s, s))
        return;
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    if (_mm256_testc_si256(s, alphas)) {
        _mm256_storeu_si256(at, s);
    } else {
        _mm256_storeu_si256(at, overOctet(s, _mm256_loadu_si256(at)));
    }
}

// overOctetAt for sixteen pixels in 512-bit lanes, for callers compiled
// for them: clear and opaque blocks tested sixteen at a time, any other
// blended eight at a time.
TENDWELL_TARGET_512 __attribute__((always_inline)) inline void overSixteenAt(__m512i s,
                                                                             uint8_t* out) {
    if (_mm512_test_epi32_mask(s, s) == 0)
        return;
    const __m512i alphas = _mm512_set1_epi32(static_cast<int>(0xff000000u));
    if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphas), alphas) == 0xffff) {
        _mm512_storeu_si512(out, s);
    } else {
        overOctetAt(_mm512_castsi512_si256(s), out);
        overOctetAt(_mm512_extracti64x4_epi64(s, 1), out + 32);
    }
}

}  // namespace detail
#endif

#if defined(TENDWELL_WIDE_OVER)
namespace detail {
/// The first count - count % 8 pixels of overSpan eight at a time where the
/// processor has 256-bit lanes (and they are allowed); returns how many it
/// did, 0 otherwise.
int overOctets(uint8_t* dst, const uint8_t* src, int count);
}  // namespace detail
#endif

/// `count` premultiplied source pixels over the target pixels at `dst`.
/// Blocks of opaque source pixels are copied and blocks of transparent black
/// ones skipped, so mostly solid or mostly empty pictures go at close to
/// copying speed. Inline: most spans at the edges of sprites are short.
inline void overSpan(uint8_t* dst, const uint8_t* src, int count) {
    int i = 0;
#if defined(TENDWELL_WIDE_OVER)
    if (count >= 8)
        i = detail::overOctets(dst, src, count);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        detail::overQuadAt(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4)),
                           dst + i * 4);
    }
    if (i < count) {
        const __m128i s = detail::loadFew(src + i * 4, count - i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) != 0xffff)
            detail::overFew(s, dst + i * 4, count - i);
    }
#else
    for (; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        if ((s[0] | s[1] | s[2] | s[3]) != 0)
            overPixel(s, dst + i * 4);
    }
#endif
}

/// `count` target pixels thinned by `inverse` / 255 with `add` added, each
/// channel rounded and saturating at 255: one colour blended over a span (a
/// layer's fade, a solid panel), as the compositor's passes would blend it.
void blendColourSpan(uint8_t* dst, const uint8_t add[4], uint8_t inverse, int count);

/// Lets over spans use 256-bit lanes where the processor has them (the
/// default) or keeps them to the baseline's; returns the previous setting.
/// Both give the same bytes: tests compare them.
bool allowWideOverSpans(bool allowed);

}  // namespace engine
