/*
 * Places a picture on a quad of four corners in the bone's space and carries it into the world.
 * The corners and texture coordinates are worked out once in `setRegion`, so the work left for
 * each frame is four transforms. Corners, UVs and triangle indices share one corner order and must
 * change together.
 */
#include "engine/skeleton/RegionAttachment.h"

#include <cmath>

#include "engine/skeleton/Bone.h"

namespace engine {

RegionAttachment::RegionAttachment(std::string name, const Placement& placement)
    : Attachment(std::move(name), AttachmentType::Region), _placement(placement) {
    // Two triangles that share the diagonal from bottom-left to top-right.
    _triangles = {0, 1, 2, 2, 3, 0};
    // Gives the quad valid corners and UVs before a region is chosen; it relies on `_placement`
    // being set already.
    setRegion(nullptr, nullptr);
}

void RegionAttachment::setRegion(const Atlas* atlas, const AtlasRegion* region) {
    const Placement& p = _placement;
    // The placement's size is that of the original picture; a trimmed region
    // covers only its packed part, shifted by its offset.
    float originalWidth = p.width, originalHeight = p.height;
    float packedWidth = p.width, packedHeight = p.height;
    float offsetX = 0, offsetY = 0;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        originalWidth = float(region->originalWidth);
        originalHeight = float(region->originalHeight);
        packedWidth = float(region->width);
        packedHeight = float(region->height);
        offsetX = region->offsetX;
        offsetY = region->offsetY;
    }
    // Skeleton units per pixel of the original picture. A width of 50 for 100 original pixels
    // gives 0.5; with `offsetX` 10 and a packed width of 60, `left` is -25 + 5 = -20 and `right`
    // is 10. An empty size gives 0 instead of a division by zero.
    const float unitX = originalWidth > 0 ? p.width / originalWidth * p.scaleX : 0;
    const float unitY = originalHeight > 0 ? p.height / originalHeight * p.scaleY : 0;
    const float left = -p.width / 2 * p.scaleX + offsetX * unitX;
    const float bottom = -p.height / 2 * p.scaleY + offsetY * unitY;
    const float right = left + packedWidth * unitX;
    const float top = bottom + packedHeight * unitY;

    const float cosine = std::cos(degreesToRadians(p.rotation));
    const float sine = std::sin(degreesToRadians(p.rotation));
    // The scale is already in the coordinates, so this rotates about the picture's centre and only
    // then moves it to its place.
    const auto place = [&](float x, float y) {
        return Vec2(x * cosine - y * sine + p.x, x * sine + y * cosine + p.y);
    };
    _corners = {place(left, bottom), place(left, top), place(right, top), place(right, bottom)};

    if (atlas && region) {
        const auto w = float(region->width), h = float(region->height);
        // Same order as `_corners`. Texel y grows downwards, so the bottom corners use `h` and the
        // top ones 0.
        _uvs = {atlas->texel(*region, 0, h), atlas->texel(*region, 0, 0),
                atlas->texel(*region, w, 0), atlas->texel(*region, w, h)};
        setTexture(atlas->getTexture(*region));
    } else {
        _uvs.assign(4, Vec2());
        setTexture(nullptr);
    }
}

void RegionAttachment::computeWorldVertices(std::span<const Bone> bones, int slotBone,
                                            Vec2* out) const {
    // Uses the bone's world transform as it stands, so that must be up to date; `out` needs room
    // for four points.
    const AffineTransform& world = bones[size_t(slotBone)].getWorldTransform();
    for (size_t i = 0; i < 4; ++i)
        out[i] = world.apply(_corners[i]);
}

}  // namespace engine
