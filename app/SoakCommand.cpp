/*
 * Runs soak cases in forked child processes, gathers how each one ended and turns failing ones
 * into short replay scripts. A child reports through its exit status and two files in a temporary
 * work directory: the record, which grows as events are played, and a result written at the end.
 * runSoak() keeps up to `jobs` children going and, once all have ended, shrinks the failures one
 * at a time with further children. Because an event is recorded before it is played, even a crash
 * leaves a stream to shrink.
 */
#include "app/SoakCommand.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/SoakCaseRun.h"
#include "app/SoakPlan.h"
#include "app/TemporaryDirectory.h"
#include "engine/platform/FileUtils.h"

namespace tendwell::app {
namespace {

constexpr int kFailed = 1;
// Also returned for a script that cannot be read or holds no events.
constexpr int kUsage = 2;
/// Runs a shrink may spend on one failing case.
constexpr int kShrinkRuns = 40;

/// How one run of a case in a child process ended.
struct ChildOutcome {
    // Kept apart from `failure` because crashes and failed checks are counted separately, and
    // shrink() accepts a shorter stream only if it ends in the same one of the two.
    bool crashed = false;
    std::string failure;  ///< the failed check, or how the child died
    // Taken from the result file after an ordinary end, and from the number of recorded events
    // after a crash.
    int events = 0;
    bool launched = true;

    bool failed() const { return crashed || !failure.empty(); }
};

/// Runs cases in child processes, so that a crash (or a sanitizer's report)
/// ends only that case; the files under `work` carry the events and results.
class ChildRuns {
public:
    ChildRuns(const engine::ApplicationFactory& makeApplication, std::string work)
        : _makeApplication(makeApplication), _work(std::move(work)) {}

    // The slot number is appended directly, so `_work` has to end in a separator for the file to
    // lie inside the directory.
    std::string recordPath(size_t slot) const { return _work + std::to_string(slot) + ".events"; }

    /// Forks a child for `soakCase` into `slot`; its standard error is kept
    /// unless `quiet`. False when no process could be made.
    bool start(size_t slot, const SoakCase& soakCase, const SoakCaseSettings& settings,
               bool quiet) {
        // Output still buffered at the fork would be copied into the child and could be written
        // twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            return false;
        }
        if (pid == 0) {
            if (quiet) {
                const int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0) {
                    ::dup2(null, STDERR_FILENO);
                }
            }
            // If this fails the case still runs, since writeEvent() accepts a null record; a crash
            // then leaves no events to shrink.
            std::FILE* record = std::fopen(recordPath(slot).c_str(), "w");
            // A case that crashes never removes its scratch directory; inside
            // the work directory it goes when the soak ends.
            SoakCaseSettings ownSettings = settings;
            ownSettings.scratchParent = _work;
            const SoakCaseResult result =
                SoakCaseRun::run(soakCase, ownSettings, _makeApplication, record);
            if (record != nullptr) {
                std::fclose(record);
            }
            // Written only once the case is over, so a missing file tells readOutcome() that the
            // child died on the way.
            std::FILE* out = std::fopen(resultPath(slot).c_str(), "w");
            if (out != nullptr) {
                std::fprintf(out, "%d %d\n%s\n", result.events, result.launched ? 1 : 0,
                             result.failure.c_str());
                std::fclose(out);
            }
            // No destructors, no exit handlers: they belong to the parent.
            ::_exit(out != nullptr ? 0 : 1);
        }
        _running[pid] = slot;
        return true;
    }

    size_t runningCount() const { return _running.size(); }

    /// Waits for any child; its slot and outcome.
    bool waitOne(size_t& slot, ChildOutcome& outcome) {
        int status = 0;
        // Takes whichever child ends first; the map then turns its process id back into a slot. On
        // an error the id is -1, and `slot` and `outcome` are left as they were.
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto found = _running.find(pid);
        if (pid < 0 || found == _running.end()) {
            return false;
        }
        slot = found->second;
        _running.erase(found);
        outcome = readOutcome(slot, status);
        return true;
    }

    /// Runs one case to its end and returns how it went.
    ChildOutcome runNow(const SoakCase& soakCase, const SoakCaseSettings& settings, bool quiet) {
        // The largest size_t, a number no case index reaches, so shrinking runs do not overwrite
        // the record of a case still to be reported.
        constexpr size_t kShrinkSlot = static_cast<size_t>(-1);
        ChildOutcome outcome;
        size_t slot = 0;
        // waitOne() takes any child, so no other may be running here. runSoak() keeps to this by
        // shrinking only after its job loop has drained.
        if (!start(kShrinkSlot, soakCase, settings, quiet) || !waitOne(slot, outcome)) {
            outcome.crashed = true;
            outcome.failure = "no child process could be run";
        }
        return outcome;
    }

private:
    std::string resultPath(size_t slot) const { return _work + std::to_string(slot) + ".result"; }

