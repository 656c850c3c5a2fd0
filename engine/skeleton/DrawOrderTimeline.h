#pragma once

#include <cstddef>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

/// Keys the order in which slots are drawn.
class DrawOrderTimeline : public Timeline {
public:
    /// `order` lists every slot index once, first drawn first; empty means
    /// the setup order. Times must not decrease.
    void addKey(float time, std::vector<int> order);
    size_t getKeyCount() const { return _times.size(); }

    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }

private:
    std::vector<float> _times;
    std::vector<std::vector<int>> _orders;
};

}  // namespace engine
