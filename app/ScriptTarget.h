#pragma once

#include "engine/base/Types.h"

namespace tendwell::app {

/// Where a script's input goes: the headless engine or a real window.
/// Points are design units (origin bottom-left).
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    virtual void touchDown(engine::Vec2 point) = 0;
    virtual void touchMove(engine::Vec2 point) = 0;
    virtual void touchUp(engine::Vec2 point) = 0;
    /// The back key, pressed and released.
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// Runs one frame; false once the program has ended (the player closed
    /// the window, or said yes to leaving).
    virtual bool advanceFrame() = 0;
};

}  // namespace tendwell::app
