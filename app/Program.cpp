/*
 * Turns the command line into one command and an exit status. The first argument picks the
 * command, and the rest go to that command's own parser, whose result dispatch() turns into help,
 * a usage error or the run itself. For play and replay a further wrapper settles the start scene
 * between parsing and running. The parsers share one error text, which is printed only when the
 * result is Error.
 */
#include "app/Program.h"

#include <cstdio>

#include "app/CheckAssetsCommand.h"
#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "app/ReplayCommand.h"
#include "app/SmokeRun.h"
#include "app/SoakCommand.h"

namespace tendwell::app {
namespace {

// A refused start scene ends with the same status, written there as a plain 2, so the two have to
// change together.
constexpr int kUsage = 2;

/// Runs one command once its options are read: help on request, the usage
/// error with a pointer to help, or `run`.
template <class Options, class Run>
int dispatch(const char* command, CommandLine::Result result, const std::string& error,
             const char* help, const Options& options, Run run) {
    switch (result) {
        // Requested help goes to standard output with status 0, a mistake to standard error with
        // status 2, so a calling shell can tell them apart.
        case CommandLine::Result::Help:
            std::fputs(help, stdout);
            return 0;
        case CommandLine::Result::Error:
            std::fprintf(stderr, "tendwell %s: %s\n(tendwell %s --help explains the options)\n",
                         command, error.c_str(), command);
            return kUsage;
        case CommandLine::Result::Run:
            break;
    }
    return run(options);
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments,
               const engine::ApplicationFactory& makeApplication,
               const StartSceneHook& chooseStartScene) {
    // The start switch is settled before anything launches.
    auto withStartScene = [&](const StartScene& start, auto run) {
        if (start.isSet()) {
            // Printed as it stands when there is no hook; a hook that refuses can put its own
            // reason here.
            std::string reason = "this program has no scenes to start";
            if (!chooseStartScene || !chooseStartScene(start, reason)) {
                std::fprintf(stderr, "tendwell: --scene %s: %s\n", start.name.c_str(),
                             reason.c_str());
                return 2;
            }
        }
        return run();
    };
    // Bare "tendwell" plays, but a leading option does not imply play: "tendwell --verbose" takes
    // "--verbose" as the command and ends as unknown.
    const std::string command = arguments.empty() ? "play" : arguments.front();
    // The arguments {"replay", "demo.txt"} leave {"demo.txt"}. The empty list is kept apart
    // because begin() + 1 would step past its end.
    const std::vector<std::string> rest =
        arguments.empty() ? arguments
                          : std::vector<std::string>(arguments.begin() + 1, arguments.end());
    std::string error;
    if (command == "play") {
        PlayOptions options;
        const auto result = CommandLine::parsePlay(rest, options, error);
        return dispatch(
            "play", result, error, CommandLine::playHelp(), options, [&](const PlayOptions& o) {
                // Runs only after a successful parse, so asking for help or mistyping an option
                // does not reach the start scene hook.
                return withStartScene(o.start, [&] { return runPlay(o, makeApplication); });
            });
    }
    if (command == "replay") {
        ReplayOptions options;
        const auto result = CommandLine::parseReplay(rest, options, error);
        return dispatch("replay", result, error, CommandLine::replayHelp(), options,
                        [&](const ReplayOptions& o) {
                            return withStartScene(o.start,
                                                  [&] { return runReplay(o, makeApplication); });
                        });
    }
    if (command == "check-assets") {
        CheckAssetsOptions options;
        const auto result = CommandLine::parseCheckAssets(rest, options, error);
        return dispatch("check-assets", result, error, CommandLine::checkAssetsHelp(), options,
                        [](const CheckAssetsOptions& o) { return runCheckAssets(o); });
    }
    if (command == "soak") {
        SoakOptions options;
        const auto result = CommandLine::parseSoak(rest, options, error);
        // Runs the application but has no start scene to settle, so the wrapper is left out.
        return dispatch("soak", result, error, CommandLine::soakHelp(), options,
                        [&](const SoakOptions& o) { return runSoak(o, makeApplication); });
    }
    if (command == "smoke") {
        // Not advertised: a quick check that the engine runs on this machine.
        return runSmoke(10.0f);
    }
    // Here and for help below only the first argument counts; further ones are ignored.
    if (command == "--version" || command == "version") {
        std::printf("tendwell %s\n", TENDWELL_VERSION);
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(CommandLine::programHelp(), stdout);
        return 0;
    }
    std::fprintf(stderr, "tendwell: unknown command \"%s\"\n\n%s", command.c_str(),
                 CommandLine::programHelp());
    return kUsage;
}

}  // namespace tendwell::app
