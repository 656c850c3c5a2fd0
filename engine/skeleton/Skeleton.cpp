/*
 * Poses one instance of shared skeleton data. The constructor makes one bone and one slot per data
 * record in the data's order, so an index looked up by name in the data also addresses this
 * instance's own vectors. It then takes the setup pose and computes world transforms. Later pose
 * changes reach the computed bounds only after updateWorldTransform() has run again.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.reserve(_data->getBones().size());
    for (const BoneData& bone : _data->getBones())
        _bones.emplace_back(bone);
    _slots.reserve(_data->getSlots().size());
    for (const SlotData& slot : _data->getSlots())
        _slots.emplace_back(slot);
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    const int index = _data->findBoneIndex(name);
    return index < 0 ? nullptr : &_bones[size_t(index)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    // The cast is sound because this overload runs on a non-const Skeleton, so the slot found is
    // not const either.
    return const_cast<Slot*>(std::as_const(*this).findSlot(name));
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    const int index = _data->findSlotIndex(name);
    return index < 0 ? nullptr : &_slots[size_t(index)];
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const {
    const Skin* skin = _data->getDefaultSkin();
    return skin ? skin->getAttachment(slotIndex, name) : nullptr;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].setColor(_slots[i].getData().color);
        setSlotAttachmentToSetupPose(int(i));
    }
    setDrawOrderToSetupPose();
}

void Skeleton::setSlotAttachmentToSetupPose(int slotIndex) {
    Slot& slot = _slots[size_t(slotIndex)];
    const std::string& name = slot.getData().attachmentName;
    // An empty name in the data means the slot starts with nothing shown. A name the default skin
    // lacks ends the same way, since getAttachment() gives null.
    slot.setAttachment(name.empty() ? nullptr : getAttachment(slotIndex, name));
}

void Skeleton::setDrawOrderToSetupPose() {
    _drawOrder.resize(_slots.size());
    // Slots are drawn in index order at setup: three slots give 0, 1, 2.
    std::iota(_drawOrder.begin(), _drawOrder.end(), 0);
}

void Skeleton::updateWorldTransform() {
    // One forward pass is enough only while each parent stands before its children in the data;
    // otherwise a child would combine with its parent's transform from the previous pass. A
    // negative parent index marks a root, which gets null.
    for (Bone& bone : _bones) {
        const int parent = bone.getData().parentIndex;
        bone.updateWorldTransform(parent < 0 ? nullptr : &_bones[size_t(parent)]);
    }
}

Rect Skeleton::computeBounds() const {
    // The limits start inverted, so the first vertex replaces all four. Vertices (-2, 1) and (3,
    // 5) end as origin (-2, 1) and size 5 by 4.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<Vec2> vertices;
    for (const Slot& slot : _slots) {
        const Attachment* attachment = slot.getAttachment();
        if (!attachment)
            continue;
        vertices.resize(attachment->getVertexCount());
        attachment->computeWorldVertices(_bones, slot.getData().boneIndex, vertices.data());
        for (const Vec2& v : vertices) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    // Still inverted means no vertex was seen; subtracting then would give a nonsense size.
    if (minX > maxX || minY > maxY)
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
