#include "engine/render/raster/WideLanes.h"

namespace engine {
namespace {

bool processorHasWideLanes() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

WideLanesSwitch::WideLanesSwitch() : _on(processorHasWideLanes()) {}

bool WideLanesSwitch::allow(bool allowed) {
    const bool before = _on;
    _on = allowed && processorHasWideLanes();
    return before;
}

}  // namespace engine
