/*
 * Holds mesh vertices in one of two forms, plain positions on the slot's bone or weighted
 * positions on several bones, and turns them into world positions. Setting one form clears the
 * other, and a filled `_firstWeight` is what marks a mesh as weighted. Texture coordinates are
 * kept relative to the original picture and mapped into an atlas separately.
 */
#include "engine/skeleton/MeshAttachment.h"

#include "engine/skeleton/Bone.h"

namespace engine {

MeshAttachment::MeshAttachment(std::string name)
    : Attachment(std::move(name), AttachmentType::Mesh) {}

void MeshAttachment::setVertices(std::vector<Vec2> positions) {
    _positions = std::move(positions);
    _weights.clear();
    _firstWeight.clear();
}

void MeshAttachment::setWeightedVertices(std::vector<Weight> weights,
                                         std::vector<uint32_t> firstWeight) {
    _positions.clear();
    _weights = std::move(weights);
    _firstWeight = std::move(firstWeight);
}

// Reads `_regionUVs`, so those must be set first; changing them later needs another call to
// refresh `_uvs`.
void MeshAttachment::setRegion(const Atlas* atlas, const AtlasRegion* region) {
    _uvs.resize(_regionUVs.size());
    if (!atlas || !region) {
        _uvs = _regionUVs;
        setTexture(nullptr);
        return;
    }
    // The UVs span the original picture; the packed part starts at its
    // offset, measured from the original's bottom-left.
    const auto originalWidth = float(region->originalWidth);
    const auto originalHeight = float(region->originalHeight);
    // Turns the offset from the bottom into the strip trimmed off the top, because UVs run
    // downwards. With an original height of 100, `offsetY` 10 and a packed height of 60, `top` is
    // 30, so a UV y of 0.5 lands 20 below the packed top.
    const float top = originalHeight - region->offsetY - float(region->height);
    for (size_t i = 0; i < _regionUVs.size(); ++i) {
        const Vec2 uv = _regionUVs[i];
        _uvs[i] = atlas->texel(*region, uv.x * originalWidth - region->offsetX,
                               uv.y * originalHeight - top);
    }
    setTexture(atlas->getTexture(*region));
}

void MeshAttachment::copyGeometry(const MeshAttachment& parent) {
    _positions = parent._positions;
    _weights = parent._weights;
    _firstWeight = parent._firstWeight;
    _regionUVs = parent._regionUVs;
    _triangles = parent._triangles;
    // Starts from the unmapped UVs, not the parent's atlas coordinates, since the linked mesh may
    // show another region; `setRegion` then maps them.
    _uvs = parent._regionUVs;
}

void MeshAttachment::computeWorldVertices(std::span<const Bone> bones, int slotBone,
                                          Vec2* out) const {
    if (!isWeighted()) {
        const AffineTransform& world = bones[size_t(slotBone)].getWorldTransform();
        for (size_t i = 0; i < _positions.size(); ++i)
            out[i] = world.apply(_positions[i]);
        return;
    }
    // The extra last entry closes the final range: {0, 2, 3} means two vertices, the first
    // blending weights 0 and 1, the second using weight 2.
    const size_t count = _firstWeight.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        Vec2 sum;
        // The sum is not divided by the total weight, so a vertex's weights have to add up to 1
        // for a true blend.
        for (uint32_t w = _firstWeight[i]; w < _firstWeight[i + 1]; ++w) {
            const Weight& weight = _weights[w];
            sum += bones[size_t(weight.bone)].getWorldTransform().apply(weight.position) *
                   weight.weight;
        }
        out[i] = sum;
    }
}

}  // namespace engine
