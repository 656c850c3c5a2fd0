/*
 * Builds SDL events by hand and pushes them into SDL's queue, where the loop that polls it meets
 * them among the real ones. Mouse calls first turn their design point into window coordinates,
 * undoing in reverse what the receiving side does to a real mouse position. The window is asked
 * for its sizes at each call, so a resize between two calls is followed.
 */
#include "engine/platform/sdl/SdlEventInjector.h"

#include <SDL.h>

#include <cmath>

#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

SdlEventInjector::SdlEventInjector(const SdlWindow& window, const Size& designSize,
                                   const Size& framePixels)
    : _window(window), _designSize(designSize), _framePixels(framePixels) {}

void SdlEventInjector::toWindow(Vec2 designPoint, int& x, int& y) const {
    const float fractionX = _designSize.width > 0 ? designPoint.x / _designSize.width : 0;
    // Design points count upwards and window rows downwards, hence the flip: in a design 1024
    // high, y = 256 gives (1024 - 256) / 1024 = 0.75 of the way down. An empty design gives 0
    // instead of a division by zero.
    const float fractionY =
        _designSize.height > 0 ? (_designSize.height - designPoint.y) / _designSize.height : 0;
    const Vec2 pixel =
        _window.letterboxFor(_framePixels)
            .frameToWindow(Vec2(fractionX * _framePixels.width, fractionY * _framePixels.height));
    // Mouse events count in window coordinates, which on a dense screen are
    // fewer than the pixels.
    const Size window = _window.getWindowSize();
    const Size pixels = _window.getPixelSize();
    // A surface 1536 pixels wide in a window 768 wide gives 0.5, so pixel 300 becomes coordinate
    // 150.
    const float toWindowX = pixels.width > 0 ? window.width / pixels.width : 1;
    const float toWindowY = pixels.height > 0 ? window.height / pixels.height : 1;
    x = static_cast<int>(std::lround(pixel.x * toWindowX));
    y = static_cast<int>(std::lround(pixel.y * toWindowY));
}

void SdlEventInjector::pushButton(unsigned type, Vec2 designPoint) const {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = _window.getId();
    // Must differ from SDL_TOUCH_MOUSEID, or SdlInputTranslator drops the event as one made from a
    // finger.
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    toWindow(designPoint, event.button.x, event.button.y);
    SDL_PushEvent(&event);
}

void SdlEventInjector::mouseDown(Vec2 designPoint) const {
    pushButton(SDL_MOUSEBUTTONDOWN, designPoint);
}

void SdlEventInjector::mouseUp(Vec2 designPoint) const {
    pushButton(SDL_MOUSEBUTTONUP, designPoint);
}

void SdlEventInjector::mouseMove(Vec2 designPoint) const {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = _window.getId();
    event.motion.which = 0;
    // The translator goes by its own record of the button and not by this mask, so a move has an
    // effect only between mouseDown and mouseUp.
    event.motion.state = SDL_BUTTON_LMASK;
    toWindow(designPoint, event.motion.x, event.motion.y);
    SDL_PushEvent(&event);
}

void SdlEventInjector::backKey() const {
    for (const unsigned type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = _window.getId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
}

// This queues the notice alone: the real window is neither minimised nor restored.
void SdlEventInjector::pushWindowEvent(unsigned char windowEvent) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = _window.getId();
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

void SdlEventInjector::minimise() const {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
}

void SdlEventInjector::restore() const {
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
}

void SdlEventInjector::quit() const {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace engine
