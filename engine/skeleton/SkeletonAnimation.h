#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawer.h"

namespace engine {

/// A skeleton on the screen: shared data with its own pose, slot colours
/// and animation tracks, advanced by the engine clock while the node is in
/// the running scene.
///
/// Placement: the skeleton's origin sits at the node's position, and scale
/// and rotation pivot about it. The content size is the setup pose's
/// bounds and the anchor is -min / size of those bounds, so that
/// getBoundingBox() gives the setup-pose bounds in the parent's space.
/// Drawn colours are slot colour x attachment colour x node colour x
/// displayed opacity; a slot with alpha 0 draws nothing.
class SkeletonAnimation : public Node {
public:
    /// A new node on the cached data of `jsonFile` (loaded on first use; the
    /// atlas and scale of that first load stay). Autoreleased; a file that
    /// cannot be loaded gives an empty skeleton (no slots, no animations).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1);
    /// A new node on `data` (null: empty data). Autoreleased.
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    bool initWithData(std::shared_ptr<const SkeletonData> data);

    // --- animations ---------------------------------------------------------
    /// Plays the named animation on `track` from its start, replacing what
    /// the track plays and its queue. An unknown name (or a track outside
    /// 0 to 63) is logged and changes nothing; false then.
    bool setAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation on `track` (see AnimationState::addAnimation
    /// for the delay). Unknown names are logged and change nothing.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Empties every track and returns the pose to the setup pose at once.
    /// Slot colours that no animation keyed (e.g. set by hand) stay.
    void clearTracks();
    /// The entry playing on `track`, or null.
    const TrackEntry* getCurrent(int track = 0) const { return _state.getCurrent(track); }
    AnimationState& getState() { return _state; }

    // --- pose ---------------------------------------------------------------
    /// By exact name; null when absent.
    Slot* findSlot(std::string_view name) { return _skeleton->findSlot(name); }
    Bone* findBone(std::string_view name) { return _skeleton->findBone(name); }
    Skeleton& getSkeleton() { return *_skeleton; }
    const Skeleton& getSkeleton() const { return *_skeleton; }
    /// The shared data, with the animations (name and duration) in the
    /// file's order.
    const std::shared_ptr<const SkeletonData>& getSkeletonData() const { return _data; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    SkeletonAnimation() = default;

private:
    bool checkTrack(int track) const;

    std::shared_ptr<const SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    AnimationState _state;
    SkeletonDrawer _drawer;
};

}  // namespace engine
