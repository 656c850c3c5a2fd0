/*
 * Turns scripted input into calls on the view and the lifecycle of a headless engine. Touches
 * arrive as design points and pass through one conversion to view pixels; without a view, touches
 * and keys are dropped.
 */
#include "app/HeadlessScriptTarget.h"

#include "engine/director/GLView.h"
#include "engine/platform/AppLifecycle.h"

namespace tendwell::app {

namespace {
// Down, move and up share this id, so together they form one finger's touch.
constexpr int kTouchId = 0;
}

HeadlessScriptTarget::HeadlessScriptTarget(engine::AppLifecycle& lifecycle)
    : _lifecycle(lifecycle) {}

engine::Vec2 HeadlessScriptTarget::toView(engine::Vec2 point) const {
    const engine::GLView* view = _lifecycle.getView();
    const engine::Size design = view->getDesignResolutionSize();
    // Flips y, then scales: in a 1024-high design at scale 0.5, (100, 1000) becomes (50, 12).
    // Callers check for a view first, as none is checked here.
    return engine::Vec2(point.x * view->getScaleX(), (design.height - point.y) * view->getScaleY());
}

void HeadlessScriptTarget::touchDown(engine::Vec2 point) {
    if (engine::GLView* view = _lifecycle.getView()) {
        const engine::Vec2 at = toView(point);
        view->handleTouchBegin(kTouchId, at.x, at.y);
    }
}

void HeadlessScriptTarget::touchMove(engine::Vec2 point) {
    if (engine::GLView* view = _lifecycle.getView()) {
        const engine::Vec2 at = toView(point);
        view->handleTouchMove(kTouchId, at.x, at.y);
    }
}

void HeadlessScriptTarget::touchUp(engine::Vec2 point) {
    if (engine::GLView* view = _lifecycle.getView()) {
        const engine::Vec2 at = toView(point);
        view->handleTouchEnd(kTouchId, at.x, at.y);
    }
}

void HeadlessScriptTarget::backKey() {
    if (engine::GLView* view = _lifecycle.getView()) {
        // Both halves are sent, since a listener may act only on the release, as the demo's does.
        view->handleKey(engine::KeyCode::Back, true);
        view->handleKey(engine::KeyCode::Back, false);
    }
}

void HeadlessScriptTarget::enterBackground() {
    _lifecycle.enterBackground();
}

void HeadlessScriptTarget::enterForeground() {
    _lifecycle.enterForeground();
}

bool HeadlessScriptTarget::advanceFrame() {
    // The frame runs before the quit check, so the frame that asks to quit is still completed.
    _lifecycle.frame(kFrameSeconds);
    return !_lifecycle.isQuitRequested();
}

}  // namespace tendwell::app
