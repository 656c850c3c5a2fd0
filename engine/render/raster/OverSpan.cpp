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
#endif

}  // namespace

#if defined(TENDWELL_WIDE_OVER)
int detail::overOctets(uint8_t* dst, const uint8_t* src, int count) {
    return wideLanesOf<OverSpans>().on() ? overOctetsWide(dst, src, count) : 0;
}
#endif

bool allowWideOverSpans(bool allowed) {
    return wideLanesOf<OverSpans>().allow(allowed);
}

}  // namespace engine
