/*
 * Tracks the most recently constructed application and supplies the default behaviour that
 * subclasses may override.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // A newer object may have taken the pointer over, and destroying the older one must not clear
    // it.
    if (g_application == this)
        g_application = nullptr;
}

void Application::setAnimationInterval(float seconds) {
    Director::getInstance()->setAnimationInterval(seconds);
}

// Only logs the address; false tells the caller nothing was opened.
bool Application::openURL(const std::string& url) {
    log("open url: %s", url.c_str());
    return false;
}

void Application::applicationScreenSizeChanged(int, int) {}

}  // namespace engine
