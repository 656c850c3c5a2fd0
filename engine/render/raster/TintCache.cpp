/*
 * Looks for a tinted copy by scanning the entries in order, and on a miss cuts the region out,
 * scales it by the tint and appends it. Entries are stamped with a render counter that endRender
 * advances; that stamp decides both what goes idle and what is evicted first. A returned texture
 * is held by its entry, so a later miss or endRender may drop that hold.
 */
#include "engine/render/raster/TintCache.h"

#include <algorithm>
#include <cstring>

#include "engine/render/raster/PixelLanes.h"

namespace engine {

Texture2D& TintCache::tinted(Texture2D& texture, const PixelBox& region, const Color3B& tint) {
    for (Entry& entry : _entries) {
        if (entry.source.get() == &texture && entry.generation == texture.getGeneration() &&
            entry.region.x0 == region.x0 && entry.region.y0 == region.y0 &&
            entry.region.x1 == region.x1 && entry.region.y1 == region.y1 && entry.tint == tint) {
            entry.lastUse = _render;
            return *entry.copy;
        }
    }
    const int width = region.width();
    const int height = region.height();
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    evictFor(bytes);

    std::vector<uint8_t> pixels(bytes);
    for (int row = 0; row < height; ++row) {
        // Row by row, since the source's stride spans its whole width while the copy's rows are
        // packed without gaps.
        std::memcpy(pixels.data() + static_cast<size_t>(row) * width * 4,
                    texture.data() + static_cast<size_t>(region.y0 + row) * texture.stride() +
                        static_cast<size_t>(region.x0) * 4,
                    static_cast<size_t>(width) * 4);
    }
    // Premultiplied: tinting scales the colour channels and leaves alpha.
    const uint8_t factors[4] = {tint.r, tint.g, tint.b, 255};
    multiplyPixels(pixels.data(), static_cast<size_t>(width) * height, factors);

    RefPtr<Texture2D> copy(Texture2D::createWithPixels(width, height, std::move(pixels)));
    if (!texture.isSmooth())
        copy->setAliasTexParameters();
    _entries.push_back(
        {RefPtr<Texture2D>(&texture), texture.getGeneration(), region, tint, copy, _render});
    _bytes += bytes;
    return *_entries.back().copy;
}

void TintCache::evictFor(size_t bytes) {
    // Least recently used first, until the new copy fits the budget.
    while (!_entries.empty() && _bytes + bytes > kByteBudget) {
        const auto oldest =
            std::min_element(_entries.begin(), _entries.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        // The size is read before the erase, which ends the entry's hold on its copy.
        _bytes -= oldest->copy->byteSize();
        _entries.erase(oldest);
    }
}

void TintCache::endRender() {
    ++_render;
    std::erase_if(_entries, [&](const Entry& entry) {
        // An entry last used in render 10 stays while the counter is at most 130 and goes when it
        // reaches 131.
        if (_render - entry.lastUse <= kIdleRenders)
            return false;
        _bytes -= entry.copy->byteSize();
        return true;
    });
}

}  // namespace engine
