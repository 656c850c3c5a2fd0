#pragma once

namespace tendwell::app {

/// Runs a small headless scene for `seconds` of 1/60 s frames and prints
/// what happened: a check that the engine works on this machine.
int runSmoke(float seconds);

}  // namespace tendwell::app
