#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// Arranges for the application to start on the scene of the start switch;
/// false, with the reason, when it has no such scene.
using StartSceneHook = std::function<bool(const StartScene& start, std::string& error)>;

/// The `tendwell` program: `arguments` are argv[1..]; the first names the
/// command (play when there is none). `makeApplication` builds the
/// application that play and replay run; `chooseStartScene` serves the
/// start switch (none: the switch is refused). Returns the exit status (2
/// for a command line that makes no sense).
int runProgram(const std::vector<std::string>& arguments,
               const engine::ApplicationFactory& makeApplication,
               const StartSceneHook& chooseStartScene = nullptr);

}  // namespace tendwell::app
