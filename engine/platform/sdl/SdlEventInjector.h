#pragma once

#include "engine/base/Types.h"

namespace engine {

class SdlWindow;

/// Puts made-up input into SDL's event queue, so that a scripted run of the
/// window travels the same path as the player's hands. Points are design
/// units (origin bottom-left) of a design area stretched over a frame of
/// `framePixels`, which the window shows letterboxed.
class SdlEventInjector {
public:
    SdlEventInjector(const SdlWindow& window, const Size& designSize, const Size& framePixels);

    void mouseDown(Vec2 designPoint) const;
    /// The mouse moving with the left button held.
    void mouseMove(Vec2 designPoint) const;
    void mouseUp(Vec2 designPoint) const;
    /// Escape pressed and released.
    void backKey() const;
    void minimise() const;
    void restore() const;
    void quit() const;

private:
    /// Window coordinates (origin top-left) of a design point.
    void toWindow(Vec2 designPoint, int& x, int& y) const;
    void pushButton(unsigned type, Vec2 designPoint) const;
    void pushWindowEvent(unsigned char windowEvent) const;

    const SdlWindow& _window;
    Size _designSize;
    Size _framePixels;
};

}  // namespace engine
