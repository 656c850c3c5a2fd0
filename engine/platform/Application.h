#pragma once

#include <string>

namespace engine {

enum class LanguageType { ENGLISH };
enum class Platform { Linux, Android };

/// The game's application object. The platform creates the view, asks for
/// the surface attributes before that, then calls the launch handler once,
/// and the background and foreground handlers as the app loses or regains
/// the screen.
class Application {
public:
    /// The application object alive now, or null.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Hands the wanted surface attributes to the view (before it exists).
    virtual void initGLContextAttrs() {}
    /// Configures the view and runs the first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(float seconds);
    virtual LanguageType getCurrentLanguage() const { return LanguageType::ENGLISH; }
    virtual Platform getTargetPlatform() const { return Platform::Linux; }
    virtual std::string getVersion() const { return "1.0"; }
    virtual bool openURL(const std::string& url);
    virtual void applicationScreenSizeChanged(int width, int height);
};

}  // namespace engine
