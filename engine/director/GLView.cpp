/*
 * Holds the window's frame size and the design size, and translates platform input between them.
 * Touches arrive in frame pixels, pass through viewToDesign and go to the director's event
 * dispatcher; keys go there unchanged. The two scale factors are derived from both sizes, so each
 * setter recomputes them.
 */
#include "engine/director/GLView.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
GLContextAttrs g_contextAttrs;
}

GLView* GLView::create(const std::string& name) {
    return createWithRect(name, Rect(0, 0, 768, 1024));
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect) {
    auto* view = new GLView();
    view->_name = name;
    view->_frameSize = rect.size;
    view->_designSize = rect.size;
    // The caller gets no reference of its own: unless something such as Director::setOpenGLView
    // retains the view, the next pool drain deletes it.
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

// The policy has no effect: both axes scale independently, so a frame of another shape stretches
// the design.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    _designSize = Size(width, height);
    updateScale();
    Director* director = Director::getInstance();
    // Only the installed view decides the size of the frame target.
    if (director->getOpenGLView() == this) {
        director->resizeFrameTarget();
    }
}

void GLView::updateScale() {
    // Frame pixels per design unit: 1536 over 768 gives 2. An empty design size gives 1 instead of
    // a division by zero.
    _scaleX = _designSize.width > 0 ? _frameSize.width / _designSize.width : 1;
    _scaleY = _designSize.height > 0 ? _frameSize.height / _designSize.height : 1;
}

Vec2 GLView::viewToDesign(const Vec2& pixels) const {
    // Pixels count from the top, design units from the bottom. With both scales 2 and a design
    // height of 1024, (200, 100) becomes (100, 974).
    return Vec2(pixels.x / _scaleX, _designSize.height - pixels.y / _scaleY);
}

void GLView::handleTouchBegin(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Began,
                                                                 id, viewToDesign(Vec2(x, y)));
}

void GLView::handleTouchMove(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Moved,
                                                                 id, viewToDesign(Vec2(x, y)));
}

void GLView::handleTouchEnd(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Ended,
                                                                 id, viewToDesign(Vec2(x, y)));
}

void GLView::handleTouchCancel(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        EventDispatcher::TouchPhase::Cancelled, id, viewToDesign(Vec2(x, y)));
}

void GLView::handleKey(KeyCode code, bool pressed) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
}

}  // namespace engine
