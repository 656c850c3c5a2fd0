#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

/// Everything loaded from one skeleton file: the setup pose (bones, slots,
/// skins) and the animations, in the file's order. Shared, never changed
/// once loaded, by every skeleton node made from it. Empty data (no bones,
/// no animations) stands for a file that could not be loaded.
class SkeletonData {
public:
    explicit SkeletonData(std::string name) : _name(std::move(name)) {}
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    /// The file name the data was loaded under.
    const std::string& getName() const { return _name; }
    bool isEmpty() const { return _bones.empty(); }

    const std::vector<BoneData>& getBones() const { return _bones; }
    const std::vector<SlotData>& getSlots() const { return _slots; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return _skins; }
    const std::vector<AnimationClip>& getAnimations() const { return _animations; }

    /// Index by exact name, or -1.
    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const AnimationClip* findAnimation(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    /// The skin attachments are taken from: "default", else the first one.
    const Skin* getDefaultSkin() const;

    /// The bounds of the setup pose in skeleton space (all attachments,
    /// whatever their colour).
    const Rect& getSetupBounds() const { return _setupBounds; }
    /// The atlas the attachments were taken from (null if none).
    const std::shared_ptr<const Atlas>& getAtlas() const { return _atlas; }
    /// The scale the file was loaded at.
    float getScale() const { return _scale; }

    // --- building (readers) -----------------------------------------------
    void addBone(BoneData bone);
    void addSlot(SlotData slot);
    Skin& addSkin(std::unique_ptr<Skin> skin);
    void addAnimation(AnimationClip animation);
    void setSetupBounds(const Rect& bounds) { _setupBounds = bounds; }
    void setAtlas(std::shared_ptr<const Atlas> atlas) { _atlas = std::move(atlas); }
    void setScale(float scale) { _scale = scale; }

private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<std::unique_ptr<Skin>> _skins;
    std::vector<AnimationClip> _animations;
    std::unordered_map<std::string, int> _boneIndex;
    std::unordered_map<std::string, int> _slotIndex;
    std::unordered_map<std::string, size_t> _animationIndex;
    Rect _setupBounds;
    std::shared_ptr<const Atlas> _atlas;
    float _scale = 1;
};

}  // namespace engine
