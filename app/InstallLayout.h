#pragma once

#include <string>

namespace tendwell::app {

/// Where an installed program keeps its read-only files: bin/tendwell
/// beside share/tendwell/.
class InstallLayout {
public:
    /// The catalog of an installed program whose executable is `executable`,
    /// or "" when the program does not run from an install (a build tree).
    static std::string catalogBeside(const std::string& executable);
    /// The running program's own path ("" where the system does not say).
    static std::string runningExecutable();
};

}  // namespace tendwell::app
