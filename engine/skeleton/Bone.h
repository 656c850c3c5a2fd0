#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/BonePose.h"

namespace engine {

/// A bone of one skeleton instance: its current local pose and the world
/// transform computed from it (skeleton space, y up).
class Bone {
public:
    explicit Bone(const BoneData& data) : _data(&data), _pose(data.setup) {}

    const BoneData& getData() const { return *_data; }
    BonePose& getPose() { return _pose; }
    const BonePose& getPose() const { return _pose; }
    void setToSetupPose() { _pose = _data->setup; }

    /// Recomputes the world transform from the local pose; `parent` is null
    /// for a root and must already be up to date otherwise.
    void updateWorldTransform(const Bone* parent);

    /// Maps the bone's local space into skeleton space.
    const AffineTransform& getWorldTransform() const { return _world; }
    Vec2 getWorldPosition() const { return Vec2(_world.tx, _world.ty); }
    /// Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float getWorldRotationX() const;

private:
    const BoneData* _data;
    BonePose _pose;
    AffineTransform _world;
};

}  // namespace engine
