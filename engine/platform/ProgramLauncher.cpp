/*
 * Finds a program on PATH and starts it as a child process without waiting for it. Each successful
 * start records the child's pid; collectFinished later asks the system about those pids and drops
 * the ones that are done. It runs before each new start and in the destructor, so a caller that
 * starts nothing more has to call it to clear finished children sooner.
 */
#include "engine/platform/ProgramLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

ProgramLauncher::~ProgramLauncher() {
    collectFinished();
}

std::string ProgramLauncher::findOnPath(const std::string& program) {
    // A slash would let the name lead out of the PATH directory it is joined to, as "../tool"
    // does.
    if (program.empty() || program.find('/') != std::string::npos) {
        return "";
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return "";
    }
    const std::string directories = path;
    size_t start = 0;
    // After the last entry `start` is one past the size, which ends the loop: "/a:/b" (size 5)
    // gives starts 0, 3 and then 6.
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) {
            end = directories.size();
        }
        // An empty entry means the current directory; a viewer is never looked for there.
        if (end > start) {
            const std::string candidate = directories.substr(start, end - start) + "/" + program;
            struct stat info {};
            // Directories usually carry the execute bit too and would pass access(), hence the
            // regular-file test.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return "";
}

bool ProgramLauncher::start(const std::string& executable,
                            const std::vector<std::string>& arguments) {
    collectFinished();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers refer to the caller's strings, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // posix_spawn execs the path directly (no shell, no PATH search) and
    // reports a failed exec as its result.
    const int result =
        ::posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        log("cannot start %s: %s", executable.c_str(), std::strerror(result));
        return false;
    }
    _running.push_back(child);
    return true;
}

void ProgramLauncher::collectFinished() {
    // Without this a finished viewer would stay a zombie until we exit.
    std::erase_if(_running, [](pid_t child) {
        int status = 0;
        // 0 means the child still runs and stays listed. Its pid means it was just collected, and
        // -1 that there is nothing to wait for; both drop the entry.
        return ::waitpid(child, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
