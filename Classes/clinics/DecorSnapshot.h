#pragma once

#include <vector>

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

/// Window-sized render targets of the decoration scenes: the canvas they
/// paint on and the shots of the photo.
class DecorSnapshot {
public:
    DecorSnapshot() = delete;

    /// A transparent target of the window's size, standing at the centre of
    /// the design area.
    static engine::RenderTexture* windowTarget();
    /// `subject` drawn into a new window target without the `hidden` nodes
    /// (null entries are skipped), which show again as they were.
    static engine::RenderTexture* take(engine::Node* subject,
                                       const std::vector<engine::Node*>& hidden);
};
