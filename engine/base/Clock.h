#pragma once

namespace engine {

/// Seconds of engine time since start-up: the sum of the frame deltas the
/// director has stepped. Recorders (audio, host requests, traces) stamp with it.
double engineTime();
void setEngineTime(double seconds);

}  // namespace engine
