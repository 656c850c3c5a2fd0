#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace engine {

/// Starts helper programs (a file viewer) without a shell: the arguments
/// reach the program exactly as given, whatever characters they hold.
class ProgramLauncher {
public:
    ProgramLauncher() = default;
    /// Collects the programs that have finished; running ones are left alone.
    ~ProgramLauncher();
    ProgramLauncher(const ProgramLauncher&) = delete;
    ProgramLauncher& operator=(const ProgramLauncher&) = delete;

    /// The full path of `program` in the first PATH directory where it is an
    /// executable file, or "" (also for a name holding '/').
    static std::string findOnPath(const std::string& program);

    /// Starts `executable` with `arguments` (argv[0] first) and returns at
    /// once, without waiting for it; stdin is /dev/null. False (logged) when
    /// it could not be started.
    bool start(const std::string& executable, const std::vector<std::string>& arguments);

private:
    void collectFinished();

    std::vector<pid_t> _running;
};

}  // namespace engine
