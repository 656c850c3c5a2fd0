#pragma once

#include <cstdint>

/// Opacity arithmetic that stays on the byte: a spot faded by more than it
/// has left ends at 0 instead of wrapping round to nearly opaque again.
class ClampedOpacity {
public:
    ClampedOpacity() = delete;

    /// `opacity` lowered by `amount`, never below 0.
    static uint8_t lowered(uint8_t opacity, int amount);
};
