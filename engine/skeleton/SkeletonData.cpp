/*
 * Stores a skeleton's records in the order they are added, with maps from name to position for
 * bones, slots and animations. The add methods take each index from the current vector size, so
 * the order of calls fixes the indices the find methods return.
 */
#include "engine/skeleton/SkeletonData.h"

#include <utility>

namespace engine {
namespace {

template <class Map>
auto findIn(const Map& map, std::string_view name) {
    // The maps are keyed by std::string, so the view is copied into a temporary key for the
    // lookup.
    return map.find(std::string(name));
}

}  // namespace

int SkeletonData::findBoneIndex(std::string_view name) const {
    const auto it = findIn(_boneIndex, name);
    return it == _boneIndex.end() ? -1 : it->second;
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    const auto it = findIn(_slotIndex, name);
    return it == _slotIndex.end() ? -1 : it->second;
}

const AnimationClip* SkeletonData::findAnimation(std::string_view name) const {
    const auto it = findIn(_animationIndex, name);
    return it == _animationIndex.end() ? nullptr : &_animations[it->second];
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& skin : _skins) {
        if (skin->getName() == name)
            return skin.get();
    }
    return nullptr;
}

const Skin* SkeletonData::getDefaultSkin() const {
    if (const Skin* skin = findSkin("default"))
        return skin;
    return _skins.empty() ? nullptr : _skins.front().get();
}

void SkeletonData::addBone(BoneData bone) {
    bone.index = int(_bones.size());
    // When names repeat, the first bone keeps the name; later ones can be reached by index only.
    // The name must be read before the bone is moved away below.
    _boneIndex.try_emplace(bone.name, bone.index);
    _bones.push_back(std::move(bone));
}

void SkeletonData::addSlot(SlotData slot) {
    slot.index = int(_slots.size());
    _slotIndex.try_emplace(slot.name, slot.index);
    _slots.push_back(std::move(slot));
}

Skin& SkeletonData::addSkin(std::unique_ptr<Skin> skin) {
    _skins.push_back(std::move(skin));
    // The skin lives behind its own pointer, so this reference stays good when _skins grows.
    return *_skins.back();
}

void SkeletonData::addAnimation(AnimationClip animation) {
    _animationIndex.try_emplace(animation.getName(), _animations.size());
    _animations.push_back(std::move(animation));
}

}  // namespace engine
