#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

}  // namespace detail
#endif

/// `count` premultiplied source pixels over the target pixels at `dst`.
/// Blocks of four opaque source pixels are copied and blocks of four
/// transparent black ones skipped, so mostly solid or mostly empty pictures
/// go at close to copying speed.
inline void overSpan(uint8_t* dst, const uint8_t* src, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xff));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        auto* out = reinterpret_cast<__m128i*>(dst + i * 4);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff)
            continue;
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
            _mm_storeu_si128(out, s);
        } else {
            _mm_storeu_si128(out, detail::overQuad(s, _mm_loadu_si128(out)));
        }
    }
#endif
    for (; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        if ((s[0] | s[1] | s[2] | s[3]) != 0)
            overPixel(s, dst + i * 4);
    }
}

}  // namespace engine
