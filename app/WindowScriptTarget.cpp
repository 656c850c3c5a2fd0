/*
 * Passes script commands on as injected window events and runs the window loop one frame at a
 * time. A command only queues its event, so frames have to be advanced before its effect can show.
 */
#include "app/WindowScriptTarget.h"

#include "engine/director/Director.h"
#include "engine/platform/sdl/SdlEventInjector.h"
#include "engine/platform/sdl/SdlWindowLoop.h"

namespace tendwell::app {

WindowScriptTarget::WindowScriptTarget(engine::SdlWindowLoop& loop) : _loop(loop) {}

engine::SdlEventInjector WindowScriptTarget::injector() const {
    // Built anew for each command: a kept injector would go on placing points by an old window or
    // frame size.
    return engine::SdlEventInjector(
        _loop.getWindow(), engine::Director::getInstance()->getWinSize(), _loop.getFramePixels());
}

void WindowScriptTarget::touchDown(engine::Vec2 point) {
    injector().mouseDown(point);
}

void WindowScriptTarget::touchMove(engine::Vec2 point) {
    injector().mouseMove(point);
}

void WindowScriptTarget::touchUp(engine::Vec2 point) {
    injector().mouseUp(point);
}

void WindowScriptTarget::backKey() {
    injector().backKey();
}

void WindowScriptTarget::enterBackground() {
    injector().minimise();
}

void WindowScriptTarget::enterForeground() {
    injector().restore();
}

bool WindowScriptTarget::advanceFrame() {
    return _loop.runOneFrame();
}

}  // namespace tendwell::app
