/*
 * Plays the game in a window, either for a person or driven by a script. The script is read and
 * checked first, then the window is opened, and only after that are the files prepared, the log
 * file started and the application launched. Without a script the window's own loop runs until it
 * returns; with one, a runner drives the same loop through a target, and its exit code becomes the
 * result. One environment object spans all of this and resets its global switches on every return.
 */
#include "app/PlayCommand.h"

#include <cstdio>
#include <filesystem>

#include "app/FileSetup.h"
#include "app/ReplayScript.h"
#include "app/ScriptRunner.h"
#include "app/WindowScriptTarget.h"
#include "engine/base/Log.h"
#include "engine/base/LogFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/sdl/SdlWindowLoop.h"
#include "engine/text/PlaceholderLabel.h"

namespace tendwell::app {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Fills the script or prints the reason it could not; runPlay() answers both an unreadable file
// and a malformed line with status 2.
bool loadScript(const std::string& path, ReplayScript& script) {
    std::string text;
    std::string error;
    if (!engine::FileUtils::readTextFile(path, text)) {
        std::fprintf(stderr, "tendwell play: cannot read the script %s\n", path.c_str());
        return false;
    }
    if (!script.parse(text, error)) {
        std::fprintf(stderr, "tendwell play: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

/// What playing changes for a person at the screen, for as long as it runs:
/// the terminal shows warnings only (everything with --verbose) and the log
/// file gets every line; placeholder pictures carry their names.
class PlayEnvironment {
public:
    explicit PlayEnvironment(bool verbose) {
        engine::setStderrShowsEverything(verbose);
        engine::PlaceholderLabel::setEnabled(true);
    }
    // Sets fixed values, not the ones found at the start: picture names off, full output on
    // standard error.
    ~PlayEnvironment() {
        engine::PlaceholderLabel::setEnabled(false);
        engine::setStderrShowsEverything(true);
    }
    // A copy would flip the global switches back when it went away, while the first object was
    // still in use.
    PlayEnvironment(const PlayEnvironment&) = delete;
    PlayEnvironment& operator=(const PlayEnvironment&) = delete;

    void keepFileIn(const std::string& writable) {
        // The file is opened inside the writable directory, so runPlay() calls this only after
        // prepareFiles() has succeeded.
        _file = std::make_unique<engine::LogFile>(
            (std::filesystem::path(writable) / kPlayLogName).string());
        // Play goes on without the file; a warning is all that tells of it.
        if (!_file->isOpen()) {
            engine::logWarning("cannot write the log file %s", _file->getPath().c_str());
        }
    }

private:
    std::unique_ptr<engine::LogFile> _file;
};

}  // namespace

int runPlay(const PlayOptions& options, const engine::ApplicationFactory& makeApplication) {
    // Declared first and so destroyed last, after the window loop and the script target.
    PlayEnvironment environment(options.verbose);
    ReplayScript script;
    if (!options.script.empty()) {
        if (!loadScript(options.script, script)) {
            return kUsage;
        }
        // Settled before a window opens: a script with the line "shot title" and no --shots ends
        // here with status 2.
        if (script.hasShots() && options.shots.empty()) {
            std::fprintf(stderr, "tendwell play: the script takes shots; say where with --shots\n");
            return kUsage;
        }
    }
    // The display first: without one nothing else is worth setting up.
    engine::SdlWindowLoop::Options windowOptions;
    windowOptions.windowPixels = options.size;
    std::string error;
    std::unique_ptr<engine::SdlWindowLoop> loop = engine::SdlWindowLoop::open(windowOptions, error);
    if (!loop) {
        std::fprintf(stderr,
                     "tendwell play: %s.\n"
                     "The window needs a display. To run the game without one, play a script\n"
                     "headless: tendwell replay SCRIPT (see tendwell replay --help).\n",
                     error.c_str());
        return kFailed;
    }
    const std::string writable =
        options.writable.empty() ? engine::UserDirectories::data() + "/tendwell" : options.writable;
    if (!prepareFiles(writable, options.assets, error)) {
        std::fprintf(stderr, "tendwell play: %s\n", error.c_str());
        return kFailed;
    }
    environment.keepFileIn(writable);
    if (!options.shots.empty()) {
        std::error_code status;
        std::filesystem::create_directories(options.shots, status);
    }

    if (!loop->launch(makeApplication)) {
        std::fprintf(stderr, "tendwell play: the application did not launch\n");
        return kFailed;
    }
    if (options.script.empty()) {
        // Once the loop returns, the status is 0; only a script can give another one after the
        // launch.
        loop->run();
        return 0;
    }
    WindowScriptTarget target(*loop);
    const ScriptOutcome outcome = ScriptRunner(target, options.shots).run(script.getCommands());
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "tendwell play: %s: %s\n", options.script.c_str(),
                     outcome.message.c_str());
    }
    return outcome.exitCode;
}

}  // namespace tendwell::app
