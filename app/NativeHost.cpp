/*
 * Runs one game session on behalf of a host that owns the screen and the thread. begin() comes
 * first: it drops the old session and records the calling thread. Files, asset folders and the
 * seed can then be set, and the first surfaceChanged() with a positive size creates and launches
 * the lifecycle. From then on frames, touches, keys, pause and resume act on that lifecycle;
 * before the launch they do nothing. These methods do not check the thread themselves;
 * isOnGameThread() is there for the entry points to ask first.
 */
#include "app/NativeHost.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/FileSetup.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AssetSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace tendwell::app {

NativeHost& NativeHost::instance() {
    static NativeHost host;
    return host;
}

void NativeHost::begin() {
    // The old session is torn down while its asset sources are still registered. Since they are
    // cleared next, asset folders have to be added again after each begin().
    end();
    engine::AssetSources::clear();
    _gameThread = std::this_thread::get_id();
}

void NativeHost::end() {
    _lifecycle.reset();
}

bool NativeHost::isOnGameThread(const char* entry) const {
    // Before the first begin() the stored id is the default one, which matches no running thread,
    // so the call is refused then too.
    if (std::this_thread::get_id() == _gameThread) {
        return true;
    }
    engine::log("%s refused: not on the render thread", entry);
    return false;
}

bool NativeHost::setWritableDirectory(const std::string& path) {
    std::string error;
    if (path.empty()) {
        engine::log("no writable directory given");
        return false;
    }
    if (!prepareFiles(path, "", error)) {
        engine::log("%s", error.c_str());
        return false;
    }
    return true;
}

bool NativeHost::addAssetFolder(const std::string& path) {
    std::error_code status;
    // With the error code argument a missing path gives false here instead of an exception.
    if (!std::filesystem::is_directory(path, status)) {
        engine::log("the asset folder %s is not a directory", path.c_str());
        return false;
    }
    engine::AssetSources::add(std::make_unique<engine::FolderAssetSource>(path));
    return true;
}

void NativeHost::setRandomSeed(uint64_t seed) {
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(seed));
}

bool NativeHost::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log("surface of %d x %d pixels ignored", width, height);
        return false;
    }
    const engine::Size frame(static_cast<float>(width), static_cast<float>(height));
    if (isLaunched()) {
        _lifecycle->resizeFrame(frame);
        return true;
    }
    engine::Application* application = engine::Application::getInstance();
    if (application == nullptr) {
        engine::log("surface ready before the native init: nothing to launch");
        return false;
    }
    _lifecycle.emplace(*application);
    // A lifecycle that failed to launch is dropped at once, so the next surface call starts over
    // with a fresh one.
    if (!_lifecycle->launch(frame)) {
        _lifecycle.reset();
        return false;
    }
    return true;
}

bool NativeHost::isLaunched() const {
    return _lifecycle && _lifecycle->isLaunched();
}

bool NativeHost::stepFrame(float seconds, const HostPixels& pixels) {
    if (!isLaunched() || !pixels.isUsable()) {
        return false;
    }
    // A clock that went backwards (or a broken one) must not wind game time back.
    if (!std::isfinite(seconds) || seconds < 0) {
        // The frame still runs, only with no time passed.
        seconds = 0;
    }
    // Paused, the frame loop stands still whatever the application does.
    if (!_lifecycle->isInBackground()) {
        _lifecycle->frame(seconds);
    }
    // Reached while paused too: no new frame has run then, but the host's buffer is still filled
    // and the answer is true.
    const engine::Texture2D* frame =
        engine::Director::getInstance()->getRenderer()->getFrameTarget();
    if (frame == nullptr) {
        return false;
    }
    copyFrameInto(*frame, pixels);
    return true;
}

void NativeHost::touch(TouchPhase phase, int pointerId, float x, float y) {
    engine::GLView* view = isLaunched() ? _lifecycle->getView() : nullptr;
    if (view == nullptr) {
        return;
    }
    switch (phase) {
        case TouchPhase::Down:
            view->handleTouchBegin(pointerId, x, y);
            break;
        case TouchPhase::Move:
            view->handleTouchMove(pointerId, x, y);
            break;
        case TouchPhase::Up:
            view->handleTouchEnd(pointerId, x, y);
            break;
        case TouchPhase::Cancel:
            view->handleTouchCancel(pointerId, x, y);
            break;
    }
}

void NativeHost::backKey() {
    engine::GLView* view = isLaunched() ? _lifecycle->getView() : nullptr;
    if (view != nullptr) {
        // Both halves go out in one call, so the key is not left held between frames.
        view->handleKey(engine::KeyCode::Back, true);
        view->handleKey(engine::KeyCode::Back, false);
    }
}

void NativeHost::pause() {
    if (isLaunched()) {
        _lifecycle->enterBackground();
    }
}

void NativeHost::resume() {
    if (isLaunched()) {
        _lifecycle->enterForeground();
    }
}

void NativeHost::lowMemory() {
    engine::TextureCache::instance().removeUnusedTextures();
}

}  // namespace tendwell::app
