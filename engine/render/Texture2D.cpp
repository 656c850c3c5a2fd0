#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/MemoryTuning.h"

namespace engine {

namespace {
// Pictures are also made on the decoding worker.
std::atomic<uint64_t> lastSerial{0};

// Large pixel buffers go back to the system when freed (see MemoryTuning),
// and a fresh one costs a page fault per page when first drawn into. The
// render targets and snapshots that scenes make at every change are the
// same few sizes: the last few freed are kept for the next ones.
class SpareBuffers {
public:
    static SpareBuffers& instance() {
        // Never destroyed: textures may go after static destructors ran.
        static SpareBuffers* spares = new SpareBuffers;
        return *spares;
    }

    /// `bytes` zeroes, in a kept buffer of that size where there is one.
    std::vector<uint8_t> take(size_t bytes) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for (auto it = _kept.begin(); it != _kept.end(); ++it) {
                if (it->size() == bytes) {
                    std::vector<uint8_t> buffer = std::move(*it);
                    _kept.erase(it);
                    std::memset(buffer.data(), 0, buffer.size());
                    return buffer;
                }
            }
        }
        return std::vector<uint8_t>(bytes, 0);
    }

    void give(std::vector<uint8_t>&& buffer) {
        if (buffer.size() < static_cast<size_t>(kLargeBlockBytes))
            return;
        std::lock_guard<std::mutex> lock(_mutex);
        if (_kept.size() == kKept)
            _kept.erase(_kept.begin());
        _kept.push_back(std::move(buffer));
    }

private:
    static constexpr size_t kKept = 4;
    std::mutex _mutex;
    std::vector<std::vector<uint8_t>> _kept;
};
}  // namespace

Texture2D::Texture2D() : _serial(lastSerial.fetch_add(1, std::memory_order_relaxed) + 1) {}

