/*
 * Holds one process-wide time value, which setEngineTime overwrites and engineTime reads.
 */
#include "engine/base/Clock.h"

namespace engine {
namespace {
double g_engineTime = 0;
}

double engineTime() {
    return g_engineTime;
}
void setEngineTime(double seconds) {
    g_engineTime = seconds;
}

}  // namespace engine
