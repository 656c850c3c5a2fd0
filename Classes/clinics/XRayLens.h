#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

/// A magnifier that sees under the skin: hidden layers are drawn into an
/// off-screen snapshot, and the lens shows the part of the snapshot under
/// it. The part is a texture rectangle of the snapshot, moved back inside
/// the snapshot where the lens stands near an edge, so the lens never shows
/// texture that is not there.
class XRayLens {
public:
    /// The lens picture's tag on its parent.
    static constexpr int kPictureTag = 300;
    static constexpr int kPictureZ = 20;

    /// `snapshot` is the scene's off-screen target; `lens` the glass whose
    /// size and place the picture takes (a child of `pictureParent`).
    void setup(engine::RenderTexture* snapshot, engine::Node* pictureParent, engine::Sprite* lens);

    /// Clears the snapshot and draws `layers` into it; they are shown for
    /// the drawing only and hidden again.
    void snap(const std::vector<engine::Node*>& layers) const;
    /// Replaces the lens picture with the snapshot's part at `corner` (the
    /// rectangle's origin), the lens's size less `inset` on each axis.
    void showAt(const engine::Vec2& corner, float inset);
    void removePicture() const;
    engine::Sprite* getPicture() const;

    /// `rect` moved and, where it is larger, cut down to lie within a texture
    /// of `bounds`.
    static engine::Rect clampedInto(const engine::Rect& rect, const engine::Size& bounds);

private:
    engine::RenderTexture* Snapshot = nullptr;
    engine::Node* Picture_Parent = nullptr;
    engine::Sprite* Lens = nullptr;
};
