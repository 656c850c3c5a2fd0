#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

/// A picture in memory: premultiplied RGBA, 8 bits a channel, rows stored
/// first row first. For pictures loaded from files the first row is the top
/// of the picture; for render targets it is the bottom (as graphics hardware
/// keeps it), so a sprite cut from a target stands upside down unless flipped.
class Texture2D : public Ref {
public:
    /// A transparent texture of the given size (0 x 0 allowed; negative sizes
    /// count as 0). Autoreleased, like every `create`.
    static Texture2D* create(int width, int height);
    /// Takes premultiplied RGBA bytes, `width * height * 4` of them; null
    /// (logged) when the count does not match. Autoreleased.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> pixels);
    /// A texture of the given size whose pixels come later (adoptPixels):
    /// until then it is transparent, and its bytes are only allocated if
    /// something asks for them, so that a picture decoded elsewhere is not
    /// cleared first for nothing. Autoreleased.
    static Texture2D* createAwaitingPixels(int width, int height);
    /// Takes over `width * height * 4` premultiplied bytes as the pixels;
    /// false (nothing changes) for another count.
    bool adoptPixels(std::vector<uint8_t> pixels);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// Size in design units (one pixel = one unit).
    Size getContentSize() const { return Size(float(_width), float(_height)); }

    // Inline, and the allocation out of line: the rasterisers ask for the
    // pixels once a row.
    uint8_t* data() {
        if (_pixels.size() != byteSize())
            allocateAwaitedPixels();
        return _pixels.data();
    }
    const uint8_t* data() const {
        if (_pixels.size() != byteSize())
            allocateAwaitedPixels();
        return _pixels.data();
    }
    size_t byteSize() const {
        return static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
    }
    int stride() const { return _width * 4; }

    /// The premultiplied pixel at column x of row `row` (first row = 0);
    /// transparent black outside the texture.
    Color4B pixelAt(int x, int row) const;
    /// Ignored outside the texture.
    void setPixel(int x, int row, Color4B premultiplied);
    void fill(Color4B premultiplied);
    /// Fills columns [x0, x1) of rows [row0, row1); what lies outside the
    /// texture is ignored.
    void fillRect(Color4B premultiplied, int x0, int row0, int x1, int row1);

    /// Bumped whenever the pixels change, so that caches built on them can tell
    /// (the renderer's tinted copies). Whoever writes through data() calls
    /// touch() afterwards; setPixel, fill and drawing into a target do it.
    uint64_t getGeneration() const { return _generation; }
    void touch() { ++_generation; }
    /// Unique to this texture over the program's run (an address may be
    /// reused once a texture is gone): with the generation it names pixels.
    uint64_t getSerial() const { return _serial; }

    /// True when every texel is opaque, so that drawing it over anything is a
    /// plain copy. Worked out once per generation.
    bool isOpaque() const;

    /// Per row, the columns that can change a target under premultiplied
    /// over: [liveBegin, liveEnd) holds every texel with a nonzero byte, and
    /// [opaqueBegin, opaqueEnd) (inside it, possibly empty) only texels of
    /// alpha 255, the longest such run.
    struct RowCoverage {
        int liveBegin, liveEnd, opaqueBegin, opaqueEnd;
    };
    /// The rows' coverage, or null while the current generation has been
    /// asked for only once: a picture redrawn every frame (a render target)
    /// would pay a pass over its texels for one draw, which saves nothing.
    const RowCoverage* rowCoverage() const;
    /// The coverage of `height` rows of `width` premultiplied texels lying
    /// `stride` bytes apart: any thread, so that a picture can come with it.
    static std::vector<RowCoverage> coverageOf(const uint8_t* texels, int width, int height,
                                               size_t stride);
    /// Takes the coverage of the current pixels (worked out where they were
    /// decoded), so that the first draws already skip clear texels; false
    /// (nothing changes) for one of another height.
    bool adoptCoverage(std::vector<RowCoverage> coverage);

    /// Renderer-private data (e.g. a compositing image wrapping the pixels).
    void* getBackendHandle() const { return _backend; }
    void setBackendHandle(void* handle, void (*destroy)(void*));

    /// Sampling when scaled or rotated: bilinear when on (the default), nearest otherwise.
    void setAntiAliasTexParameters() { _smooth = true; }
    void setAliasTexParameters() { _smooth = false; }
    bool isSmooth() const { return _smooth; }

    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    ~Texture2D() override;

protected:
    Texture2D();

private:
    int _width = 0;
    int _height = 0;
    void allocateAwaitedPixels() const;

    mutable std::vector<uint8_t> _pixels;  ///< allocated late for createAwaitingPixels
    uint64_t _serial = 0;
    uint64_t _generation = 0;
    mutable uint64_t _opaqueGeneration = ~uint64_t{0};  ///< none worked out yet
    mutable bool _opaque = false;
    mutable std::vector<RowCoverage> _coverage;
    mutable uint64_t _coverageGeneration = ~uint64_t{0};  ///< of _coverage
    mutable uint64_t _coverageAsked = ~uint64_t{0};       ///< generation last asked for
    void* _backend = nullptr;
    void (*_destroyBackend)(void*) = nullptr;
    bool _smooth = true;
    std::string _path;
};

}  // namespace engine
