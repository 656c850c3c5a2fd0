#pragma once

#include <string>
#include <vector>

#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// The `tendwell` program: `arguments` are argv[1..]; the first names the
/// command (play when there is none). `makeApplication` builds the
/// application that play and replay run. Returns the exit status (2 for a
/// command line that makes no sense).
int runProgram(const std::vector<std::string>& arguments,
               const engine::ApplicationFactory& makeApplication);

}  // namespace tendwell::app
