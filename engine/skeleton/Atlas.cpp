#include "engine/skeleton/Atlas.h"

namespace engine {

void Atlas::addRegion(AtlasRegion region) {
    _regionsByName.try_emplace(region.name, _regions.size());
    _regions.push_back(std::move(region));
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    const auto it = _regionsByName.find(std::string(name));
    return it == _regionsByName.end() ? nullptr : &_regions[it->second];
}

Texture2D* Atlas::getTexture(const AtlasRegion& region) const {
    return _pages[size_t(region.page)].texture.get();
}

Vec2 Atlas::texel(const AtlasRegion& region, float sx, float sy) const {
    const AtlasPage& page = _pages[size_t(region.page)];
    Vec2 p = region.pagePixel(sx, sy);
    // A page picture replaced by one of another size (a stand-in, a smaller
    // build) still shows each region at the same relative place.
    if (page.texture && page.width > 0 && page.height > 0) {
        p.x *= float(page.texture->getPixelsWide()) / float(page.width);
        p.y *= float(page.texture->getPixelsHigh()) / float(page.height);
    }
    return p;
}

}  // namespace engine
