#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/AtlasPage.h"
#include "engine/skeleton/AtlasRegion.h"

namespace engine {

/// The pages and regions of one atlas file.
class Atlas {
public:
    explicit Atlas(std::string name) : _name(std::move(name)) {}

    /// The file name the atlas was read from.
    const std::string& getName() const { return _name; }
    const std::vector<AtlasPage>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }

    /// The first region of that name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;
    /// The texture of the region's page (null when it failed to load).
    Texture2D* getTexture(const AtlasRegion& region) const;
    /// The texel of the page texture that shows point (sx, sy) of the
    /// upright packed picture; follows the texture when its size differs
    /// from the size the atlas was packed at.
    Vec2 texel(const AtlasRegion& region, float sx, float sy) const;

    void addPage(AtlasPage page) { _pages.push_back(std::move(page)); }
    /// `region.page` must name a page added before.
    void addRegion(AtlasRegion region);

private:
    std::string _name;
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
    std::unordered_map<std::string, size_t> _regionsByName;
};

}  // namespace engine
