#include "engine/render/TextureCache.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"

namespace engine {

PictureLoad PictureLoad::prepare(const std::string& name) {
    PictureLoad load;
    load.name = name;
    const FileUtils& files = FileUtils::instance();
    load.fullPath = files.fullPathForFilename(name);
    if (load.fullPath.empty()) {
        // A directory, a FIFO or a dangling link under the name: said once, as
        // the stand-in is then cached under the name like a picture.
        if (const std::string problem = files.unusableEntry(name); !problem.empty())
            load.fileProblem =
                "picture " + escapedText(name) + " not loaded from " + escapedText(problem);
    }
    // peek: a name missing from the catalog is reported only if no file is found.
    if (const CatalogEntry* entry = AssetCatalog::instance().peek(name)) {
        if (entry->kind == AssetKind::Picture) {
            load.hasPlaceholder = true;
            load.placeholderSize = entry->size;
            load.placeholderShape = entry->shape;
        }
    }
    return load;
}

void PictureLoad::decode() {
    decoded = true;
    if (!fullPath.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!FileUtils::readFile(fullPath, bytes)) {
            fileProblem = "cannot read picture " + fullPath;
        } else if (!decodePng(bytes.data(), bytes.size(), width, height, pixels, error)) {
            fileProblem = "cannot decode picture " + fullPath + ": " + error;
        } else {
            fromFile = true;
            return;
        }
    }
    // An absent or unreadable picture: the catalog's stand-in, if it knows the name.
    if (hasPlaceholder)
        pixels = placeholderPixels(name, placeholderSize, placeholderShape, width, height);
}

Texture2D* PictureLoad::finish() {
    if (!decoded)
        decode();
    if (!fileProblem.empty())
        log("%s", fileProblem.c_str());
    if (!fromFile && !hasPlaceholder) {
        AssetCatalog::instance().find(name);  // notes (and warns of) an unknown name
        return nullptr;
    }
    if (!fromFile)
        labelPlaceholder(name, width, height, pixels);
    Texture2D* texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setPath(fromFile ? fullPath : name);
    return texture;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (_requestObserver)
        _requestObserver(name);
    if (Texture2D* cached = getTextureForKey(name))
        return cached;
    PictureLoad load = PictureLoad::prepare(name);
    Texture2D* texture = load.finish();
    return texture ? keep(name, texture) : nullptr;
}

Texture2D* TextureCache::addTexture(const std::string& name, Texture2D* texture) {
    if (name.empty() || !texture)
        return nullptr;
    if (Texture2D* cached = getTextureForKey(name))
        return cached;
    return keep(name, texture);
}

Texture2D* TextureCache::keep(const std::string& name, Texture2D* texture) {
    _textures[name] = texture;
    _decodedBytes += texture->byteSize();
    keepWithinBudget();
    return texture;
}

void TextureCache::keepWithinBudget() {
    if (_decodedBytes <= _budget) {
        _overBudgetLogged = false;
        return;
    }
    removeUnusedTextures();
    if (_decodedBytes > _budget && !_overBudgetLogged) {
        _overBudgetLogged = true;
        log("texture cache: %.1f MB of pictures in use, over the budget of %.1f MB",
            static_cast<double>(_decodedBytes) / (1 << 20),
            static_cast<double>(_budget) / (1 << 20));
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    const auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::sceneChanged() {
    removeUnusedTextures();
    _pinned.clear();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _pinned.clear();
    _decodedBytes = 0;
    _overBudgetLogged = false;
}

size_t TextureCache::removeUnusedTextures() {
    size_t freed = 0;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The cache's own reference is the only one (an autoreleased texture
        // still waiting in the pool counts as used until the pool drains).
        if (it->second->getReferenceCount() == 1 && !isPinned(it->first)) {
            freed += it->second->byteSize();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    _decodedBytes -= freed;
    return freed;
}

void TextureCache::setMemoryBudget(size_t bytes) {
    _budget = bytes;
    keepWithinBudget();
}

}  // namespace engine
