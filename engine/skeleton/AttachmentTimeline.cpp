/*
 * Holds parallel lists of key times and attachment names and shows the latest key's attachment,
 * without blending.
 */
#include "engine/skeleton/AttachmentTimeline.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

void AttachmentTimeline::addKey(float time, std::optional<std::string> attachmentName) {
    _times.push_back(time);
    _names.push_back(std::move(attachmentName));
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time) const {
    // Finds the first key later than the time; the one before it applies. With keys at 0, 1 and 1,
    // time 1 picks the last.
    const auto after = std::upper_bound(_times.begin(), _times.end(), time);
    if (after == _times.begin()) {
        setToSetupPose(skeleton);
        return;
    }
    const auto& name = _names[size_t(after - _times.begin()) - 1];
    skeleton.getSlots()[size_t(_slotIndex)].setAttachment(
        name ? skeleton.getAttachment(_slotIndex, *name) : nullptr);
}

void AttachmentTimeline::setToSetupPose(Skeleton& skeleton) const {
    skeleton.setSlotAttachmentToSetupPose(_slotIndex);
}

}  // namespace engine
