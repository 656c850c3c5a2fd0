#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Types.h"

union SDL_Event;

namespace engine {

class WindowEventSink;

/// Turns SDL events into what they mean to the game:
/// - the left mouse button and the mouse moving while it is held: touch 0;
///   touch-screen fingers: touches 1, 2, ... (SDL's mouse events made up
///   from fingers are ignored, or each finger would count twice);
/// - Escape, Backspace and the AC Back key: the back key, pressed then
///   released at once (key repeats are ignored); F12: a screenshot;
///   F11: full screen on or off;
/// - minimising, losing focus or the app going to the background: background;
///   restoring, regaining focus or coming back: foreground;
/// - closing the window or quitting: quit.
class SdlInputTranslator {
public:
    explicit SdlInputTranslator(WindowEventSink& sink);

    /// The window's size in window coordinates (mouse events) and in pixels
    /// (the frame); touches are reported in pixels.
    void setGeometry(const Size& windowSize, const Size& pixelSize);

    void handle(const SDL_Event& event);

private:
    void handleWindowEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    Vec2 windowToPixels(float x, float y) const;
    /// Small touch ids for SDL's large finger ids, reused once a finger lifts.
    int touchIdFor(int64_t fingerId, bool allocate);

    WindowEventSink& _sink;
    Size _windowSize{768, 1024};
    Size _pixelSize{768, 1024};
    bool _mouseDown = false;
    std::map<int64_t, int> _fingers;
};

}  // namespace engine
