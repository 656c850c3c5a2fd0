#pragma once

#include "engine/skeleton/Keyframes.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

/// The bone properties an animation can key. Rotations and shears add
/// degrees to the setup pose, translations add skeleton units, scales
/// multiply the setup scale.
enum class BoneProperty {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY,
};

/// Keys one property of one bone (two channels, x and y, for the
/// two-axis properties).
class BoneTimeline : public Timeline {
public:
    BoneTimeline(BoneProperty property, int boneIndex, Keyframes keys);

    /// 2 for Translate, Scale and Shear, 1 otherwise.
    static int channelCount(BoneProperty property);

    BoneProperty getProperty() const { return _property; }
    int getBoneIndex() const { return _boneIndex; }
    const Keyframes& getKeys() const { return _keys; }

    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
    float getDuration() const override { return _keys.getLastTime(); }

private:
    BoneProperty _property;
    int _boneIndex;
    Keyframes _keys;
};

}  // namespace engine
