#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/SoakPlan.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

/// One event of a soak: the script lines it played.
using SoakEvent = std::vector<std::string>;

/// How one case of a soak is driven.
struct SoakCaseSettings {
    uint64_t seed = 1;         ///< the game's random source; the input's is drawn from it
    int events = 200;          ///< events to play when `fixed` is empty
    double budgetSeconds = 0;  ///< stop early after this much wall time (0 = no limit)
    std::string assets;        ///< asset pack, "" = the placeholders
    /// Where the case makes its scratch directory, "" = the system's
    /// temporary directory.
    std::string scratchParent;
    /// Plays exactly these events instead of random ones (a shrinking run).
    std::vector<SoakEvent> fixed;
};

/// How a case ended.
struct SoakCaseResult {
    int events = 0;       ///< events played, the failing one included
    std::string failure;  ///< "" = everything held
    bool launched = true;
};

/// Plays one case in this process, headless as a replay: launches the game
/// on the case's scene and, after every event, checks what must hold
/// (SoakWatch). Each event goes into `record` as it is played (as script
/// lines after a "# event" line), so that what led to a crash is on disk.
class SoakCaseRun {
public:
    static SoakCaseResult run(const SoakCase& soakCase, const SoakCaseSettings& settings,
                              const engine::ApplicationFactory& makeApplication, std::FILE* record);

    /// The seed of a case's input stream: the soak's seed and the case.
    static uint64_t inputSeed(uint64_t seed, const SoakCase& soakCase);

    /// Reads back a record; every "# event" line starts an event.
    static std::vector<SoakEvent> readRecord(const std::string& text);
};

}  // namespace tendwell::app
