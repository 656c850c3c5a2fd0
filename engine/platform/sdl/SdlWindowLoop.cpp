/*
 * Runs an application in an SDL window, from starting SDL to closing it. The calls go in the order
 * open(), launch(), run(). Each frame drains SDL's queue through the translator, which calls back
 * into this object as its WindowEventSink; those calls forward touches and keys to the
 * application's view, move the lifecycle between background and foreground, or set the quit flag.
 * The lifecycle is then stepped, and the director's frame target goes to the window.
 */
#include "engine/platform/sdl/SdlWindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudio.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/DesktopHostBridge.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FrameCapture.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/sdl/SdlDialogs.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kPausedWaitMilliseconds = 100;
// Drawing is done in software: beyond this a frame costs more than it shows.
constexpr float kLargestFrameScale = 3;

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value != nullptr && value[0] != '\0';
}

std::string screenshotName() {
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() %
        1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    // The milliseconds are padded to three digits, so 7 ms ends in "-007.png"; they keep pictures
    // taken within the same second from sharing a name.
    std::snprintf(name, sizeof name, "screenshot-%s-%03d.png", stamp, static_cast<int>(millis));
    return name;
}

}  // namespace

std::unique_ptr<SdlWindowLoop> SdlWindowLoop::open(const Options& options, std::string& error) {
    // A chosen video driver (e.g. an off-screen one) needs no display server.
    if (!hasEnvironment("SDL_VIDEODRIVER") && !hasEnvironment("DISPLAY") &&
        !hasEnvironment("WAYLAND_DISPLAY")) {
        error = "there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        // From here on each way out that fails calls SDL_Quit, because no loop object exists yet
        // whose destructor would do it.
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options.title, options.windowPixels, error);
    if (!window) {
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlWindowLoop>(
        new SdlWindowLoop(std::move(window), options.framePixels));
}

SdlWindowLoop::SdlWindowLoop(std::unique_ptr<SdlWindow> window, const Size& framePixels)
    : _window(std::move(window)), _framePixels(framePixels) {
    // Replaces the translator's default sizes with the real ones before any event is handled.
    updateGeometry();
}

SdlWindowLoop::~SdlWindowLoop() {
    if (_lifecycle) {
        // The application goes first, while its host services, sound and window are still there.
        // The lifecycle object itself is destroyed after this body, and so after SDL_Quit, which
        // means that whatever needs SDL has to be released in shutdown().
        _lifecycle->shutdown();
    }
    // The desktop host refers to this loop; the sound backend to SDL.
    _host = nullptr;
    setHostBridge(nullptr);
    AudioEngine::setBackend(nullptr);
    // Done by hand because as a member the window would be destroyed after SDL_Quit.
    _window.reset();
    SDL_Quit();
}

bool SdlWindowLoop::launch(const ApplicationFactory& factory) {
    if (std::unique_ptr<SdlAudio> audio = SdlAudio::open()) {
        AudioEngine::setBackend(std::move(audio));
    }
    SDL_Window* handle = _window->getHandle();
    // The callbacks hold the raw window handle and this loop, so the bridge must not outlive
    // either; the destructor removes it before closing the window.
    auto host = std::make_unique<DesktopHostBridge>(
        DesktopHostBridge::ExitActions{[handle] {
                                           return SdlDialogs::askYesNo(
                                               handle, "Tendwell",
                                               "Do you want to leave the hospital?");
                                       },
                                       [this] { requestQuit(); }},
        [this](const std::string& note) { showNote(note); });
    // The pointer is taken before ownership moves to the registry, and the bridge is installed
    // before the launch so that the application finds it while starting.
    _host = host.get();
    setHostBridge(std::move(host));
    _lifecycle = std::make_unique<AppLifecycle>(factory);
    // Frames here keep to the clock: slow work (saving a picture) overlaps the
    // frames after it instead of holding the next one until it is done.
    BackgroundWorker::instance().setCompletionsWaited(false);
    // After a failed launch the sound and the host bridge stay installed until the destructor
    // removes them.
    if (!_lifecycle->launch(_framePixels)) {
        return false;
    }
    matchFrameToWindow();
    return true;
}

double SdlWindowLoop::now() {
    // Seconds from an arbitrary start, so only differences between two readings mean anything. The
    // pacer and the notes share this clock.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlWindowLoop::isQuitting() const {
    return _quit || (_lifecycle && _lifecycle->isQuitRequested());
}

bool SdlWindowLoop::runOneFrame() {
    if (!_lifecycle || isQuitting()) {
        return false;
    }
    if (_host != nullptr) {
        // Stands before the background check, so that finished programs are collected while paused
        // as well.
        _host->collectFinishedPrograms();
    }
    if (_lifecycle->isInBackground()) {
        waitWhilePaused();
        return !isQuitting();
    }
    const float step = _pacer.beginFrame(now());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        _translator.handle(event);
    }
    if (isQuitting()) {
        return false;
    }
    // An event just handled may have sent the application to the background; this frame is then
    // skipped, and the next call goes to waitWhilePaused.
    if (_lifecycle->isInBackground()) {
        return true;
    }
    _lifecycle->frame(step);
    if (const Texture2D* frame = Director::getInstance()->getRenderer()->getFrameTarget()) {
        // The text is handed over afresh for each frame, which is how a note that has run out
        // disappears.
        _window->setNote(_notes.current(now()));
        _window->present(*frame);
    }
    const double sleep = _pacer.sleepBeforeNextFrame(now());
    if (sleep > 0) {
        // The cast drops part milliseconds: a wait of 0.0125 s asks for 12 ms, not 13.
        SDL_Delay(static_cast<Uint32>(sleep * 1000));
    }
    return !isQuitting();
}

