#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"
#include "engine/render/raster/QuadMapping.h"

namespace engine {

/// Tinted copies of texture regions (each texel's colour times the tint), so
/// that a tinted quad composites exactly like an untinted one. A copy is made
/// once per texture generation, region and tint; copies unused for a while
/// go, and all of them together stay under a byte budget.
class TintCache {
public:
    /// `region` of `texture` (texels, clamped to it) tinted: a texture of the
    /// region's size whose first row is the region's first row.
    Texture2D& tinted(Texture2D& texture, const PixelBox& region, const Color3B& tint);
    /// Marks the end of a render: copies idle for kIdleRenders renders go.
    void endRender();

    size_t entryCount() const { return _entries.size(); }

    static constexpr uint64_t kIdleRenders = 120;
    static constexpr size_t kByteBudget = size_t{24} << 20;

private:
    struct Entry {
        RefPtr<Texture2D> source;  ///< held, so its address cannot be reused meanwhile
        uint64_t generation = 0;
        PixelBox region;
        Color3B tint;
        RefPtr<Texture2D> copy;
        uint64_t lastUse = 0;
    };

    void evictFor(size_t bytes);

    std::vector<Entry> _entries;
    uint64_t _render = 0;
    size_t _bytes = 0;
};

}  // namespace engine
