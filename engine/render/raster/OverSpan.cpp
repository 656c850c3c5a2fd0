/*
 * Blends spans of pixels eight at a time with AVX2, then finishes the rest one by one or leaves
 * them to the caller. Each wide loop does the whole octets and returns how many pixels that was,
 * which is where narrower code takes over. One switch governs both loops and is read on each call;
 * the bytes come out the same either way.
 */
#include "engine/render/raster/OverSpan.h"

#include "engine/render/raster/WideLanes.h"

namespace engine {
namespace {

struct OverSpans;  // names the switch of the over spans' wide code

#if defined(TENDWELL_WIDE_OVER)
__attribute__((target("avx2"))) int overOctetsWide(uint8_t* dst, const uint8_t* src, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        detail::overOctetAt(s, dst + i * 4);
    }
    return i;
}

// blendColourSpan's first count - count % 8 pixels.
__attribute__((target("avx2"))) int blendColourOctets(uint8_t* dst, uint32_t add, uint8_t inverse,
                                                      int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_set1_epi16(inverse);
    const __m256i half = _mm256_set1_epi16(0x0080);
    const __m256i spread = _mm256_set1_epi16(0x0101);
    const __m256i added = _mm256_set1_epi32(static_cast<int>(add));
    // Rounded d * inverse / 255 in each lane. The sum peaks at 255 * 255 + 128 = 65153, so it fits
    // sixteen unsigned bits. For d = 200 and inverse = 128 it is 25728, and 25728 * 257 >> 16
    // gives 100, as the scalar loop's shifts do.
    auto thinned = [&](__m256i lanes) __attribute__((target("avx2"))) {
        return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lanes, factor), half),
                                  spread);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + i * 4);
        const __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both stay within 128-bit halves, so the pixels come back in order.
        const __m256i kept = _mm256_packus_epi16(thinned(_mm256_unpacklo_epi8(d, zero)),
                                                 thinned(_mm256_unpackhi_epi8(d, zero)));
        _mm256_storeu_si256(at, _mm256_adds_epu8(kept, added));
    }
    return i;
}
#endif

}  // namespace

void blendColourSpan(uint8_t* dst, const uint8_t add[4], uint8_t inverse, int count) {
    uint32_t packed;
    std::memcpy(&packed, add, 4);
    if (inverse == 0) {  // opaque: the colour replaces what is there
        for (int i = 0; i < count; ++i)
            std::memcpy(dst + i * 4, &packed, 4);
        return;
    }
    // At 255 the rounded division returns d itself, so adding nothing changes no byte.
    if (inverse == 255 && packed == 0)
        return;
    int i = 0;
#if defined(TENDWELL_WIDE_OVER)
    if (count >= 8 && wideLanesOf<OverSpans>().on())
        i = blendColourOctets(dst, packed, inverse, count);
#endif
    for (; i < count; ++i) {
        uint8_t* d = dst + i * 4;
        for (int c = 0; c < 4; ++c) {
            const uint32_t t = d[c] * uint32_t{inverse} + 128;
            const uint32_t sum = ((t + (t >> 8)) >> 8) + add[c];
            d[c] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
        }
    }
}

#if defined(TENDWELL_WIDE_OVER)
int detail::overOctets(uint8_t* dst, const uint8_t* src, int count) {
    return wideLanesOf<OverSpans>().on() ? overOctetsWide(dst, src, count) : 0;
}
#endif

bool allowWideOverSpans(bool allowed) {
    return wideLanesOf<OverSpans>().allow(allowed);
}

}  // namespace engine
