#pragma once

#include <vector>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

namespace engine {

/// Textured triangles whose vertices follow the slot's bone (unweighted) or
/// a weighted blend of several bones.
class MeshAttachment : public Attachment {
public:
    /// One bone's share of a weighted vertex: the vertex position in that
    /// bone's space and its weight.
    struct Weight {
        int bone = 0;
        Vec2 position;
        float weight = 0;
    };

    explicit MeshAttachment(std::string name);

    /// Vertices in the slot's bone's space.
    void setVertices(std::vector<Vec2> positions);
    /// Vertex i blends `weights[firstWeight[i]]` up to `weights[firstWeight[i + 1]]`;
    /// `firstWeight` has one entry more than there are vertices.
    void setWeightedVertices(std::vector<Weight> weights, std::vector<uint32_t> firstWeight);
    bool isWeighted() const { return !_firstWeight.empty(); }

    /// Texture coordinates 0 to 1 across the original picture (y down), one
    /// per vertex.
    void setRegionUVs(std::vector<Vec2> uvs) { _regionUVs = std::move(uvs); }
    const std::vector<Vec2>& getRegionUVs() const { return _regionUVs; }
    /// Vertex indices, three per triangle.
    void setTriangles(std::vector<uint16_t> triangles) { _triangles = std::move(triangles); }

    /// Maps the region UVs into `region` of `atlas`; null: untextured.
    void setRegion(const Atlas* atlas, const AtlasRegion* region);

    /// Takes the vertices, UVs and triangles of `parent` (a linked mesh).
    void copyGeometry(const MeshAttachment& parent);

    void computeWorldVertices(std::span<const Bone> bones, int slotBone, Vec2* out) const override;

private:
    std::vector<Vec2> _positions;
    std::vector<Weight> _weights;
    std::vector<uint32_t> _firstWeight;
    std::vector<Vec2> _regionUVs;
};

}  // namespace engine
