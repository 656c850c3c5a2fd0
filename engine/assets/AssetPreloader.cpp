#include "engine/assets/AssetPreloader.h"

#include <algorithm>
#include <utility>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A frame that loads more than this is not a scene's build alone: the
// oldest names give way.
constexpr size_t kMaxAskedPerFrame = 4096;
// Catalog pictures of a scene asked for, started each frame.
constexpr size_t kCatalogPicturesPerFrame = 6;

void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

}  // namespace

AssetPreloader& AssetPreloader::instance() {
    static AssetPreloader preloader;
    return preloader;
}

AssetPreloader::AssetPreloader() {
    TextureCache::instance().setRequestObserver([this](const std::string& name) {
        if (_askedThisFrame.size() >= kMaxAskedPerFrame)
            _askedThisFrame.erase(_askedThisFrame.begin());
        _askedThisFrame.push_back(name);
        if (_recording)
            addOnce(*_recording, name);
    });
}

void AssetPreloader::notePictures(const std::string& sceneName,
                                  const std::vector<std::string>& names) {
    std::vector<std::string>& noted = _scenePictures[sceneName];
    for (const std::string& name : names)
        addOnce(noted, name);
}

Scene* AssetPreloader::recordBuild(const std::string& sceneName,
                                   const std::function<Scene*()>& factory) {
    std::vector<std::string> asked;
    std::vector<std::string>* outer = std::exchange(_recording, &asked);
    Scene* scene = factory ? factory() : nullptr;
    _recording = outer;
    notePictures(sceneName, asked);
    return scene;
}

void AssetPreloader::sceneRequested(const std::string& from, const std::string& to) {
    if (to.empty())
        return;
    notePictures(to, _askedThisFrame);
    _askedThisFrame.clear();
    if (!from.empty() && from != to)
        addOnce(_followers[from], to);
    // What the build did not ask for yet (pop-ups, tools made later) is
    // decoded while the change runs, from the sections the catalog gives it.
    _catalogQueue.clear();
    for (const CatalogEntry* entry : AssetCatalog::instance().entriesOfScene(to)) {
        if (entry->kind == AssetKind::Picture)
            _catalogQueue.push_back(entry->name);
    }
    std::reverse(_catalogQueue.begin(), _catalogQueue.end());
}

void AssetPreloader::frameEnded() {
    _askedThisFrame.clear();
    if (_catalogQueue.empty())
        return;
    // Finding a picture's file and posting it costs a little each: a few a
    // frame keep the frames of the change light.
    std::vector<std::string> batch;
    while (!_catalogQueue.empty() && batch.size() < kCatalogPicturesPerFrame) {
        batch.push_back(std::move(_catalogQueue.back()));
        _catalogQueue.pop_back();
    }
    // A quarter of the budget: these are guesses from the catalog, beside
    // the running scene's and the incoming scene's own pictures.
    bool budgetReached = false;
    preload(fittingBudget(batch, TextureCache::instance().getMemoryBudget() / 4, &budgetReached));
    if (budgetReached)
        _catalogQueue.clear();  // the rest would not fit either
}

void AssetPreloader::sceneStarted(const std::string& name) {
    const auto followers = _followers.find(name);
    if (followers == _followers.end())
        return;
    std::vector<std::string> wanted;
    for (const std::string& follower : followers->second) {
        for (const std::string& picture : picturesOf(follower))
            addOnce(wanted, picture);
    }
    preload(fittingBudget(wanted, TextureCache::instance().getMemoryBudget() / 2));
}

std::vector<std::string> AssetPreloader::fittingBudget(const std::vector<std::string>& wanted,
                                                       size_t room, bool* budgetReached) {
    // Warmed only while that leaves room in the budget: a scene with many
    // possible successors (clinic selection) gets what fits.
    TextureCache& cache = TextureCache::instance();
    size_t expected = cache.decodedBytes();
    std::vector<std::string> names;
    for (const std::string& picture : wanted) {
        if (cache.getTextureForKey(picture) || _loading.count(picture))
            continue;
        const CatalogEntry* entry = AssetCatalog::instance().peek(picture);
        const size_t bytes = entry ? static_cast<size_t>(entry->size.width) *
                                         static_cast<size_t>(entry->size.height) * 4
                                   : 0;
        if (expected + bytes > room) {
            if (budgetReached)
                *budgetReached = true;
            break;
        }
        expected += bytes;
        names.push_back(picture);
    }
    return names;
}

const std::vector<std::string>& AssetPreloader::picturesOf(const std::string& sceneName) const {
    static const std::vector<std::string> none;
    const auto found = _scenePictures.find(sceneName);
    return found == _scenePictures.end() ? none : found->second;
}

size_t AssetPreloader::preloadScene(const std::string& sceneName) {
    return preload(picturesOf(sceneName));
}

size_t AssetPreloader::preload(const std::vector<std::string>& names) {
    BackgroundWorker& worker = BackgroundWorker::instance();
    // Loads whose completions were dropped (the engine was torn down) never
    // arrive: with nothing left on the worker, none is on its way.
    if (worker.pending() == 0)
        _loading.clear();
    TextureCache& cache = TextureCache::instance();
    size_t started = 0;
    for (const std::string& name : names) {
        if (name.empty() || _loading.count(name))
            continue;
        if (cache.getTextureForKey(name)) {
            cache.pin(name);  // cached already: kept for the scene to come
            continue;
        }
        auto load = std::make_shared<PictureLoad>(PictureLoad::prepare(name));
        if (load->fullPath.empty() && !load->hasPlaceholder)
            continue;  // nothing to load: the scene's own request reports it
        _loading.insert(name);
        ++started;
        worker.post([load] { load->decode(); },
                    [this, load] {
                        _loading.erase(load->name);
                        TextureCache& textures = TextureCache::instance();
                        if (textures.getTextureForKey(load->name))
                            return;  // the scene asked for it first and loaded it itself
                        if (Texture2D* texture = load->finish()) {
                            textures.addTexture(load->name, texture);
                            textures.pin(load->name);
                        }
                    });
    }
    return started;
}

}  // namespace engine
