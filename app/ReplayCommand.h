#pragma once

#include "app/CommandLine.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// Runs `tendwell replay`: checks the whole script, then plays it headless
/// into the application `makeApplication` builds, writing the trace.
/// Exit status 0 done, 1 a failed expectation or launch, 2 a malformed or
/// unreadable script (messages on standard error).
int runReplay(const ReplayOptions& options, const engine::ApplicationFactory& makeApplication);

}  // namespace tendwell::app
