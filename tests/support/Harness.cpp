/*
 * Runs the engine for a test without a real clock: time advances only when step() hands the
 * Director one fixed frame, and the longer runs are loops over it. Touches and keys go straight to
 * the view's handlers, with touch points first turned from design units into view pixels. The
 * Director, log sinks, random source and audio backend are global, so the constructor sets them up
 * and the destructor puts them back; two harnesses alive at once would disturb each other.
 */
#include "support/Harness.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"

namespace tendwell::testing {

using engine::Director;
using engine::Vec2;

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : _options(options) {
    Director::reset();
    engine::setLogToStderr(options.echoLog);
    // The sink holds `this`, so it has to be removed before _log is destroyed.
    _logSink = engine::addLogSink([this](const std::string& line) { _log.push_back(line); });
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(options.seed));
    engine::AudioEngine::setBackend(nullptr);
    engine::AssetCatalog::instance().loadBuiltIn();
    engine::AssetCatalog::instance().clearUnknownNames();

    Director* director = Director::getInstance();
    engine::GLView* view = engine::GLView::createWithRect(
        "Tendwell", engine::Rect(0, 0, options.frameSize.width, options.frameSize.height));
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
}

Harness::~Harness() {
    // The sink goes only after the reset and the drain, so lines logged during teardown still land
    // in a living _log.
    Director::reset();
    engine::AutoreleasePool::instance().drain();
    engine::removeLogSink(_logSink);
    engine::setLogToStderr(true);
    engine::setRandomSource(nullptr);
    engine::AudioEngine::setBackend(nullptr);
}

void Harness::step() {
    Director::getInstance()->mainLoop(kFrame);
}

void Harness::steps(int count) {
    // Tests look at where the frames lead: only the last one is drawn.
    Director& director = *Director::getInstance();
    director.setDrawsScene(false);
    // Runs count - 1 undrawn frames: a count of 3 gives two undrawn and one drawn. Zero or less
    // runs none, yet drawing is still switched back on.
    for (int i = 0; i + 1 < count; ++i)
        step();
    director.setDrawsScene(true);
    if (count > 0)
        step();
}

void Harness::runFor(float seconds) {
    // Rounding keeps a float quotient just under a whole number from losing a frame. 0.4 s gives
    // 24 frames; 0.005 s is 0.3 of a frame and gives none.
    steps(static_cast<int>(std::lround(seconds / kFrame)));
}

void Harness::runScene(engine::Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    step();
}

engine::Scene* Harness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

engine::Node* Harness::firstLayerChild() const {
    engine::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty())
        return nullptr;
    // Only the front child counts: layer<T>() returns null when it is not a T, even if a later
    // child is.
    return scene->getChildren().front();
}

Vec2 Harness::designToView(Vec2 point) const {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    const engine::Size design = view->getDesignResolutionSize();
    // The y axis flips before scaling: with a design height of 1024 and scale 1, y 980 becomes 44.
    return Vec2(point.x * view->getScaleX(), (design.height - point.y) * view->getScaleY());
}

void Harness::touchDown(Vec2 point, int id) {
    const Vec2 v = designToView(point);
    Director::getInstance()->getOpenGLView()->handleTouchBegin(id, v.x, v.y);
}

void Harness::touchMove(Vec2 point, int id) {
    const Vec2 v = designToView(point);
    Director::getInstance()->getOpenGLView()->handleTouchMove(id, v.x, v.y);
}

void Harness::touchUp(Vec2 point, int id) {
    const Vec2 v = designToView(point);
    Director::getInstance()->getOpenGLView()->handleTouchEnd(id, v.x, v.y);
}

void Harness::tap(Vec2 point) {
    // No frame runs between down and up, nor after; the caller steps.
    touchDown(point);
    touchUp(point);
}

void Harness::drag(Vec2 from, Vec2 to, int moves) {
    touchDown(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Four moves give 0.25, 0.5, 0.75 and 1, so the last lands on `to`.
        const float f = static_cast<float>(i) / static_cast<float>(std::max(1, moves));
        touchMove(from + (to - from) * f);
        step();
    }
    touchUp(to);
}

void Harness::key(engine::KeyCode code) {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    view->handleKey(code, true);
    view->handleKey(code, false);
}

bool Harness::logged(const std::string& line) const {
    return loggedCount(line) > 0;
}

int Harness::loggedCount(const std::string& line) const {
    return static_cast<int>(std::count(_log.begin(), _log.end(), line));
}

engine::HeadlessAudio& Harness::audio() const {
    // The reference cast throws std::bad_cast if another kind of backend is set.
    return dynamic_cast<engine::HeadlessAudio&>(engine::AudioEngine::get());
}

std::vector<std::string> Harness::unknownAssets() const {
    return engine::AssetCatalog::instance().unknownNames();
}

}  // namespace tendwell::testing
