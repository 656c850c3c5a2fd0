#pragma once

#include <memory>
#include <string>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/NoteOverlay.h"
#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/WindowEventSink.h"

namespace engine {

class SdlWindow;
class DesktopHostBridge;

/// The desktop platform: an SDL window with real sound running an
/// application at 60 frames per second. The application gets a portrait
/// frame whatever the window's shape, shown letterboxed in the window and
/// drawn at the pixels it covers there (high density included);
/// mouse and fingers are touches; Escape, Backspace and AC Back are the back
/// key; minimising or losing the window sends the application to the
/// background, where the loop waits for events and shows nothing; F11
/// toggles full screen; F12 saves a screenshot into the writable directory;
/// closing the window ends the loop.
class SdlWindowLoop : private WindowEventSink {
public:
    struct Options {
        /// The window's first size in pixels.
        Size windowPixels{768, 1024};
        /// The frame the application draws, letterboxed in the window.
        Size framePixels{768, 1024};
        std::string title = "Tendwell";
    };

    /// Starts SDL's video and opens the window. Null, with the reason in
    /// `error`, on a machine without a display.
    static std::unique_ptr<SdlWindowLoop> open(const Options& options, std::string& error);
    /// Shuts the application down, then closes sound, the window and SDL.
    ~SdlWindowLoop() override;

    /// Installs real sound (when there is a device; silent otherwise) and the
    /// desktop host services, then launches the application in the window.
    bool launch(const ApplicationFactory& factory);

    /// Handles the waiting events, steps and shows one frame, and sleeps
    /// until the next one is due. False once the program should end.
    bool runOneFrame();
    /// Runs frames until the window is closed or the application quits.
    void run();

    /// Ends the loop after the current frame.
    void requestQuit() { _quit = true; }
    bool isQuitting() const;

    /// Writes "screenshot-<time>.png" into the writable directory, logs its
    /// path and shows it in a note; the path, or "" (logged) on failure.
    std::string saveScreenshot();

    /// Shows `text` over the frame for a couple of seconds.
    void showNote(const std::string& text);
    const NoteOverlay& getNotes() const { return _notes; }
    /// The desktop host services once launched (null before).
    DesktopHostBridge* getHost() { return _host; }

    SdlWindow& getWindow() { return *_window; }
    /// The frame the application draws (what the window letterboxes).
    Size getFramePixels() const { return _framePixels; }
    AppLifecycle* getLifecycle() { return _lifecycle.get(); }

private:
    SdlWindowLoop(std::unique_ptr<SdlWindow> window, const Size& framePixels);
    void updateGeometry();
    /// Frame pixels of a point in window pixels.
    Vec2 toFrame(float x, float y) const;
    /// Sizes the frame target to the window's pixels in the letterbox.
    void matchFrameToWindow();
    /// In the background: waits a while for events and handles them.
    void waitWhilePaused();
    static double now();

    // WindowEventSink
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void key(KeyCode code, bool pressed) override;
    void enterBackground() override;
    void enterForeground() override;
    void windowResized() override;
    void screenshotRequested() override;
    void fullScreenToggled() override;
    void quitRequested() override;

    std::unique_ptr<SdlWindow> _window;
    Size _framePixels;
    std::unique_ptr<AppLifecycle> _lifecycle;
    SdlInputTranslator _translator{*this};
    FramePacer _pacer;
    NoteOverlay _notes;
    DesktopHostBridge* _host = nullptr;  ///< owned by the host bridge registry
    bool _quit = false;
};

}  // namespace engine
