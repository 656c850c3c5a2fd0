/*
 * Blends premultiplied pixels eight at a time where the processor has AVX2, under a process-wide
 * switch read on each call.
 */
#include "engine/render/OverSpan.h"

namespace engine {
namespace {

#if defined(TENDWELL_WIDE_OVER)
bool& wideLanesAllowed() {
    static bool allowed = __builtin_cpu_supports("avx2");
    return allowed;
}

__attribute__((target("avx2"))) int overOctetsWide(uint8_t* dst, const uint8_t* src, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        detail::overOctetAt(s, dst + i * 4);
    }
    // The count done is a multiple of eight: of 19 pixels 16 are written and 3 left to the caller.
    return i;
}
#endif

}  // namespace

#if defined(TENDWELL_WIDE_OVER)
int detail::overOctets(uint8_t* dst, const uint8_t* src, int count) {
    return wideLanesAllowed() ? overOctetsWide(dst, src, count) : 0;
}
#endif

bool allowWideOverSpans(bool allowed) {
#if defined(TENDWELL_WIDE_OVER)
    const bool before = wideLanesAllowed();
    // A request cannot turn wide lanes on where the processor lacks them.
    wideLanesAllowed() = allowed && __builtin_cpu_supports("avx2");
    return before;
#else
    (void)allowed;
    return false;
#endif
}

}  // namespace engine
