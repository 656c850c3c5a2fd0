#pragma once

#include <string>
#include <vector>

#include "app/ReplayScript.h"

namespace tendwell::app {

class ScriptTarget;

/// How a script run ended: exit code 0, or 1 with the message of the line
/// that failed.
struct ScriptOutcome {
    int exitCode = 0;
    std::string message;
};

/// Plays the commands of a script into a target, frame by frame, after one
/// first frame that puts the application's first scene on screen: a wait of
/// s seconds runs round(60 s) frames; taps and keys are followed by one
/// frame; a drag goes down, steps through its moves over its seconds, and
/// comes up with one frame.
class ScriptRunner {
public:
    static constexpr int kFramesPerSecond = 60;

    /// Shots are written into `shotsDirectory` (needed only when the script
    /// takes shots).
    ScriptRunner(ScriptTarget& target, std::string shotsDirectory);

    /// Runs until the end of the commands, the first failed expectation or
    /// shot, or the target closing (which counts as success).
    ScriptOutcome run(const std::vector<ScriptCommand>& commands);

    /// The same one command at a time (a soak checks the game between
    /// them): `begin` runs the first frame, `play` one command; both set
    /// `open` false once the target has closed.
    void begin(bool& open);
    ScriptOutcome play(const ScriptCommand& command, bool& open);

private:
    /// False when the target has closed.
    bool frames(int count);
    bool drag(const ScriptCommand& command);
    /// The failure message of a shot or expectation; "" when it holds.
    std::string check(const ScriptCommand& command) const;

    ScriptTarget& _target;
    std::string _shotsDirectory;
};

}  // namespace tendwell::app
