#pragma once

#include "engine/input/EventListener.h"

namespace engine {

/// What the events of a window mean to the program, after translation.
/// Touch positions are view pixels with the origin at the top-left.
class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;

    virtual void touchBegan(int id, float x, float y) = 0;
    virtual void touchMoved(int id, float x, float y) = 0;
    virtual void touchEnded(int id, float x, float y) = 0;
    virtual void key(KeyCode code, bool pressed) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// The window changed size; the sink asks the window for its new size.
    virtual void windowResized() = 0;
    virtual void screenshotRequested() = 0;
    virtual void fullScreenToggled() = 0;
    virtual void quitRequested() = 0;
};

}  // namespace engine
