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

    /// Collects the programs that have finished, so that none is left a
    /// zombie while the program runs on; running ones are left alone.
    void collectFinished();
    /// How many started programs have not been collected yet.
    size_t runningCount() const { return _running.size(); }

private:
    std::vector<pid_t> _running;
};

}  // namespace engine