    ChildOutcome readOutcome(size_t slot, int status) const {
        ChildOutcome outcome;
        std::string text;
        const bool written = engine::FileUtils::readTextFile(resultPath(slot), text);
        // Shrinking uses one slot again and again; a result left from an earlier run would pass
        // for that of a child that died before writing its own.
        std::remove(resultPath(slot).c_str());
        if (WIFSIGNALED(status)) {
            outcome.crashed = true;
            outcome.failure = "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !written) {
            // A sanitizer ends the process with a status of its own after its report.
            outcome.crashed = true;
            outcome.failure = "died with exit status " + std::to_string(WEXITSTATUS(status)) +
                              " (a sanitizer report is above)";
        }
        std::string recorded;
        // The record gives the count for a crashed child; after an ordinary end the number in the
        // result file replaces it below.
        if (engine::FileUtils::readTextFile(recordPath(slot), recorded)) {
            outcome.events = static_cast<int>(SoakCaseRun::readRecord(recorded).size());
        }
        if (written && !outcome.crashed) {
            std::istringstream in(text);
            int launched = 1;
            in >> outcome.events >> launched;
            outcome.launched = launched != 0;
            // The file holds, for example, "57 1" and then the message on the next line. This
            // skips the newline after the 1; without it getline would read an empty string and a
            // failed check would pass for success.
            in.ignore(1);
            std::getline(in, outcome.failure);
        }
        return outcome;
    }

    // A reference, so the factory must outlive this object.
    const engine::ApplicationFactory& _makeApplication;
    std::string _work;
    // Children started but not yet waited for; the job limit is measured against its size.
    std::map<pid_t, size_t> _running;
};

