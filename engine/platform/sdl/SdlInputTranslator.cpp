/*
 * Sorts SDL events by type and passes their meaning to a WindowEventSink as touches, keys and
 * window changes. Mouse and finger positions both end up in window pixels, by different sums,
 * using the sizes last given to setGeometry, which therefore has to be called again whenever the
 * window changes size. The state kept between events is whether the left button is down and which
 * touch id each finger holds.
 */
#include "engine/platform/sdl/SdlInputTranslator.h"

#include <SDL.h>

#include "engine/platform/sdl/WindowEventSink.h"

namespace engine {
namespace {

// Fingers are numbered from one above this, so a mouse touch and a finger touch can't share an id.
constexpr int kMouseTouchId = 0;

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

SdlInputTranslator::SdlInputTranslator(WindowEventSink& sink) : _sink(sink) {}

void SdlInputTranslator::setGeometry(const Size& windowSize, const Size& pixelSize) {
    _windowSize = windowSize;
    _pixelSize = pixelSize;
}

Vec2 SdlInputTranslator::windowToPixels(float x, float y) const {
    // On a high-density screen window coordinates and pixels differ.
    const float scaleX = _windowSize.width > 0 ? _pixelSize.width / _windowSize.width : 1;
    // In a window 768 wide with 1536 pixels the scale is 2, and mouse x = 100 becomes pixel 200. A
    // size of zero falls back to 1 to avoid dividing by it.
    const float scaleY = _windowSize.height > 0 ? _pixelSize.height / _windowSize.height : 1;
    return Vec2(x * scaleX, y * scaleY);
}

void SdlInputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !_mouseDown) {
                // The flag pairs each touchBegan with one touchEnded: a second press while held is
                // ignored, as is a release whose press was not seen.
                _mouseDown = true;
                const Vec2 at = windowToPixels(float(event.button.x), float(event.button.y));
                _sink.touchBegan(kMouseTouchId, at.x, at.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
                const Vec2 at = windowToPixels(float(event.motion.x), float(event.motion.y));
                _sink.touchMoved(kMouseTouchId, at.x, at.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                _mouseDown) {
                _mouseDown = false;
                const Vec2 at = windowToPixels(float(event.button.x), float(event.button.y));
                _sink.touchEnded(kMouseTouchId, at.x, at.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        // Both the "will" and the "did" event are passed on, and minimising can likewise come with
        // a loss of focus, so the sink has to accept the same call twice in a row.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _sink.enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _sink.enterForeground();
            break;
        case SDL_QUIT:
            _sink.quitRequested();
            break;
        default:
            break;
    }
}

void SdlInputTranslator::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _sink.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _sink.enterForeground();
            break;
        // SDL sends this for every change of size, whether made by the user or by a call such as
        // the full-screen switch.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _sink.windowResized();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _sink.quitRequested();
            break;
        default:
            break;
    }
}

void SdlInputTranslator::handleKeyDown(const SDL_Event& event) {
    // The check also covers F11 and F12: held down, they would otherwise flip full screen or save
    // pictures over and over.
    if (event.key.repeat != 0) {
        return;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    if (isBackKey(key)) {
        // The game acts on the release; delivering both at once means a key-up
        // lost to a focus change can never swallow a back press.
        _sink.key(KeyCode::Back, true);
        _sink.key(KeyCode::Back, false);
    } else if (key == SDLK_F12) {
        _sink.screenshotRequested();
    } else if (key == SDLK_F11) {
        _sink.fullScreenToggled();
    }
}

int SdlInputTranslator::touchIdFor(int64_t fingerId, bool allocate) {
    const auto known = _fingers.find(fingerId);
    if (known != _fingers.end()) {
        return known->second;
    }
    // A move or lift of a finger whose press was not seen gets -1, and handleFinger then drops it.
    if (!allocate) {
        return -1;
    }
    const auto inUse = [this](int id) {
        for (const auto& [finger, used] : _fingers) {
            if (used == id) {
                return true;
            }
        }
        return false;
    };
    // Takes the lowest free id. With fingers A = 1 and B = 2, lifting A frees 1, and the next
    // finger gets 1 while B keeps 2.
    int id = kMouseTouchId + 1;
    while (inUse(id)) {
        ++id;
    }
    _fingers[fingerId] = id;
    return id;
}

void SdlInputTranslator::handleFinger(const SDL_Event& event) {
    // Finger positions are fractions of the window.
    const float x = event.tfinger.x * _pixelSize.width;
    // Multiplying by the pixel size gives pixels directly, so windowToPixels must not be applied
    // as well: 0.5 of 2048 is row 1024.
    const float y = event.tfinger.y * _pixelSize.height;
    const int64_t finger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        _sink.touchBegan(touchIdFor(finger, true), x, y);
        return;
    }
    const int id = touchIdFor(finger, false);
    if (id < 0) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        _sink.touchMoved(id, x, y);
    } else {
        _sink.touchEnded(id, x, y);
        // Forgetting the finger frees its id for the next touchIdFor call; without this the ids
        // would keep growing.
        _fingers.erase(finger);
    }
}

}  // namespace engine
