#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace tendwell::app {

/// The start switch: run this scene class first instead of the title.
struct StartScene {
    std::string name;  ///< "" = the usual first scene
    int level = -1;    ///< -1 = leave the scene's variant as it is
    int patient = -1;  ///< -1 = leave the chosen patient as it is
    bool isSet() const { return !name.empty(); }
};

/// `tendwell play`: the game in a window.
struct PlayOptions {
    std::string assets;  ///< asset pack directory; "" = the built-in placeholders
    engine::Size size{768, 1024};
    std::string writable;  ///< "" = tendwell/ in the user's data directory
    std::string script;    ///< play this script into the window, then quit
    std::string shots;     ///< where the script's shots go
    bool verbose = false;  ///< the whole log on the terminal, not only warnings
    StartScene start;
};

/// `tendwell replay`: a script played headless, with a trace.
struct ReplayOptions {
    std::string script;
    std::string assets;
    std::string trace;  ///< "" = standard output
    std::string shots;
    std::string writable;  ///< "" = a fresh temporary directory
    uint64_t seed = 1;
    engine::Size size{768, 1024};
    StartScene start;
};

/// `tendwell check-assets`: an asset pack against the catalog.
struct CheckAssetsOptions {
    std::string pack;
    std::string catalog;  ///< "" = the built-in catalog
    bool json = false;    ///< the report as JSON, for a pipeline
};

/// `tendwell soak`: seeded random input into every scene, checked after
/// every event.
struct SoakOptions {
    int events = 200;  ///< per scene (one class, variant and patient)
    uint64_t seed = 1;
    std::string scene;  ///< "" = every scene class
    int minutes = 0;    ///< 0 = no time limit
    int jobs = 1;       ///< scenes run in that many processes at once
    std::string assets;
    std::string failures = "soak-failures";  ///< where failing scripts go
    /// Plays a saved failing script again, checked, instead of random input
    /// (needs --scene, and --level and --patient as it was found with).
    std::string script;
    int level = -1;
    int patient = 1;
    bool list = false;  ///< only print the scenes a soak would run, one a line
};

/// Reads the arguments after the command name.
class CommandLine {
public:
    enum class Result { Run, Help, Error };

    static Result parsePlay(const std::vector<std::string>& arguments, PlayOptions& options,
                            std::string& error);
    static Result parseReplay(const std::vector<std::string>& arguments, ReplayOptions& options,
                              std::string& error);
    static Result parseSoak(const std::vector<std::string>& arguments, SoakOptions& options,
                            std::string& error);
    static Result parseCheckAssets(const std::vector<std::string>& arguments,
                                   CheckAssetsOptions& options, std::string& error);

    /// "WxH" with whole numbers from 1 to 16384.
    static bool parseSize(const std::string& text, engine::Size& size);

    static const char* programHelp();
    static const char* playHelp();
    static const char* replayHelp();
    static const char* checkAssetsHelp();
    static const char* soakHelp();
};

}  // namespace tendwell::app
