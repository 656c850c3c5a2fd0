#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Application.h"

namespace engine {

class GLView;

/// Makes the application object the program runs (the game's, or a demo).
using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

/// Drives an application through its life the same way in a window and
/// headless: create it, ask for its surface attributes, give the director a
/// view of the frame size, launch, then frames, and the background and
/// foreground handlers as the platform loses and regains the screen.
class AppLifecycle {
public:
    explicit AppLifecycle(ApplicationFactory factory);
    /// Drives an application object that someone else owns (the phone's
    /// native entry point keeps its own); it must outlive the launch.
    explicit AppLifecycle(Application& existing);
    /// Shuts down when still running.
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    /// Creates the application and launches it on a view named `viewName`
    /// whose frame is `framePixels` (the design area starts equal to it until
    /// the application sets its own). False when the factory gives nothing or
    /// the application refuses to launch.
    bool launch(const Size& framePixels, const std::string& viewName = "Tendwell");
    bool isLaunched() const { return _application != nullptr; }

    /// One frame of `seconds` (nothing while the frame loop is stopped).
    void frame(float seconds);

    /// The platform lost the screen; the application hears it once per change.
    void enterBackground();
    /// The platform got the screen back; heard once per change.
    void enterForeground();
    bool isInBackground() const { return _inBackground; }

    /// The surface changed size: the design area stays, the stretch follows.
    void resizeFrame(const Size& framePixels);

    /// True once the view was asked to close (the exit dialog's yes).
    bool isQuitRequested() const;

    /// Releases the running scene and every engine service, then the
    /// application object.
    void shutdown();

    Application* getApplication() const { return _application; }
    GLView* getView() const;

private:
    ApplicationFactory _factory;
    Application* _existing = nullptr;
    std::unique_ptr<Application> _owned;
    Application* _application = nullptr;
    bool _inBackground = false;
};

}  // namespace engine
