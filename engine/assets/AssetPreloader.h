#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scene;

/// Warms the texture cache for a scene that is about to be built, so that
/// building it takes no decoding: its pictures are read and decoded (or their
/// stand-ins synthesised) on the background worker while the running scene
/// goes on (fades, waits out a delay), and land in the cache on the main
/// thread, pinned there until the next scene change has passed. Which
/// pictures a scene asks for is learned from its first build (recordBuild),
/// or, as the director reports scene changes, from what the frame that asked
/// for a scene had loaded by then (a scene builds all its nodes in one go,
/// just before it is handed to the director); which scenes follow which is
/// learned the same way, so that when a scene starts, the pictures of the
/// scenes that followed it before are warmed (within the cache's budget).
/// When a scene is asked for, the pictures of the catalog's sections that
/// name it are warmed too, a few each frame from the next frame end on, so
/// that what a first visit loads after its build finds them decoded.
class AssetPreloader {
public:
    static AssetPreloader& instance();
    AssetPreloader();

    // --- told by the director ---------------------------------------------
    /// A frame's work is done: what is asked for from now on (touch
    /// handlers, the next frame's callbacks) belongs to what comes next.
    /// Also starts the next few pictures of the catalog's sections of a
    /// scene asked for, a few a frame, so that no frame pays for all of them,
    /// while the cache stays within a quarter of its budget.
    void frameEnded();
    /// The running scene `from` asked for scene `to`, built just now.
    void sceneRequested(const std::string& from, const std::string& to);
    /// `name` is the running scene now (the one before is gone): warms what
    /// the scenes that followed it before will need.
    void sceneStarted(const std::string& name);

    /// Builds a scene through `factory` and notes under `sceneName` every
    /// picture the build asks the texture cache for; the scene (or null) is
    /// returned.
    Scene* recordBuild(const std::string& sceneName, const std::function<Scene*()>& factory);
    /// The pictures noted for `sceneName`, in the order first asked for.
    const std::vector<std::string>& picturesOf(const std::string& sceneName) const;
    /// Forgets every scene's pictures and followers.
    void forgetScenes() {
        _scenePictures.clear();
        _followers.clear();
        _catalogQueue.clear();
    }

    /// Starts loading the noted pictures of `sceneName` that are not cached
    /// (or on their way). The number of pictures started.
    size_t preloadScene(const std::string& sceneName);
    size_t preload(const std::vector<std::string>& names);
    /// Catalog pictures waiting to be started by the frames to come.
    size_t catalogQueued() const { return _catalogQueue.size(); }
    /// Pictures started and not yet in the cache.
    size_t loading() const { return _loading.size(); }

private:
    /// The names of `wanted` not cached or on their way, as far as the cache
    /// stays within `room` bytes (`budgetReached` tells whether one did not fit).
    std::vector<std::string> fittingBudget(const std::vector<std::string>& wanted, size_t room,
                                           bool* budgetReached = nullptr);
    void notePictures(const std::string& sceneName, const std::vector<std::string>& names);

    std::unordered_map<std::string, std::vector<std::string>> _scenePictures;
    std::unordered_map<std::string, std::vector<std::string>> _followers;
    std::unordered_set<std::string> _loading;
    std::vector<std::string> _askedThisFrame;
    std::vector<std::string> _catalogQueue;          ///< started from the back, a few a frame
    std::vector<std::string>* _recording = nullptr;  ///< recordBuild's list while it runs
};

}  // namespace engine
