#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

/// One posable instance of shared skeleton data: its own bones, slots
/// (colours, attachments) and drawing order. Starts in the setup pose.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& getSharedData() const { return _data; }

    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    /// Slot indices, first drawn first.
    const std::vector<int>& getDrawOrder() const { return _drawOrder; }
    void setDrawOrder(const std::vector<int>& order) { _drawOrder = order; }

    /// By exact name; null when absent.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;

    /// The default skin's attachment of that name for the slot, or null.
    const Attachment* getAttachment(int slotIndex, std::string_view name) const;

    /// Bones, slot colours, attachments and drawing order as set up.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setSlotAttachmentToSetupPose(int slotIndex);
    void setDrawOrderToSetupPose();

    /// Recomputes every bone's world transform, parents first.
    void updateWorldTransform();

    /// The bounds of every attachment shown now, in skeleton space, at the
    /// last computed world transforms; an empty rectangle when none.
    Rect computeBounds() const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
};

}  // namespace engine
