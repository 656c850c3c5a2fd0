#pragma once

#include "core/SceneBase.h"
#include "engine/platform/Application.h"

/// The application object: configures the view and starts the title scene at
/// launch, pauses and resumes at background and foreground, and carries the
/// requests to the host activity.
class GameApp : public engine::Application {
public:
    /// The host activity class whose static methods serve the requests.
    static constexpr const char* kHostActivityClass = "org/tendwell/app/HostActivity";

    /// The GameApp alive now, or null (another application object, or none).
    static GameApp* getInstance();

    GameApp() = default;
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    /// The scene the launch runs first instead of the title (the program's
    /// start switch for testers and artists); null restores the title.
    static void setFirstScene(SceneFactory factory);

    // Requests to the host; each returns at once, and one the host cannot
    // serve is lost without a trace.
    void ShowFullAd();
    void ExitPopUp();
    void ShowShareDailog();
    void SaveImageToAlbum();

private:
    static void callHost(const char* methodName);
    static void setDesignSizeFromFrame();
    static void setSearchPaths();
};

/// The native entry point's work: logs one line under "main" and makes a new
/// GameApp the process-wide one, destroying the one made before (if any).
void tendwellNativeInit();
