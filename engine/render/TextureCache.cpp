#include "engine/render/TextureCache.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (Texture2D* cached = getTextureForKey(name))
        return cached;

    Texture2D* texture = nullptr;
    const FileUtils& files = FileUtils::instance();
    const std::string fullPath = files.fullPathForFilename(name);
    if (!fullPath.empty()) {
        texture = loadPngTexture(fullPath);
    } else if (const std::string problem = files.unusableEntry(name); !problem.empty()) {
        // Said once: the stand-in is cached under the name like a picture.
        log("picture %s not loaded from %s", escapedText(name).c_str(),
            escapedText(problem).c_str());
    }
    if (!texture) {
        // An absent or unreadable picture: the catalog's stand-in, if it knows the name.
        const CatalogEntry* entry = AssetCatalog::instance().find(name);
        if (entry && entry->kind == AssetKind::Picture) {
            texture = makePlaceholderTexture(name, entry->size, entry->shape);
        }
    }
    if (texture)
        _textures[name] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    const auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace engine
