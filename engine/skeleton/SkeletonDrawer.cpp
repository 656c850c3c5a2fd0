/*
 * Walks the slots in drawing order and gathers their triangles into one pending batch. The batch
 * is flushed to the renderer when texture or blend changes, when its vertices would outgrow 16-bit
 * indices, and at the end. Only neighbours are merged, so the drawing order survives batching.
 * Vertices are taken from the bones' world transforms, which must be up to date before the call.
 */
#include "engine/skeleton/SkeletonDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

uint8_t toByte(float component) {
    // Clamping comes first because products of colours can exceed 1 and would wrap in a byte. A
    // component of 0.5 becomes 127.5 and rounds to 128.
    return uint8_t(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

// Pictures in memory are premultiplied, so the blend factors are the
// premultiplied forms of each mode.
BlendFunc blendFor(SlotBlend blend) {
    switch (blend) {
        case SlotBlend::Additive:
            return {BlendFactor::One, BlendFactor::One};
        case SlotBlend::Multiply:
            return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
        case SlotBlend::Screen:
            return {BlendFactor::One, BlendFactor::OneMinusSrcColor};
        case SlotBlend::Normal:
            // Leaves the switch for the shared return, where a value outside the listed modes
            // would land too.
            break;
    }
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

}  // namespace

void SkeletonDrawer::draw(const Skeleton& skeleton, Renderer& renderer,
                          const AffineTransform& toTarget, const Color4F& tint) {
    _lastCommandCount = 0;
    _batch = TrianglesCommand{};
    const std::vector<Slot>& slots = skeleton.getSlots();
    for (const int slotIndex : skeleton.getDrawOrder()) {
        const Slot& slot = slots[size_t(slotIndex)];
        const Attachment* attachment = slot.getAttachment();
        if (!attachment || !attachment->getTexture())
            continue;
        const Color4F& s = slot.getColor();
        const Color4F& a = attachment->getColor();
        const float alpha = s.a * a.a * tint.a;
        if (alpha <= 0)
            continue;
        const Color4B color{toByte(s.r * a.r * tint.r), toByte(s.g * a.g * tint.g),
                            toByte(s.b * a.b * tint.b), toByte(alpha)};
        // A small positive alpha can still round to nothing: 0.001 is 0.255 of a byte step, hence
        // 0.
        if (color.a == 0)
            continue;

        const size_t count = attachment->getVertexCount();
        const BlendFunc blend = blendFor(slot.getData().blend);
        // With 65000 vertices gathered, 600 more would make 65600, above 65535, so a new command
        // starts even for the same texture and blend.
        if (_batch.texture != attachment->getTexture() || _batch.blend != blend ||
            _batch.vertices.size() + count > std::numeric_limits<uint16_t>::max()) {
            flush(renderer);
            // Set after the flush, because flush() resets the whole batch.
            _batch.texture = attachment->getTexture();
            _batch.blend = blend;
        }

        _world.resize(count);
        attachment->computeWorldVertices(skeleton.getBones(), slot.getData().boneIndex,
                                         _world.data());
        // Taken before this attachment's vertices go in. Its own indices start at 0, so with 4
        // vertices already gathered, triangle 0, 1, 2 becomes 4, 5, 6.
        const auto base = uint16_t(_batch.vertices.size());
        const std::vector<Vec2>& uvs = attachment->getUVs();
        for (size_t i = 0; i < count; ++i) {
            _batch.vertices.push_back(Vertex{toTarget.apply(_world[i]), uvs[i], color});
        }
        for (const uint16_t index : attachment->getTriangles()) {
            _batch.indices.push_back(uint16_t(base + index));
        }
    }
    // The last batch has no successor to push it out.
    flush(renderer);
}

void SkeletonDrawer::flush(Renderer& renderer) {
    if (!_batch.indices.empty()) {
        renderer.addTriangles(std::move(_batch));
        ++_lastCommandCount;
    }
    // The batch was moved from, so it is given a known empty state before it is filled again.
    _batch = TrianglesCommand{};
}

}  // namespace engine
