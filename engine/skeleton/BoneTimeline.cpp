/*
 * Turns the keyed values of one bone property into writes on that bone's local pose. Each write is
 * computed from the setup pose, not from the current pose, so applying the same time twice gives
 * the same result and nothing builds up from frame to frame. Before the first key the property
 * goes back to its setup value. Only the keyed axes are written, which lets timelines for other
 * properties of the same bone work side by side.
 */
#include "engine/skeleton/BoneTimeline.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

BoneTimeline::BoneTimeline(BoneProperty property, int boneIndex, Keyframes keys)
    : _property(property), _boneIndex(boneIndex), _keys(std::move(keys)) {}

int BoneTimeline::channelCount(BoneProperty property) {
    switch (property) {
        case BoneProperty::Translate:
        case BoneProperty::Scale:
        case BoneProperty::Shear:
            return 2;
        default:
            return 1;
    }
}

// `evaluate` writes one float per channel into `v`, so `_keys` must have been built with the
// channel count that `channelCount` gives for the property, which is at most two.
void BoneTimeline::apply(Skeleton& skeleton, float time) const {
    float v[2] = {0, 0};
    if (!_keys.evaluate(time, v)) {
        setToSetupPose(skeleton);
        return;
    }
    Bone& bone = skeleton.getBones()[size_t(_boneIndex)];
    const BonePose& setup = bone.getData().setup;
    BonePose& pose = bone.getPose();
    switch (_property) {
        // The keyed angle is an offset: a setup rotation of 30 with a key of 15 gives 45, whatever
        // the pose held before.
        case BoneProperty::Rotate:
            pose.rotation = setup.rotation + v[0];
            break;
        case BoneProperty::Translate:
            pose.x = setup.x + v[0];
            pose.y = setup.y + v[1];
            break;
        case BoneProperty::TranslateX:
            pose.x = setup.x + v[0];
            break;
        // A one-axis timeline has a single channel, so its y value arrives in `v[0]`, not `v[1]`.
        case BoneProperty::TranslateY:
            pose.y = setup.y + v[0];
            break;
        // Scale keys are factors: a setup scale of 2 keyed with 1.5 gives 3, and a key of 1 leaves
        // the setup scale as it is.
        case BoneProperty::Scale:
            pose.scaleX = setup.scaleX * v[0];
            pose.scaleY = setup.scaleY * v[1];
            break;
        case BoneProperty::ScaleX:
            pose.scaleX = setup.scaleX * v[0];
            break;
        case BoneProperty::ScaleY:
            pose.scaleY = setup.scaleY * v[0];
            break;
        case BoneProperty::Shear:
            pose.shearX = setup.shearX + v[0];
            pose.shearY = setup.shearY + v[1];
            break;
        case BoneProperty::ShearX:
            pose.shearX = setup.shearX + v[0];
            break;
        case BoneProperty::ShearY:
            pose.shearY = setup.shearY + v[0];
            break;
    }
}

void BoneTimeline::setToSetupPose(Skeleton& skeleton) const {
    Bone& bone = skeleton.getBones()[size_t(_boneIndex)];
    const BonePose& setup = bone.getData().setup;
    BonePose& pose = bone.getPose();
    // Lets the grouped cases below serve three properties each. For Translate it is true and both
    // axes are reset; for TranslateX only x is, so a value set by a separate y timeline survives.
    const bool both = channelCount(_property) == 2;
    switch (_property) {
        case BoneProperty::Rotate:
            pose.rotation = setup.rotation;
            break;
        case BoneProperty::Translate:
        case BoneProperty::TranslateX:
        case BoneProperty::TranslateY:
            if (both || _property == BoneProperty::TranslateX)
                pose.x = setup.x;
            if (both || _property == BoneProperty::TranslateY)
                pose.y = setup.y;
            break;
        case BoneProperty::Scale:
        case BoneProperty::ScaleX:
        case BoneProperty::ScaleY:
            if (both || _property == BoneProperty::ScaleX)
                pose.scaleX = setup.scaleX;
            if (both || _property == BoneProperty::ScaleY)
                pose.scaleY = setup.scaleY;
            break;
        case BoneProperty::Shear:
        case BoneProperty::ShearX:
        case BoneProperty::ShearY:
            if (both || _property == BoneProperty::ShearX)
                pose.shearX = setup.shearX;
            if (both || _property == BoneProperty::ShearY)
                pose.shearY = setup.shearY;
            break;
    }
}

}  // namespace engine
