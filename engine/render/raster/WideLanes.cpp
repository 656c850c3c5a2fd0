/*
 * Asks the processor which wide instructions it has and keeps the answer as a switch, so that
 * callers can choose between wide and baseline code at run time.
 */
#include "engine/render/raster/WideLanes.h"

namespace engine {
namespace {

bool processorHas(LaneBits bits) {
#if defined(__x86_64__) || defined(__i386__)
    // The 512-bit code also picks bytes across the whole register.
    return bits == LaneBits::Bits256
               ? __builtin_cpu_supports("avx2")
               : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vbmi");
#else
    (void)bits;
    // Other architectures report no wide lanes, so the switch stays off there.
    return false;
#endif
}

}  // namespace

WideLanesSwitch::WideLanesSwitch(LaneBits bits) : _bits(bits), _on(processorHas(bits)) {}

bool WideLanesSwitch::allow(bool allowed) {
    const bool before = _on;
    _on = allowed && processorHas(_bits);
    return before;
}

}  // namespace engine
