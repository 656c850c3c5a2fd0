#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

class Skeleton;

/// A named set of timelines. Its duration is the time of its last key,
/// counting also the keys of timelines that are read but not played
/// (events, constraints, deformations).
class AnimationClip {
public:
    AnimationClip(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                  float duration);

    const std::string& getName() const { return _name; }
    /// Seconds.
    float getDuration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }

    /// Poses the skeleton at `time` seconds (wrapped into the duration when
    /// looping).
    void apply(Skeleton& skeleton, float time, bool loop) const;
    /// Puts everything the animation keys back to the setup pose.
    void setToSetupPose(Skeleton& skeleton) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    float _duration;
};

}  // namespace engine