void SdlWindowLoop::waitWhilePaused() {
    // Nothing moves while paused: no frame is drawn or shown, and the program
    // sleeps until something happens (or a while has passed, so that a
    // quit request from elsewhere is seen).
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kPausedWaitMilliseconds) != 0) {
        _translator.handle(event);
        // The wait delivers a single event; the rest of the queue is emptied before the caller
        // looks again at the quit flag and the background state.
        while (SDL_PollEvent(&event) != 0) {
            _translator.handle(event);
        }
    }
}

void SdlWindowLoop::run() {
    while (runOneFrame()) {
    }
}

std::string SdlWindowLoop::saveScreenshot() {
    // The two parts are joined as they are, so the writable path has to end in a separator.
    const std::string path = FileUtils::instance().getWritablePath() + screenshotName();
    std::string error;
    if (!FrameCapture::writePng(path, error)) {
        log("screenshot not saved: %s", error.c_str());
        return "";
    }
    log("screenshot saved: %s", path.c_str());
    showNote(DesktopHostBridge::savedNote(path));
    return path;
}

void SdlWindowLoop::showNote(const std::string& text) {
    _notes.show(text, now());
}

void SdlWindowLoop::updateGeometry() {
    _translator.setGeometry(_window->getWindowSize(), _window->getPixelSize());
}

Vec2 SdlWindowLoop::toFrame(float x, float y) const {
    // Uses the application's frame size and not the enlarged frame target's, so touch positions do
    // not depend on the frame scale.
    return _window->letterboxFor(_framePixels).windowToFrame(Vec2(x, y));
}

void SdlWindowLoop::touchBegan(int id, float x, float y) {
    // Without a lifecycle or a view there is nobody to receive the touch, and it is dropped; the
    // other touch calls and key() do the same.
    if (GLView* view = _lifecycle ? _lifecycle->getView() : nullptr) {
        const Vec2 at = toFrame(x, y);
        view->handleTouchBegin(id, at.x, at.y);
    }
}

void SdlWindowLoop::touchMoved(int id, float x, float y) {
    if (GLView* view = _lifecycle ? _lifecycle->getView() : nullptr) {
        const Vec2 at = toFrame(x, y);
        view->handleTouchMove(id, at.x, at.y);
    }
}

void SdlWindowLoop::touchEnded(int id, float x, float y) {
    if (GLView* view = _lifecycle ? _lifecycle->getView() : nullptr) {
        const Vec2 at = toFrame(x, y);
        view->handleTouchEnd(id, at.x, at.y);
    }
}

void SdlWindowLoop::key(KeyCode code, bool pressed) {
    if (GLView* view = _lifecycle ? _lifecycle->getView() : nullptr) {
        view->handleKey(code, pressed);
    }
}

void SdlWindowLoop::enterBackground() {
    if (_lifecycle) {
        _lifecycle->enterBackground();
    }
}

void SdlWindowLoop::enterForeground() {
    if (_lifecycle) {
        _lifecycle->enterForeground();
    }
}

void SdlWindowLoop::windowResized() {
    // The frame keeps its shape; its letterbox and sharpness follow the window.
    updateGeometry();
    matchFrameToWindow();
}

void SdlWindowLoop::matchFrameToWindow() {
    if (!_lifecycle || !_lifecycle->isLaunched()) {
        return;
    }
    // Drawn at the pixels the letterbox shows, so a large or dense window is
    // sharp; a window smaller than the design still gets the whole design,
    // scaled down as it is shown.
    const float scale = _window->letterboxFor(_framePixels).getScale();
    // For a 768x1024 frame, a window of 1536x2048 pixels gives 2, one of 384x512 gives 0.5, raised
    // to 1, and one of 3072x4096 gives 4, cut to 3.
    Director::getInstance()->setFrameScale(std::clamp(scale, 1.0f, kLargestFrameScale));
}

void SdlWindowLoop::fullScreenToggled() {
    // Geometry and frame scale are not touched here: the switch makes SDL send a size change,
    // which arrives through windowResized().
    _window->toggleFullScreen();
}

void SdlWindowLoop::screenshotRequested() {
    saveScreenshot();
}

void SdlWindowLoop::quitRequested() {
    // This merely sets a flag. runOneFrame looks at it once the queue is empty and returns without
    // stepping the application again.
    requestQuit();
}

}  // namespace engine
