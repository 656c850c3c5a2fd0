/*
 * Owns an SDL window with its renderer and shows finished frames in it. open() creates both or
 * cleans up and reports why not; present() then copies a frame into a streaming texture, draws it
 * into its letterbox over black, lays the note on top and flips the result to the screen. The
 * textures for the frame and the note are kept between frames and remade when their size or
 * content no longer fits. Letterboxes are worked out from the current pixel size at each call, so
 * nothing here has to be told of a resize.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/sdl/NoteOverlay.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Room kept for the title bar the window manager adds above the window.
constexpr int kTitleBarAllowance = 40;

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const Size& size,
                                           std::string& error) {
    Size placed = size;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable{};
    // If the usable bounds can't be had, the window opens at the asked size, centred by SDL.
    // Otherwise, for 768x1024 on a usable area of 1920x1040 at (0, 0), the room is 1920x1000, the
    // window becomes 750x1000, and it is placed at x = (1920 - 750) / 2 = 585, y = 40.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The lower bound of 1 keeps the room's height positive on an area no taller than the
        // title bar allowance.
        const Size room(float(usable.w), float(std::max(1, usable.h - kTitleBarAllowance)));
        placed = Letterbox::shrinkToFit(size, room);
        x = usable.x + (usable.w - static_cast<int>(placed.width)) / 2;
        y = usable.y + kTitleBarAllowance +
            (usable.h - kTitleBarAllowance - static_cast<int>(placed.height)) / 2;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, static_cast<int>(placed.width),
                                          static_cast<int>(placed.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Smooth stretching: the design area rarely matches the window exactly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        // No accelerated driver (a virtual display): draw in software.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        // The error text is taken before the window is destroyed, since further SDL calls may
        // replace it.
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : _window(window), _renderer(renderer) {}

// Textures belong to the renderer and the renderer to the window, so they go in that order;
// destroying the renderer first would free the textures too and leave these pointers dangling.
SdlWindow::~SdlWindow() {
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    if (_noteTexture != nullptr) {
        SDL_DestroyTexture(_noteTexture);
    }
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

Size SdlWindow::getWindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return Size(float(width), float(height));
}

Size SdlWindow::getPixelSize() const {
    int width = 0;
    int height = 0;
    // When the renderer can't tell its size, one pixel per window coordinate is assumed.
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        return getWindowSize();
    }
    return Size(float(width), float(height));
}

uint32_t SdlWindow::getId() const {
    return SDL_GetWindowID(_window);
}

bool SdlWindow::ensureTexture(int width, int height) {
    if (_texture != nullptr && width == _textureWidth && height == _textureHeight) {
        return true;
    }
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    // RGBA32 names the byte order R, G, B, A in memory, which is the frame's.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (_texture == nullptr) {
        log("cannot create the window's frame texture: %s", SDL_GetError());
        // With the texture null and the sizes cleared, the next frame tries to create it again.
        _textureWidth = _textureHeight = 0;
        return false;
    }
    // Every frame is drawn over opaque black, so it replaces what was there.
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    _textureWidth = width;
    _textureHeight = height;
    return true;
}

void SdlWindow::present(const Texture2D& frame) {
    const int width = frame.getPixelsWide();
    const int height = frame.getPixelsHigh();
    // Frames given up here or at a failed lock leave the last picture on the screen and are not
    // counted in _presentedFrames.
    if (width <= 0 || height <= 0 || !ensureTexture(width, height)) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    // The frame's first row is the bottom of the picture; the window's is the top.
    const size_t rowBytes = static_cast<size_t>(frame.stride());
    // Of 4 rows, row 0 is filled from source row 3 and row 3 from source row 0. The destination
    // steps by SDL's pitch and the source by its own stride, as the two may differ.
    for (int row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                    frame.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    SDL_UnlockTexture(_texture);
    const Rect viewport = letterboxFor(Size(float(width), float(height))).getViewport();
    const SDL_Rect target{static_cast<int>(viewport.origin.x), static_cast<int>(viewport.origin.y),
                          static_cast<int>(viewport.size.width),
                          static_cast<int>(viewport.size.height)};
    // The clear paints the bars, and has to be done each time because the back buffer's content is
    // not kept after a present.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &target);
    drawNote(viewport);
    SDL_RenderPresent(_renderer);
    ++_presentedFrames;
}

void SdlWindow::setNote(const std::string& note) {
    _note = note;
}

void SdlWindow::drawNote(const Rect& viewport) {
    if (_note.empty()) {
        return;
    }
    // The viewport's origin is not compared, since a note that merely moves can use the same
    // texture. A missing texture also leads in here, so a note that could not be made is tried
    // again with the next frame.
    if (_noteTexture == nullptr || _note != _noteTextureText ||
        !(viewport.size == _noteTextureViewport)) {
        if (_noteTexture != nullptr) {
            SDL_DestroyTexture(_noteTexture);
            _noteTexture = nullptr;
        }
        _noteTextureText = _note;
        _noteTextureViewport = viewport.size;
        const RgbaImage image = NoteOverlay::draw(_note, static_cast<int>(viewport.size.width),
                                                  static_cast<int>(viewport.size.height));
        if (image.width == 0) {
            return;
        }
        _noteTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (_noteTexture == nullptr) {
            return;
        }
        // Rows are packed at four bytes a pixel and copied without the flip present() does, so the
        // image's first row is shown at the top.
        SDL_UpdateTexture(_noteTexture, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(_noteTexture, SDL_BLENDMODE_BLEND);
        _noteWidth = image.width;
        _noteHeight = image.height;
    }
    if (_noteTexture == nullptr) {
        return;
    }
    // Near the bottom of the frame, where the game keeps few buttons' middles.
    const int margin = static_cast<int>(viewport.size.height / 30);
    const SDL_Rect where{
        static_cast<int>(viewport.origin.x + (viewport.size.width - _noteWidth) / 2),
        static_cast<int>(viewport.origin.y + viewport.size.height) - _noteHeight - margin,
        _noteWidth, _noteHeight};
    SDL_RenderCopy(_renderer, _noteTexture, nullptr, &where);
}

Letterbox SdlWindow::letterboxFor(const Size& frameSize) const {
    return Letterbox(frameSize, getPixelSize());
}

bool SdlWindow::isFullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test recognises the mode that
    // toggleFullScreen sets.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::toggleFullScreen() {
    if (SDL_SetWindowFullscreen(_window, isFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("cannot switch full screen: %s", SDL_GetError());
    }
}

}  // namespace engine
