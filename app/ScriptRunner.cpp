/*
 * Turns parsed script commands into touches, keys and frame steps on a ScriptTarget. run() calls
 * begin() and then play() for each command until the list ends, a command fails or the target
 * closes; a caller that wants to look at the game between commands makes the same calls itself.
 * Time passes only through frames(), whose false result travels up as the `open` flag, while
 * failed shots and expectations travel separately as a ScriptOutcome.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdint>

#include "app/ScriptTarget.h"
#include "engine/director/Director.h"
#include "engine/platform/FrameCapture.h"
#include "engine/scene/Scene.h"

namespace tendwell::app {
namespace {

using Kind = ScriptCommand::Kind;

// Rounds to the nearest frame: 0.25 s gives 15 frames, while 0.008 s (0.48 of a frame) gives none.
int framesIn(float seconds) {
    return static_cast<int>(std::lround(seconds * ScriptRunner::kFramesPerSecond));
}

std::string runningSceneName() {
    if (!engine::Director::hasInstance()) {
        return "(none)";
    }
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return "(none)";
    }
    const std::string name = scene->getSceneName();
    return name.empty() ? "(unnamed)" : name;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptTarget& target, std::string shotsDirectory)
    : _target(target), _shotsDirectory(std::move(shotsDirectory)) {
    // check() joins directory and shot name by plain concatenation, so the slash is added here. An
    // empty directory stays empty, which leaves the shot name a relative path instead of one at
    // the root.
    if (!_shotsDirectory.empty() && _shotsDirectory.back() != '/') {
        _shotsDirectory.push_back('/');
    }
}

// A count of zero steps nothing and returns true, so a wait too short for a frame does not read as
// a closed target.
bool ScriptRunner::frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!_target.advanceFrame()) {
            return false;
        }
    }
    return true;
}

bool ScriptRunner::drag(const ScriptCommand& command) {
    _target.touchDown(command.point);
    if (!frames(1)) {
        return false;
    }
    // The moves are spread over the drag's frames so that the whole drag
    // takes its seconds however the frames divide among the steps.
    const int total = framesIn(command.seconds);
    // Frames stepped so far. With 10 frames and 4 steps `due` becomes 2, 5, 7 and 10, so the steps
    // get 2, 3, 2 and 3 frames; rounding never adds up, and the last step lands exactly on
    // `total`.
    int done = 0;
    for (int step = 1; step <= command.steps; ++step) {
        const float fraction = static_cast<float>(step) / static_cast<float>(command.steps);
        _target.touchMove(command.point + (command.to - command.point) * fraction);
        const int due = static_cast<int>(int64_t{total} * step / command.steps);
        if (!frames(due - done)) {
            return false;
        }
        done = due;
    }
    _target.touchUp(command.to);
    return frames(1);
}

// Whatever is not ExpectScene is handled as a shot, so play() passes only those two kinds.
std::string ScriptRunner::check(const ScriptCommand& command) const {
    const std::string where = "line " + std::to_string(command.line) + ": ";
    if (command.kind == Kind::ExpectScene) {
        const std::string running = runningSceneName();
        if (running != command.name) {
            return where + "expected scene " + command.name + ", running " + running;
        }
        return "";
    }
    std::string error;
    if (!engine::FrameCapture::writePng(_shotsDirectory + command.name, error)) {
        return where + "shot " + command.name + " not saved: " + error;
    }
    return "";
}

void ScriptRunner::begin(bool& open) {
    // The application's first scene becomes current in the first frame; input
    // given before it would reach no listener.
    open = frames(1);
}

ScriptOutcome ScriptRunner::play(const ScriptCommand& command, bool& open) {
    // Set first because the kinds that step no frame do not assign it again.
    open = true;
    switch (command.kind) {
        case Kind::Wait:
            open = frames(framesIn(command.seconds));
            break;
        case Kind::Tap:
            _target.touchDown(command.point);
            open = frames(1);
            if (open) {
                _target.touchUp(command.point);
                open = frames(1);
            }
            break;
        case Kind::Down:
            _target.touchDown(command.point);
            break;
        case Kind::Move:
            _target.touchMove(command.point);
            break;
        case Kind::Up:
            _target.touchUp(command.point);
            break;
        case Kind::Drag:
            open = drag(command);
            break;
        case Kind::BackKey:
            _target.backKey();
            open = frames(1);
            break;
        case Kind::Background:
            _target.enterBackground();
            break;
        case Kind::Foreground:
            _target.enterForeground();
            break;
        case Kind::Shot:
        case Kind::ExpectScene: {
            const std::string failure = check(command);
            if (!failure.empty()) {
                return ScriptOutcome{1, failure};
            }
            break;
        }
    }
    return ScriptOutcome{};
}

ScriptOutcome ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    bool open = true;
    begin(open);
    for (size_t i = 0; open && i < commands.size(); ++i) {
        ScriptOutcome outcome = play(commands[i], open);
        if (outcome.exitCode != 0) {
            return outcome;
        }
    }
    // A target that closes early also ends here with exit code 0, and the commands after it are
    // not checked.
    return ScriptOutcome{};
}

}  // namespace tendwell::app
