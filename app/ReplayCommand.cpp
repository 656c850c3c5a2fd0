/*
 * Plays a script without a window and writes a trace of the run. Everything that can fail early is
 * settled first, in order: the script, the writable directory, the shots directory and the trace
 * file. Only then does a session open around the application, which is launched, driven by the
 * script runner and shut down. The trace is closed or flushed after the session is gone, and any
 * failure message follows on standard error, apart from a trace on standard output.
 */
#include "app/ReplayCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/FileSetup.h"
#include "app/HeadlessScriptTarget.h"
#include "app/HeadlessSession.h"
#include "app/ReplayScript.h"
#include "app/ScriptRunner.h"
#include "app/TemporaryDirectory.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace tendwell::app {
namespace {

constexpr int kFailed = 1;
constexpr int kMalformed = 2;

bool readScript(const std::string& path, ReplayScript& script) {
    std::string text;
    if (!engine::FileUtils::readTextFile(path, text)) {
        std::fprintf(stderr, "tendwell replay: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::string error;
    if (!script.parse(text, error)) {
        std::fprintf(stderr, "tendwell replay: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runReplay(const ReplayOptions& options, const engine::ApplicationFactory& makeApplication) {
    ReplayScript script;
    if (!readScript(options.script, script)) {
        return kMalformed;
    }
    if (script.hasShots() && options.shots.empty()) {
        std::fprintf(stderr,
                     "tendwell replay: the script takes shots; say where with --shots DIR\n");
        return kMalformed;
    }

    // Declared out here, not inside the branch below, so that the directory object outlives the
    // session that writes into it.
    std::optional<TemporaryDirectory> scratch;
    std::string writable = options.writable;
    if (writable.empty()) {
        scratch.emplace("tendwell-replay-");
        if (!scratch->isValid()) {
            std::fprintf(stderr, "tendwell replay: cannot create a temporary directory\n");
            return kFailed;
        }
        writable = scratch->getPath();
    }
    std::string error;
    // A fresh directory has no settings yet; saying so on every replay is noise.
    engine::setLogToStderr(false);
    // The result is kept in a variable so that the log is switched back on before a failure
    // returns; the reason itself arrives in the error text and is not lost.
    const bool prepared = prepareFiles(writable, options.assets, error);
    engine::setLogToStderr(true);
    if (!prepared) {
        std::fprintf(stderr, "tendwell replay: %s\n", error.c_str());
        return kFailed;
    }
    // A corrupt settings file is another matter: it is replaced at the next save.
    const std::string settingsProblem = engine::UserDefault::instance().getLoadProblem();
    if (!settingsProblem.empty()) {
        std::fprintf(stderr, "tendwell replay: %s\n", settingsProblem.c_str());
    }
    if (!options.shots.empty()) {
        std::error_code status;
        std::filesystem::create_directories(options.shots, status);
        // This test decides, not the result of the creation: a directory that already exists
        // passes, and a plain file of that name fails.
        if (!std::filesystem::is_directory(options.shots, status)) {
            std::fprintf(stderr, "tendwell replay: cannot create the shots directory %s\n",
                         options.shots.c_str());
            return kFailed;
        }
    }

    std::FILE* traceOut = stdout;
    if (!options.trace.empty()) {
        // Opening for writing empties an existing file, so it waits until the checks above have
        // passed and an early failure leaves an older trace as it was.
        traceOut = std::fopen(options.trace.c_str(), "w");
        if (traceOut == nullptr) {
            std::fprintf(stderr, "tendwell replay: cannot write the trace %s\n",
                         options.trace.c_str());
            return kFailed;
        }
    }

    ScriptOutcome outcome;
    {
        // The block ends the session before the trace file is closed below, as the session was
        // handed that file. The lifecycle, declared later, is destroyed before the session.
        HeadlessSession session(options.seed, traceOut);
        if (!settingsProblem.empty()) {
            engine::logLine(settingsProblem);
        }
        engine::AppLifecycle lifecycle(makeApplication);
        if (!lifecycle.launch(options.size)) {
            outcome = ScriptOutcome{kFailed, "the application did not launch"};
        } else {
            HeadlessScriptTarget target(lifecycle);
            outcome = ScriptRunner(target, options.shots).run(script.getCommands());
        }
        // Reached after a failed launch as well as after a finished script.
        lifecycle.shutdown();
    }
    if (traceOut != stdout) {
        std::fclose(traceOut);
    } else {
        // Standard output is not ours to close; flushing it puts the trace out before the message
        // below.
        std::fflush(stdout);
    }
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "tendwell replay: %s: %s\n", options.script.c_str(),
                     outcome.message.c_str());
    }
    return outcome.exitCode;
}

}  // namespace tendwell::app
