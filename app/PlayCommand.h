#pragma once

#include "app/CommandLine.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// The log file `play` keeps in the writable directory.
inline constexpr const char* kPlayLogName = "tendwell.log";

/// Runs `tendwell play`: the application `makeApplication` builds, in a
/// window with sound, until the window closes (or, with a script, until the
/// script ends). Exit status 1, with a pointer to `replay`, where there is
/// no display; with a script, the script's status.
int runPlay(const PlayOptions& options, const engine::ApplicationFactory& makeApplication);

}  // namespace tendwell::app
