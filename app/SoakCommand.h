#pragma once

#include "app/CommandLine.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// Runs `tendwell soak`: every case of the soak plan in child processes
/// (`options.jobs` at once), each a seeded random stream of input checked
/// after every event. A crashed or failing case is shrunk (halves of its
/// stream dropped while it still fails) and written as a replay script into
/// `options.failures`. Ends with "soak: N events over M scenes, K crashes,
/// F failures". Exit status 0 all held, 1 a crash or failure, 2 no such scene.
int runSoak(const SoakOptions& options, const engine::ApplicationFactory& makeApplication);

}  // namespace tendwell::app
