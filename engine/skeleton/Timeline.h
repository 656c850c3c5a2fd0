#pragma once

namespace engine {

class Skeleton;

/// One keyed property of an animation. Values are relative to the setup
/// pose where that makes sense (bone angles, offsets, scale factors).
class Timeline {
public:
    virtual ~Timeline() = default;

    /// Poses what this timeline keys at `time` seconds into the animation;
    /// before its first key that is the setup pose.
    virtual void apply(Skeleton& skeleton, float time) const = 0;
    /// Puts what this timeline keys back to the setup pose.
    virtual void setToSetupPose(Skeleton& skeleton) const = 0;
    /// The time of the last key.
    virtual float getDuration() const = 0;
};

}  // namespace engine
