#pragma once

#include <array>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

namespace engine {

/// A picture on a quad, placed in its bone's space.
class RegionAttachment : public Attachment {
public:
    /// Where the picture's centre sits in the bone's space and how big it is
    /// (skeleton units, degrees counter-clockwise).
    struct Placement {
        float x = 0;
        float y = 0;
        float rotation = 0;
        float scaleX = 1;
        float scaleY = 1;
        float width = 0;
        float height = 0;
    };

    RegionAttachment(std::string name, const Placement& placement);

    /// Shows `region` of `atlas`; without a region the quad covers the
    /// placement's width x height and has no texture.
    void setRegion(const Atlas* atlas, const AtlasRegion* region);

    const Placement& getPlacement() const { return _placement; }
    /// The corners in the bone's space: bottom-left, top-left, top-right, bottom-right.
    const std::array<Vec2, 4>& getCorners() const { return _corners; }

    void computeWorldVertices(std::span<const Bone> bones, int slotBone, Vec2* out) const override;

private:
    Placement _placement;
    std::array<Vec2, 4> _corners;
};

}  // namespace engine
