#pragma once

// Near-equality matchers for the engine's value types, shared by every test
// program: floats come out of transforms with rounding, and the compositor and
// the blend loops round colour channels by one differently.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

inline void PrintTo(const Color4B& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

inline void PrintTo(const Vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x "
         << r.size.height << ")";
}

namespace testing {

/// What positions and sizes may differ by after a transform.
inline constexpr float kDesignTolerance = 1e-3f;

/// Every channel within `tolerance` of `expected`.
MATCHER_P2(ColorNear, expected, tolerance, "") {
    const Color4B& e = expected;
    const bool near = std::abs(arg.r - e.r) <= tolerance && std::abs(arg.g - e.g) <= tolerance &&
                      std::abs(arg.b - e.b) <= tolerance && std::abs(arg.a - e.a) <= tolerance;
    if (!near) {
        *result_listener << "expected " << ::testing::PrintToString(e) << " within " << tolerance;
    }
    return near;
}

/// Both coordinates within kDesignTolerance of `expected`.
MATCHER_P(Vec2Near, expected, "") {
    const Vec2& e = expected;
    const bool near =
        std::fabs(arg.x - e.x) < kDesignTolerance && std::fabs(arg.y - e.y) < kDesignTolerance;
    if (!near)
        *result_listener << "expected " << ::testing::PrintToString(e);
    return near;
}

/// Origin and size within kDesignTolerance of `expected`.
MATCHER_P(RectNear, expected, "") {
    const Rect& e = expected;
    const bool near = std::fabs(arg.origin.x - e.origin.x) < kDesignTolerance &&
                      std::fabs(arg.origin.y - e.origin.y) < kDesignTolerance &&
                      std::fabs(arg.size.width - e.size.width) < kDesignTolerance &&
                      std::fabs(arg.size.height - e.size.height) < kDesignTolerance;
    if (!near)
        *result_listener << "expected " << ::testing::PrintToString(e);
    return near;
}

/// As many values as `expected`, each within `tolerance` of its own.
inline auto FloatsNear(const std::vector<float>& expected, float tolerance = kDesignTolerance) {
    return ::testing::Pointwise(::testing::FloatNear(tolerance), expected);
}

}  // namespace testing
}  // namespace engine
