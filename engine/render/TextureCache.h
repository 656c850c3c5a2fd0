#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One texture per file name. A name is looked up on the search paths and
/// decoded; when it is absent (or unreadable) the asset catalog's placeholder
/// stands in; a name in neither yields null (an empty sprite).
class TextureCache {
public:
    static TextureCache& instance();

    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    /// Forgets the pictures only the cache still holds (low memory); those in
    /// use stay cached, so a sprite made later shares them instead of loading
    /// a second copy.
    void removeUnusedTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
