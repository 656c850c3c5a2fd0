/*
 * Subtracts in int before clamping: 30 lowered by 50 gives 0.
 */
#include "clinics/ClampedOpacity.h"

#include <algorithm>

uint8_t ClampedOpacity::lowered(uint8_t opacity, int amount) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(opacity) - amount, 0, 255));
}
