#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

/// Sample positions in 16.16 fixed point, shared by the samplers so that the
/// same float sums round to the same texels and weights in each of them.
constexpr float kFixedOne = 65536.0f;

/// For values well inside the int range: cheaper than the library's floor.
inline int floorToInt(float x) {
    const int truncated = static_cast<int>(x);
    return truncated - (x < static_cast<float>(truncated));
}

/// Sample points lie within a texel of their region (at most 8192 texels);
/// steps beyond 32000 texels a pixel (absurd minification) are cut there
/// rather than overflow.
inline int32_t toFixed(float x) {
    return floorToInt(std::clamp(x, -32000.0f, 32000.0f) * kFixedOne + 0.5f);
}

/// The weight of the next texel, in 256ths, at fixed-point position `p`.
inline uint16_t weightOf(int32_t p) {
    return static_cast<uint16_t>((p >> 8) & 0xff);
}

}  // namespace engine
