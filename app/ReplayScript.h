#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace tendwell::app {

/// One line of an input script. Points are design units.
struct ScriptCommand {
    enum class Kind {
        Wait,         ///< `wait SECONDS`
        Tap,          ///< `tap X Y`: down, one frame, up, one frame
        Down,         ///< `down X Y`
        Move,         ///< `move X Y`
        Up,           ///< `up X Y`
        Drag,         ///< `drag X1 Y1 X2 Y2 STEPS SECONDS`
        BackKey,      ///< `key back`, then one frame
        Background,   ///< `background`
        Foreground,   ///< `foreground`
        Shot,         ///< `shot NAME`: a picture of the current frame
        ExpectScene,  ///< `expect scene NAME`
    };

    int line = 0;
    Kind kind = Kind::Wait;
    engine::Vec2 point;  ///< Tap, Down, Move, Up; Drag: where it starts
    engine::Vec2 to;     ///< Drag: where it ends
    int steps = 0;       ///< Drag: moves between start and end
    float seconds = 0;   ///< Wait; Drag: time the moves take
    std::string name;    ///< Shot: file name; ExpectScene: scene name
};

/// A script of input for a run of the game: plain text, one command a line;
/// blank lines and everything from a '#' that starts a word are ignored.
class ReplayScript {
public:
    /// Reads the whole text before anything runs. False, with "line N: what
    /// is wrong" in `error`, at the first malformed line.
    bool parse(const std::string& text, std::string& error);

    const std::vector<ScriptCommand>& getCommands() const { return _commands; }
    /// True when some command saves a picture.
    bool hasShots() const;

private:
    std::vector<ScriptCommand> _commands;
};

}  // namespace tendwell::app
