#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

/// Keys which attachment a slot shows (no name: none).
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : _slotIndex(slotIndex) {}

    /// Times must not decrease.
    void addKey(float time, std::optional<std::string> attachmentName);
    size_t getKeyCount() const { return _times.size(); }

    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }

private:
    int _slotIndex;
    std::vector<float> _times;
    std::vector<std::optional<std::string>> _names;
};

}  // namespace engine
