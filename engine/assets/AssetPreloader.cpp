#include "engine/assets/AssetPreloader.h"

#include <algorithm>

#include "engine/base/BackgroundWorker.h"
#include "engine/render/TextureCache.h"

namespace engine {

AssetPreloader& AssetPreloader::instance() {
    static AssetPreloader preloader;
    return preloader;
}

Scene* AssetPreloader::recordBuild(const std::string& sceneName,
                                   const std::function<Scene*()>& factory) {
    std::vector<std::string>& noted = _scenePictures[sceneName];
    TextureCache& cache = TextureCache::instance();
    cache.setRequestObserver([&noted](const std::string& name) {
        if (std::find(noted.begin(), noted.end(), name) == noted.end())
            noted.push_back(name);
    });
    Scene* scene = factory ? factory() : nullptr;
    cache.setRequestObserver(nullptr);
    return scene;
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
