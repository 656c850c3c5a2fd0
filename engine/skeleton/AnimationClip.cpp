/*
 * Applies a time, or the setup pose, to a skeleton through the clip's timelines in their stored
 * order.
 */
#include "engine/skeleton/AnimationClip.h"

#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                             float duration)
    : _name(std::move(name)), _timelines(std::move(timelines)), _duration(duration) {}

void AnimationClip::apply(Skeleton& skeleton, float time, bool loop) const {
    // Looping 2.5 s into a 1 s clip gives 0.5, and exactly 1 s gives 0; the duration test avoids
    // fmod by zero.
    if (loop && _duration > 0)
        time = std::fmod(time, _duration);
    for (const auto& timeline : _timelines)
        timeline->apply(skeleton, time);
}

void AnimationClip::setToSetupPose(Skeleton& skeleton) const {
    for (const auto& timeline : _timelines)
        timeline->setToSetupPose(skeleton);
}

}  // namespace engine
