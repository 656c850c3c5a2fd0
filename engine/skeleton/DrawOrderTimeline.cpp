/*
 * Switches a skeleton between whole draw orders at keyed times, with no blending: an order holds
 * until the next key. Times and orders are parallel lists that grow together in `addKey`.
 */
#include "engine/skeleton/DrawOrderTimeline.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

void DrawOrderTimeline::addKey(float time, std::vector<int> order) {
    _times.push_back(time);
    _orders.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time) const {
    const auto after = std::upper_bound(_times.begin(), _times.end(), time);
    if (after == _times.begin()) {
        setToSetupPose(skeleton);
        return;
    }
    // With keys at 0, 1 and 2 and a time of 1, `after` points at index 2, so key 1 is used: a key
    // counts from its exact time.
    const std::vector<int>& order = _orders[size_t(after - _times.begin()) - 1];
    if (order.empty()) {
        skeleton.setDrawOrderToSetupPose();
    } else {
        skeleton.setDrawOrder(order);
    }
}

void DrawOrderTimeline::setToSetupPose(Skeleton& skeleton) const {
    skeleton.setDrawOrderToSetupPose();
}

}  // namespace engine
