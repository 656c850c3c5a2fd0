/*
 * Drives one soak case inside the current process. run() prepares scratch files, launches the
 * application and then repeats a cycle: take a given or random event, record it, play its lines
 * through a ScriptRunner and let SoakWatch check the game. The held-touch and background flags
 * carry over from event to event, because the check needs to know the state the input has left
 * behind. The record is written in the format that readRecord() reads back, so a run can be
 * repeated from it.
 */
#include "app/SoakCaseRun.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/FileSetup.h"
#include "app/HeadlessScriptTarget.h"
#include "app/HeadlessSession.h"
#include "app/ReplayScript.h"
#include "app/ScriptRunner.h"
#include "app/SoakInput.h"
#include "app/SoakWatch.h"
#include "app/TemporaryDirectory.h"
#include "engine/base/Log.h"

namespace tendwell::app {
namespace {

// Shared by writeEvent() and readRecord(). It starts with '#', so ReplayScript takes it for a
// comment and a record also works as a plain script.
constexpr const char* kEventMark = "# event";
const engine::Size kDesignArea{768, 1024};

/// Plays the lines of one event; "" or what went wrong. `touchHeld` follows
/// the downs and ups.
std::string playEvent(ScriptRunner& runner, const SoakEvent& event, bool& open, bool& touchHeld,
                      bool& inBackground) {
    for (const std::string& line : event) {
        ReplayScript script;
        std::string error;
        // The message quotes the line because the parser sees one line at a time and cannot tell
        // its place in the event.
        if (!script.parse(line, error)) {
            return "the soak made a malformed line \"" + line + "\": " + error;
        }
        for (const ScriptCommand& command : script.getCommands()) {
            using Kind = ScriptCommand::Kind;
            const ScriptOutcome outcome = runner.play(command, open);
            if (outcome.exitCode != 0) {
                return outcome.message;
            }
            // Only bare downs and ups count here: a tap or drag lifts its own finger before play()
            // returns, unless the target closes.
            if (command.kind == Kind::Down) {
                touchHeld = true;
            } else if (command.kind == Kind::Up) {
                touchHeld = false;
            } else if (command.kind == Kind::Background) {
                inBackground = true;
            } else if (command.kind == Kind::Foreground) {
                inBackground = false;
            }
            if (!open) {
                // Closing is no failure; `open` tells the caller to stop.
                return "";
            }
        }
    }
    return "";
}

void writeEvent(std::FILE* record, const SoakEvent& event) {
    if (record == nullptr) {
        return;
    }
    std::fprintf(record, "%s\n", kEventMark);
    for (const std::string& line : event) {
        std::fprintf(record, "%s\n", line.c_str());
    }
    // Written before it is played: a crash in it leaves it on disk.
    std::fflush(record);
}

}  // namespace

// Depends on nothing but the seed and the case's description, so running a case again gives its
// input generator the same seed.
uint64_t SoakCaseRun::inputSeed(uint64_t seed, const SoakCase& soakCase) {
    // FNV-1a over the case, mixed with the soak's seed.
    uint64_t hash = 14695981039346656037ull ^ seed;
    // The cast keeps a char above 127 from being sign-extended into the upper bits of the hash
    // where char is signed.
    for (char c : soakCase.describe()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::vector<SoakEvent> SoakCaseRun::readRecord(const std::string& text) {
    std::vector<SoakEvent> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A mark with no lines after it still makes an event, an empty one. Lines before the first
        // mark are dropped, which skips the header of a saved replay.
        if (line == kEventMark) {
            events.emplace_back();
        } else if (!line.empty() && line.front() != '#' && !events.empty()) {
            events.back().push_back(line);
        }
    }
    return events;
}

SoakCaseResult SoakCaseRun::run(const SoakCase& soakCase, const SoakCaseSettings& settings,
                                const engine::ApplicationFactory& makeApplication,
                                std::FILE* record) {
    SoakCaseResult result;
    // Declared before the session and the lifecycle, so it is destroyed after them.
    TemporaryDirectory scratch("tendwell-soak-", settings.scratchParent);
    std::string error;
    engine::setLogToStderr(false);
    if (!scratch.isValid() || !prepareFiles(scratch.getPath(), settings.assets, error) ||
        !SoakPlan::arrange(soakCase, error)) {
        engine::setLogToStderr(true);
        result.launched = false;
        // A scratch directory that could not be made leaves `error` empty, hence the text of its
        // own.
        result.failure = error.empty() ? "cannot create a temporary directory" : error;
        return result;
    }

    // The clock starts after the files are prepared but before the launch. It is read only between
    // events, so an event in progress may overrun the budget.
    const auto started = std::chrono::steady_clock::now();
    const auto outOfTime = [&] {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
        return settings.budgetSeconds > 0 && spent.count() > settings.budgetSeconds;
    };

    HeadlessSession session(settings.seed, nullptr);
    SoakWatch watch(session.audio());
    engine::AppLifecycle lifecycle(makeApplication);
    if (!lifecycle.launch(kDesignArea)) {
        result.launched = false;
        result.failure = "the application did not launch";
        lifecycle.shutdown();
        return result;
    }
    HeadlessScriptTarget target(lifecycle);
    ScriptRunner runner(target, "");
    SoakInput input(inputSeed(settings.seed, soakCase), kDesignArea);
    bool open = true;
    runner.begin(open);
    bool touchHeld = false;
    bool inBackground = false;
    SceneSurvey survey = SoakWatch::survey();
    const bool fixed = !settings.fixed.empty();
    const size_t total = fixed ? settings.fixed.size() : static_cast<size_t>(settings.events);
    for (size_t i = 0; open && i < total && !outOfTime(); ++i) {
        const SoakEvent event = fixed ? settings.fixed[i] : input.next(survey.targets);
        writeEvent(record, event);
        // Counted before it is played, so the number also tells how long the stream is up to and
        // including a failure.
        ++result.events;
        result.failure = playEvent(runner, event, open, touchHeld, inBackground);
        if (result.failure.empty() && open) {
            result.failure = watch.check(touchHeld, inBackground, survey);
        }
        if (!result.failure.empty()) {
            break;
        }
    }
    // A loop heard with no finger down may still run out: after the last
    // event the game is left alone long enough to show whether it does, so
    // that one touch that leaves a loop behind is a case of its own.
    if (result.failure.empty() && open && !touchHeld && !inBackground && watch.hasLooseLoop()) {
        char settle[32];
        // Half a second longer than the loose-loop limit. This wait is neither recorded nor
        // counted, but a run with fixed events goes through it as well, so a failure found here
        // can show again.
        std::snprintf(settle, sizeof settle, "wait %.2f", SoakWatch::kLooseLoopSeconds + 0.5);
        result.failure = playEvent(runner, SoakEvent{settle}, open, touchHeld, inBackground);
        if (result.failure.empty() && open) {
            result.failure = watch.check(touchHeld, inBackground, survey);
        }
    }
    lifecycle.shutdown();
    return result;
}

}  // namespace tendwell::app