/// Drops parts of `events` while the case still fails the same way: first
/// halves, then quarters, and so on, within kShrinkRuns runs.
std::vector<SoakEvent> shrink(ChildRuns& runs, const SoakCase& soakCase,
                              const SoakCaseSettings& settings, std::vector<SoakEvent> events,
                              ChildOutcome& outcome) {
    SoakCaseSettings trial = settings;
    // With a time budget a slow trial could stop before its failing event and seem to pass.
    trial.budgetSeconds = 0;
    int left = kShrinkRuns;
    // After a drop the scan starts over on the shorter stream; after a pass without one the chunk
    // is halved. With 8 events the chunk is 4: if events 0 to 3 alone still fail, 4 events remain
    // and the chunk is capped at 2. The loop ends when the chunk reaches 0, which a single event
    // gives at once.
    for (size_t chunk = events.size() / 2; chunk >= 1 && left > 0;) {
        bool dropped = false;
        for (size_t start = 0; start < events.size() && left > 0; start += chunk) {
            // Everything except the events from `start` up to `start + chunk`; the last chunk may
            // be shorter.
            std::vector<SoakEvent> candidate(events.begin(),
                                             events.begin() + static_cast<long>(start));
            candidate.insert(
                candidate.end(),
                events.begin() + static_cast<long>(std::min(start + chunk, events.size())),
                events.end());
            // SoakCaseRun::run() takes an empty `fixed` as a request for random events, so an
            // empty candidate must not be tried.
            if (candidate.empty()) {
                continue;
            }
            trial.fixed = candidate;
            --left;
            const ChildOutcome tried = runs.runNow(soakCase, trial, true);
            if (tried.failed() && tried.crashed == outcome.crashed) {
                // What came after the failing event played no part.
                if (!tried.crashed && tried.events > 0 &&
                    static_cast<size_t>(tried.events) < candidate.size()) {
                    candidate.resize(static_cast<size_t>(tried.events));
                }
                events = std::move(candidate);
                // Only crash or failed check has to match, not the message, so the outcome is
                // replaced too and the saved script names the failure that its own events gave.
                outcome = tried;
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            chunk /= 2;
        }
        chunk = std::min(chunk, events.size() / 2);
    }
    return events;
}

std::string replayArguments(const SoakCase& soakCase, uint64_t seed) {
    std::string arguments = "--scene " + soakCase.scene;
    // A negative level means the case has none, so the option is left out, as is the level part of
    // the file name in writeFailure().
    if (soakCase.level >= 0) {
        arguments += " --level " + std::to_string(soakCase.level);
    }
    return arguments + " --patient " + std::to_string(soakCase.patient) + " --seed " +
           std::to_string(seed);
}

/// Writes the failing events as a replay script; its path, or "".
std::string writeFailure(const std::string& directory, const SoakCase& soakCase, uint64_t seed,
                         const std::vector<SoakEvent>& events, const ChildOutcome& outcome) {
    // An error here is not reported on its own; the write below then fails and the path comes back
    // empty.
    std::error_code status;
    std::filesystem::create_directories(directory, status);
    // Level 3, patient 1 and seed 7 give a name ending in "-level3-patient1-seed7.replay". The
    // same case and seed lead to the same path each time.
    std::string name = soakCase.scene;
    if (soakCase.level >= 0) {
        name += "-level" + std::to_string(soakCase.level);
    }
    name += "-patient" + std::to_string(soakCase.patient) + "-seed" + std::to_string(seed);
    const std::string path = (std::filesystem::path(directory) / (name + ".replay")).string();
    std::ostringstream text;
    // The header lines start with '#' and come before the first event mark, so both the script
    // parser and readRecord() pass over them.
    text << "# soak: " << soakCase.describe() << ": " << outcome.failure << "\n"
         << "# watch it: tendwell replay " << replayArguments(soakCase, seed) << " " << path << "\n"
         << "# check it: tendwell soak " << replayArguments(soakCase, seed) << " --script " << path
         << "\n";
    for (const SoakEvent& event : events) {
        text << "# event\n";
        for (const std::string& line : event) {
            text << line << "\n";
        }
    }
    const std::string bytes = text.str();
    return engine::FileUtils::writeFileAtomically(path, bytes.data(), bytes.size()) ? path : "";
}

bool readScript(const std::string& path, std::vector<SoakEvent>& events) {
    std::string text;
    if (!engine::FileUtils::readTextFile(path, text)) {
        std::fprintf(stderr, "tendwell soak: cannot read the script %s\n", path.c_str());
        return false;
    }
    events = SoakCaseRun::readRecord(text);
    // Refused because an empty list would make the case play random events in place of the script.
    if (events.empty()) {
        std::fprintf(stderr, "tendwell soak: %s holds no \"# event\" line\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runSoak(const SoakOptions& options, const engine::ApplicationFactory& makeApplication) {
    SoakCaseSettings settings;
    settings.seed = options.seed;
    settings.events = options.events;
    settings.assets = options.assets;
    std::vector<SoakCase> cases = SoakPlan::cases(options.scene);
    // Past this point there is at least one case, which the division for the time budget relies
    // on.
    if (cases.empty()) {
        std::string known;
        for (const std::string& name : SoakPlan::sceneNames()) {
            known += " " + name;
        }
        std::fprintf(stderr, "tendwell soak: no scene \"%s\"; known scenes:%s\n",
                     options.scene.c_str(), known.c_str());
        return kUsage;
    }
    if (options.list) {
        for (const SoakCase& soakCase : cases) {
            std::printf("%s\n", soakCase.describe().c_str());
        }
        return 0;
    }
    if (!options.script.empty()) {
        if (!readScript(options.script, settings.fixed)) {
            return kUsage;
        }
        // A script is played on one case only, the one named by the scene, level and patient
        // options.
        cases = {SoakCase{options.scene, options.level, options.patient}};
    }
    if (options.minutes > 0) {
        // The time is shared out among the cases as the jobs run them.
        settings.budgetSeconds =
            options.minutes * 60.0 * options.jobs / static_cast<double>(cases.size());
    }

    // Lives until the function returns, because the records in it are read again after the
    // children have ended.
    TemporaryDirectory work("tendwell-soak-");
    if (!work.isValid()) {
        std::fprintf(stderr, "tendwell soak: cannot create a temporary directory\n");
        return kFailed;
    }
    ChildRuns runs(makeApplication, work.getPath());
    std::vector<ChildOutcome> outcomes(cases.size());
    size_t next = 0;
    // Fills the free jobs, waits for one child and fills up again. The slot is the index of the
    // case, so outcomes land in plan order whichever child ends first.
    while (next < cases.size() || runs.runningCount() > 0) {
        while (next < cases.size() && runs.runningCount() < static_cast<size_t>(options.jobs)) {
            if (!runs.start(next, cases[next], settings, false)) {
                // Counted as a crash of this case alone; the remaining cases are still tried.
                outcomes[next].crashed = true;
                outcomes[next].failure = "no child process could be made";
            }
            ++next;
        }
        size_t slot = 0;
        ChildOutcome outcome;
        // If no child could be started there is nothing to wait for.
        if (runs.runningCount() > 0 && runs.waitOne(slot, outcome)) {
            outcomes[slot] = outcome;
        }
    }

    long long events = 0;
    int crashes = 0;
    int failures = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        ChildOutcome& outcome = outcomes[i];
        events += outcome.events;
        if (!outcome.failed()) {
            continue;
        }
        outcome.crashed ? ++crashes : ++failures;
        std::fprintf(stderr, "tendwell soak: %s: %s after %d events\n", cases[i].describe().c_str(),
                     outcome.failure.c_str(), outcome.events);
        std::string recorded;
        engine::FileUtils::readTextFile(runs.recordPath(i), recorded);
        std::vector<SoakEvent> stream = SoakCaseRun::readRecord(recorded);
        // Such a case is already counted and reported, but it has no stream to shrink.
        if (!outcome.launched || stream.empty()) {
            continue;
        }
        // A copy, so the count and the message above keep describing the first run.
        ChildOutcome shrunk = outcome;
        stream = shrink(runs, cases[i], settings, std::move(stream), shrunk);
        const std::string path =
            writeFailure(options.failures, cases[i], options.seed, stream, shrunk);
        if (!path.empty()) {
            std::fprintf(stderr, "tendwell soak: %zu events that fail so saved as %s\n",
                         stream.size(), path.c_str());
        }
    }
    std::printf("soak: %lld events over %zu scenes, %d crashes, %d failures\n", events,
                cases.size(), crashes, failures);
    return crashes + failures == 0 ? 0 : kFailed;
}

}  // namespace tendwell::app