Texture2D* Texture2D::create(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    auto* texture = new Texture2D();
    texture->_width = width;
    texture->_height = height;
    texture->_pixels =
        SpareBuffers::instance().take(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createAwaitingPixels(int width, int height) {
    auto* texture = new Texture2D();
    texture->_width = std::max(width, 0);
    texture->_height = std::max(height, 0);
    texture->autorelease();
    return texture;
}

bool Texture2D::adoptPixels(std::vector<uint8_t> pixels) {
    if (pixels.size() != byteSize())
        return false;
    // A compositing image made on the old bytes would point at freed memory.
    setBackendHandle(nullptr, nullptr);
    _pixels = std::move(pixels);
    touch();
    return true;
}

void Texture2D::allocateAwaitedPixels() const {
    _pixels.assign(byteSize(), 0);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> pixels) {
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("texture of %d x %d given %zu bytes", width, height, pixels.size());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(pixels);
    texture->autorelease();
    return texture;
}

Color4B Texture2D::pixelAt(int x, int row) const {
    if (x < 0 || row < 0 || x >= _width || row >= _height)
        return Color4B{};
    const uint8_t* p = data() + (static_cast<size_t>(row) * _width + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

void Texture2D::setPixel(int x, int row, Color4B premultiplied) {
    if (x < 0 || row < 0 || x >= _width || row >= _height)
        return;
    uint8_t* p = data() + (static_cast<size_t>(row) * _width + x) * 4;
    p[0] = premultiplied.r;
    p[1] = premultiplied.g;
    p[2] = premultiplied.b;
    p[3] = premultiplied.a;
    touch();
}

namespace {

// `size` bytes of the pixel over and over.
void fillBytes(uint8_t* out, size_t size, Color4B premultiplied) {
    if (premultiplied.r == premultiplied.g && premultiplied.g == premultiplied.b &&
        premultiplied.b == premultiplied.a) {
        std::memset(out, premultiplied.r, size);
        return;
    }
    // Doubling copies: a frame clear runs every frame and must go at memory speed.
    const uint8_t pixel[4] = {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a};
    size_t filled = std::min<size_t>(4, size);
    std::memcpy(out, pixel, filled);
    while (filled < size) {
        const size_t chunk = std::min(filled, size - filled);
        std::memcpy(out + filled, out, chunk);
        filled += chunk;
    }
}

}  // namespace

void Texture2D::fill(Color4B premultiplied) {
    fillBytes(data(), byteSize(), premultiplied);
    touch();
}

void Texture2D::fillRect(Color4B premultiplied, int x0, int row0, int x1, int row1) {
    x0 = std::max(x0, 0), row0 = std::max(row0, 0);
    x1 = std::min(x1, _width), row1 = std::min(row1, _height);
    if (x1 <= x0 || row1 <= row0)
        return;
    // The first row's span filled, then copied to the others.
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    uint8_t* first = data() + static_cast<size_t>(row0) * stride() + static_cast<size_t>(x0) * 4;
    fillBytes(first, bytes, premultiplied);
    for (int row = row0 + 1; row < row1; ++row)
        std::memcpy(first + static_cast<size_t>(row - row0) * stride(), first, bytes);
    touch();
}

bool Texture2D::isOpaque() const {
    if (_opaqueGeneration != _generation) {
        // The alphas ANDed together stay 255 only if every one of them is.
        uint8_t all = 255;
        const uint8_t* p = data();
        const size_t size = byteSize();
        for (size_t i = 3; i < size; i += 4)
            all &= p[i];
        _opaque = all == 255;
        _opaqueGeneration = _generation;
    }
    return _opaque;
}

const Texture2D::RowCoverage* Texture2D::rowCoverage() const {
    if (_coverageGeneration == _generation)
        return _coverage.data();
    if (_coverageAsked != _generation) {
        _coverageAsked = _generation;
        return nullptr;
    }
    _coverage = coverageOf(data(), _width, _height, stride());
    _coverageGeneration = _generation;
    return _coverage.data();
}

std::vector<Texture2D::RowCoverage> Texture2D::coverageOf(const uint8_t* texels, int width,
                                                          int height, size_t stride) {
    std::vector<RowCoverage> coverage(static_cast<size_t>(std::max(height, 0)));
    for (int row = 0; row < height; ++row) {
        const uint8_t* p = texels + static_cast<size_t>(row) * stride;
        auto live = [&](int x) {
            uint32_t bytes;
            std::memcpy(&bytes, p + static_cast<size_t>(x) * 4, 4);
            return bytes != 0;
        };
        RowCoverage& c = coverage[static_cast<size_t>(row)];
        int begin = 0, end = width;
        while (begin < end && !live(begin))
            ++begin;
        while (end > begin && !live(end - 1))
            --end;
        c = {begin, end, begin, begin};
        for (int x = begin; x < end;) {
            if (p[static_cast<size_t>(x) * 4 + 3] != 255) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < end && p[static_cast<size_t>(x) * 4 + 3] == 255)
                ++x;
            if (x - start > c.opaqueEnd - c.opaqueBegin) {
                c.opaqueBegin = start;
                c.opaqueEnd = x;
            }
        }
    }
    return coverage;
}

bool Texture2D::adoptCoverage(std::vector<RowCoverage> coverage) {
    if (coverage.size() != static_cast<size_t>(_height))
        return false;
    // Every row opaque from edge to edge: the picture is.
    bool opaque = true;
    for (const RowCoverage& c : coverage)
        opaque = opaque && c.opaqueBegin == 0 && c.opaqueEnd == _width;
    _coverage = std::move(coverage);
    _coverageGeneration = _coverageAsked = _generation;
    _opaque = opaque;
    _opaqueGeneration = _generation;
    return true;
}

void Texture2D::setBackendHandle(void* handle, void (*destroy)(void*)) {
    if (_backend && _destroyBackend)
        _destroyBackend(_backend);
    _backend = handle;
    _destroyBackend = destroy;
}

Texture2D::~Texture2D() {
    if (_backend && _destroyBackend)
        _destroyBackend(_backend);
    SpareBuffers::instance().give(std::move(_pixels));
}

}  // namespace engine
