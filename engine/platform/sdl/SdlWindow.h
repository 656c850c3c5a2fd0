#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

/// A resizable desktop window that shows frames: each frame texture is
/// stretched over the whole window (exact fit). SDL's video must be running.
class SdlWindow {
public:
    /// Opens a window of `size` pixels; null with the reason in `error`.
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

    /// Shows `frame` (premultiplied RGBA, first row = bottom, as the
    /// director's frame target keeps it).
    void present(const Texture2D& frame);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    bool ensureTexture(int width, int height);

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
};

}  // namespace engine
