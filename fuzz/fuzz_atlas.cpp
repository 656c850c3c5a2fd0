// Feeds arbitrary bytes to the atlas reader, with a page loader that gives
// every page a small picture, and checks what it accepts: every region lies
// on one of the atlas's pages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/AtlasReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    static engine::RefPtr<engine::Texture2D> page(engine::Texture2D::create(8, 8));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::AtlasReader::read(text, "fuzz.atlas",
                                                 [](const std::string&) { return page.get(); });
    if (atlas) {
        for (const engine::AtlasRegion& region : atlas->getRegions()) {
            if (region.page < 0 || size_t(region.page) >= atlas->getPages().size())
                __builtin_trap();
            // Sampling takes the region's geometry from the file.
            (void)atlas->texel(region, 0.5f, 0.5f);
            (void)atlas->getTexture(region);
        }
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
