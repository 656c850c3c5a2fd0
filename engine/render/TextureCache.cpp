#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"
#include "engine/text/PlaceholderLabel.h"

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
    decodePixels();
    // Worked out here, off the main thread, instead of in a frame that
    // draws the picture for the second time.
    if (!pixels.empty())
        coverage = Texture2D::coverageOf(pixels.data(), width, height, size_t(width) * 4);
}

void PictureLoad::decodePixels() {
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
    if (!fromFile && PlaceholderLabel::isEnabled()) {
        labelPlaceholder(name, width, height, pixels);
        coverage.clear();  // the label may reach clear texels
    }
    Texture2D* texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (texture) {
        texture->setPath(fromFile ? fullPath : name);
        texture->adoptCoverage(std::move(coverage));
    }
    return texture;
}

struct TextureCache::DeferredDecode {
    PictureLoad load;
    std::atomic<bool> claimed{false};
    std::atomic<bool> finished{false};  ///< the worker's part is over
};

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
    if (!BackgroundWorker::instance().areCompletionsWaited()) {
        if (Texture2D* texture = startDeferred(load))
            return texture;
    }
    Texture2D* texture = load.finish();
    return texture ? keep(name, texture) : nullptr;
}

Texture2D* TextureCache::startDeferred(const PictureLoad& load) {
    int width = 0, height = 0;
    if (!load.fullPath.empty()) {
        // A file whose header cannot be read is loaded at once, which
        // reports it and falls back to the stand-in.
        if (!readPngSize(load.fullPath, width, height))
            return nullptr;
    } else if (load.hasPlaceholder) {
        placeholderPixelSize(load.placeholderSize, width, height);
    } else {
        return nullptr;  // in neither place: the plain path reports it
    }
    Texture2D* texture = Texture2D::createAwaitingPixels(width, height);
    texture->setPath(load.fullPath.empty() ? load.name : load.fullPath);
    auto decode = std::make_shared<DeferredDecode>();
    decode->load = load;
    _deferred[texture] = Deferred{decode, RefPtr<Texture2D>(texture)};
    // The worker holds the decode only: the texture is never touched there.
    BackgroundWorker::instance().post(
        [decode] {
            if (!decode->claimed.exchange(true))
                decode->load.decode();
            decode->finished.store(true, std::memory_order_release);
            decode->finished.notify_all();
        },
        [this, decode, texture] { land(texture, decode.get()); });
    return keep(load.name, texture);
}

void TextureCache::landEarly(const Texture2D* texture) {
    const auto found = _deferred.find(texture);
    if (found == _deferred.end())
        return;
    DeferredDecode& decode = *found->second.decode;
    if (!decode.claimed.exchange(true)) {
        decode.load.decode();
    } else {
        // The worker is on it: waiting is shorter than decoding again. The
        // wait sleeps, so that a worker of lower priority on the same core
        // gets on with it.
        decode.finished.wait(false, std::memory_order_acquire);
    }
    land(texture, &decode);
}

void TextureCache::land(const Texture2D* key, const DeferredDecode* decode) {
    const auto found = _deferred.find(key);
    // Landed early already, or forgotten (removeAllTextures).
    if (found == _deferred.end() || found->second.decode.get() != decode)
        return;
    const Deferred deferred = std::move(found->second);
    _deferred.erase(found);
    PictureLoad& load = deferred.decode->load;
    Texture2D& texture = *deferred.texture;
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    if (!load.fileProblem.empty())
        log("%s", load.fileProblem.c_str());
    if (!load.fromFile || load.width != width || load.height != height) {
        // The file went bad (or changed) after its header was read: the
        // stand-in at the size already handed out, or a transparent picture
        // for a name the catalog does not know.
        if (load.fromFile)
            log("picture %s changed size while it loaded", load.fullPath.c_str());
        if (!load.hasPlaceholder) {
            AssetCatalog::instance().find(load.name);  // notes (and warns of) an unknown name
            texture.touch();
            return;
        }
        if (load.fromFile || load.width != width || load.height != height) {
            int standInWidth = 0, standInHeight = 0;
            load.pixels = placeholderPixels(load.name, Size(float(width), float(height)),
                                            load.placeholderShape, standInWidth, standInHeight);
            load.coverage.clear();  // of other pixels
        }
        if (PlaceholderLabel::isEnabled()) {
            labelPlaceholder(load.name, width, height, load.pixels);
            load.coverage.clear();  // the label may reach clear texels
        }
        texture.setPath(load.name);
    }
    if (!texture.adoptPixels(std::move(load.pixels))) {
        texture.touch();  // stays transparent
        return;
    }
    texture.adoptCoverage(std::move(load.coverage));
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
    _deferred.clear();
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
        // A picture still on the worker is held by its landing too.
        const auto deferred = _deferred.find(it->second.get());
        const uint32_t owners = deferred == _deferred.end() ? 1 : 2;
        if (it->second->getReferenceCount() == owners && !isPinned(it->first)) {
            freed += it->second->byteSize();
            if (deferred != _deferred.end())
                _deferred.erase(deferred);  // its completion then finds nothing to land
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
