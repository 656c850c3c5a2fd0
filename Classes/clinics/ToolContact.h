#pragma once

namespace engine {
class Node;
struct Vec2;
}  // namespace engine

/// How a tool finds what it works on. A tool's tip meets a target when their
/// bounding boxes intersect (edges touching count); a distance is the one
/// between the two positions. Both nodes must share a parent, so that their
/// boxes and positions are in one space.
class ToolContact {
public:
    ToolContact() = delete;

    static bool meets(const engine::Node* tip, const engine::Node* target);
    /// True when the positions are strictly less than `distance` apart.
    static bool closerThan(const engine::Node* tip, const engine::Node* target, float distance);
    /// True when `point`, in the node's parent space, lies in its bounding box.
    static bool contains(const engine::Node* node, const engine::Vec2& point);
};
