#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Bone;

enum class AttachmentType { Region, Mesh };

/// Something a slot shows: textured triangles placed by bones. The texture
/// coordinates are in texels of `getTexture()` (y down from the first row);
/// an attachment without texture (its picture was not found) draws nothing
/// but still counts for the bounds.
class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return _name; }
    AttachmentType getType() const { return _type; }

    /// Multiplies the slot's colour.
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }

    size_t getVertexCount() const { return _uvs.size(); }
    const std::vector<Vec2>& getUVs() const { return _uvs; }
    const std::vector<uint16_t>& getTriangles() const { return _triangles; }

    /// Writes `getVertexCount()` skeleton-space positions to `out`, for an
    /// attachment in a slot following `bones[slotBone]`.
    virtual void computeWorldVertices(std::span<const Bone> bones, int slotBone,
                                      Vec2* out) const = 0;

protected:
    Attachment(std::string name, AttachmentType type) : _name(std::move(name)), _type(type) {}

    std::vector<Vec2> _uvs;
    std::vector<uint16_t> _triangles;

private:
    std::string _name;
    AttachmentType _type;
    Color4F _color;
    RefPtr<Texture2D> _texture;
};

}  // namespace engine
