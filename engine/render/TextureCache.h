#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Loading one picture name in three steps, so that the slow middle one can
/// run off the main thread: `prepare` (main thread) finds the file and the
/// catalog's stand-in, `decode` (any thread) reads and decodes the file or
/// synthesises the stand-in, `finish` (main thread) logs what went wrong and
/// makes the texture.
struct PictureLoad {
    std::string name;
    std::string fullPath;  ///< the file on the search paths, or empty
    bool hasPlaceholder = false;
    Size placeholderSize;
    PlaceholderShape placeholderShape = PlaceholderShape::Rectangle;

    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< premultiplied RGBA once decoded
    /// The pixels' row coverage, worked out where they were decoded.
    std::vector<Texture2D::RowCoverage> coverage;
    bool decoded = false;
    bool fromFile = false;
    std::string fileProblem;  ///< why the file could not be used (logged by finish)

    static PictureLoad prepare(const std::string& name);
    void decode();
    /// The first part of decode: the pixels alone.
    void decodePixels();
    /// The texture (autoreleased), or null for a name in neither place.
    Texture2D* finish();
};

/// One texture per file name. A name is looked up on the search paths and
/// decoded; when it is absent (or unreadable) the asset catalog's placeholder
/// stands in; a name in neither yields null (an empty sprite).
///
/// Pictures nobody else holds are let go at a scene change
/// (removeUnusedTextures), and whenever the decoded pictures pass the memory
/// budget; what a running scene holds stays, and the first time it alone
/// passes the budget that is logged.
class TextureCache {
public:
    static TextureCache& instance();
    TextureCache();

    /// The picture of `name`, cached or loaded now. While the background
    /// worker's completions are not waited for (the window's loop), a picture
    /// not cached yet is decoded on the worker instead: the texture comes back
    /// at once, of the size its file's header (or the catalog) gives, still
    /// transparent, and its pixels land when the worker's completion runs or
    /// the first time the renderer is given it to draw (needPixels), whichever
    /// comes first. So a scene built at a scene change takes no decoding, and
    /// the fade that follows gives the worker its time.
    Texture2D* addImage(const std::string& name);
    /// Called for every texture a draw is queued with: a picture still on the
    /// worker gets its pixels now (decoded here if the worker has not begun
    /// it), so that nothing is ever drawn before its pixels are in.
    void needPixels(const Texture2D* texture) {
        if (!_deferred.empty())
            landEarly(texture);
    }
    /// False for a picture whose pixels are still on the worker.
    bool hasPixels(const Texture2D* texture) const {
        return _deferred.empty() || _deferred.count(texture) == 0;
    }
    /// Pictures handed out whose pixels are still on the worker.
    size_t deferredLoads() const { return _deferred.size(); }
    Texture2D* getTextureForKey(const std::string& name) const;
    /// Keeps a picture loaded elsewhere (the preloader) under `name`; the one
    /// already cached wins. The cached texture.
    Texture2D* addTexture(const std::string& name, Texture2D* texture);
    void removeAllTextures();
    /// Lets go of every picture that only the cache holds (no node, queued
    /// draw or skeleton uses it, and no pin): at a scene change, past the
    /// budget, and on low memory. Those in use stay cached, so a sprite made
    /// later shares them instead of loading a second copy. The bytes freed.
    size_t removeUnusedTextures();

    /// Keeps `name` through removeUnusedTextures until the next scene change
    /// has passed (a picture preloaded for a scene not built yet).
    void pin(const std::string& name) { _pinned.insert(name); }
    bool isPinned(const std::string& name) const { return _pinned.count(name) > 0; }
    /// The running scene changed and the one before is gone: lets go of what
    /// neither it nor a pin holds, then the pins (the new scene's nodes hold
    /// what it uses now).
    void sceneChanged();

    /// Bytes of all cached pictures.
    size_t decodedBytes() const { return _decodedBytes; }
    size_t getMemoryBudget() const { return _budget; }
    void setMemoryBudget(size_t bytes);
    static constexpr size_t kDefaultMemoryBudget = size_t{96} << 20;

    /// Told each name addImage is asked for (cached or not), so that the
    /// preloader can learn what building a scene needs.
    using RequestObserver = std::function<void(const std::string& name)>;
    void setRequestObserver(RequestObserver observer) { _requestObserver = std::move(observer); }

private:
    /// A picture decoded on the worker: whichever of the worker and the main
    /// thread claims it first decodes it.
    struct DeferredDecode;
    struct Deferred {
        std::shared_ptr<DeferredDecode> decode;
        RefPtr<Texture2D> texture;  ///< touched on the main thread only
    };
    Texture2D* startDeferred(const PictureLoad& load);
    void landEarly(const Texture2D* texture);
    void land(const Texture2D* texture, const DeferredDecode* decode);
    Texture2D* keep(const std::string& name, Texture2D* texture);
    void keepWithinBudget();

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _pinned;
    std::unordered_map<const Texture2D*, Deferred> _deferred;
    size_t _decodedBytes = 0;
    size_t _budget = kDefaultMemoryBudget;
    bool _overBudgetLogged = false;
    RequestObserver _requestObserver;
};

}  // namespace engine
