#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/sdl/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

/// A resizable desktop window that shows frames: each frame is as large as
/// the window allows without changing its shape, with black bars beside or
/// above and below it. SDL's video must be running.
class SdlWindow {
public:
    /// Opens a window of `size` (made smaller, keeping its shape, where the
    /// screen's usable area is smaller), centred on that area; null with the
    /// reason in `error`.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const Size& size,
                                           std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The size in window coordinates (what mouse events use).
    Size getWindowSize() const;
    /// The size of the drawing surface in pixels.
    Size getPixelSize() const;
    uint32_t getId() const;
    SDL_Window* getHandle() const { return _window; }

    /// Where a frame of `frameSize` pixels sits in the window's pixels.
    Letterbox letterboxFor(const Size& frameSize) const;

    /// Shows `frame` (premultiplied RGBA, first row = bottom, as the
    /// director's frame target keeps it) in its letterbox.
    void present(const Texture2D& frame);
    /// A note drawn over the bottom of each frame shown from now on; "" for none.
    void setNote(const std::string& note);

    /// How many frames were shown so far.
    uint64_t getPresentedFrames() const { return _presentedFrames; }

    /// Full screen on the current display, or back to the window.
    void toggleFullScreen();
    bool isFullScreen() const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    bool ensureTexture(int width, int height);
    /// Draws the note over the frame's `viewport`, making its texture anew
    /// when the text or the viewport changed.
    void drawNote(const Rect& viewport);

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
    uint64_t _presentedFrames = 0;
    std::string _note;
    SDL_Texture* _noteTexture = nullptr;
    std::string _noteTextureText;
    Size _noteTextureViewport;
    int _noteWidth = 0;
    int _noteHeight = 0;
};

}  // namespace engine
