/*
 * Takes one application from launch through frames and background changes to shutdown. The
 * _application pointer is the launched state: launch sets it from the existing object or the
 * factory, shutdown nulls it, and the frame and background calls do nothing without it.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace engine {

AppLifecycle::AppLifecycle(ApplicationFactory factory) : _factory(std::move(factory)) {}

AppLifecycle::AppLifecycle(Application& existing) : _existing(&existing) {}

AppLifecycle::~AppLifecycle() {
    shutdown();
}

bool AppLifecycle::launch(const Size& framePixels, const std::string& viewName) {
    // Launching twice is harmless: the running application stays and the new size and name are
    // ignored.
    if (_application) {
        return true;
    }
    if (_existing) {
        _application = _existing;
    } else {
        _owned = _factory ? _factory() : nullptr;
        _application = _owned.get();
    }
    if (!_application) {
        log("no application to run");
        return false;
    }
    // The attributes are asked for before the surface exists, as a phone does.
    _application->initGLContextAttrs();
    Director* director = Director::getInstance();
    director->setOpenGLView(
        GLView::createWithRect(viewName, Rect(0, 0, framePixels.width, framePixels.height)));
    if (!_application->applicationDidFinishLaunching()) {
        log("the application did not launch");
        // Undoes the partial launch, so isLaunched is false again and launch can be retried.
        shutdown();
        return false;
    }
    // Reset here because shutdown leaves the flag as it was, and a relaunch must start in the
    // foreground.
    _inBackground = false;
    return true;
}

void AppLifecycle::frame(float seconds) {
    if (_application) {
        Director::getInstance()->mainLoop(seconds);
    }
}

void AppLifecycle::enterBackground() {
    if (!_application || _inBackground) {
        return;
    }
    _inBackground = true;
    _application->applicationDidEnterBackground();
}

void AppLifecycle::enterForeground() {
    if (!_application || !_inBackground) {
        return;
    }
    _inBackground = false;
    _application->applicationWillEnterForeground();
}

void AppLifecycle::resizeFrame(const Size& framePixels) {
    if (GLView* view = getView()) {
        view->setFrameSize(framePixels.width, framePixels.height);
    }
}

GLView* AppLifecycle::getView() const {
    // Null when there is no director, so resizeFrame then does nothing and isQuitRequested answers
    // false.
    return Director::hasInstance() ? Director::getInstance()->getOpenGLView() : nullptr;
}

bool AppLifecycle::isQuitRequested() const {
    const GLView* view = getView();
    return view != nullptr && view->windowShouldClose();
}

void AppLifecycle::shutdown() {
    if (!_application) {
        return;
    }
    Director::reset();
    // The application goes after the scenes: their destructors may still reach it.
    _application = nullptr;
    // Destroys only a factory-made application; for an existing one _owned is empty and the object
    // stays with its owner.
    _owned.reset();
    // Drained last, so objects autoreleased during the teardown above are released too.
    AutoreleasePool::instance().drain();
}

}  // namespace engine
