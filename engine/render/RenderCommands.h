#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"

namespace engine {

// The renderer's queued commands, shared by its parts in engine/render.
// Queued commands hold their textures: a node may release its picture (or
// die) between queuing and drawing.
struct QueuedQuad {
    QuadCommand quad;
    RefPtr<Texture2D> texture;
};
struct QueuedTriangles {
    TrianglesCommand triangles;
    RefPtr<Texture2D> texture;
};
struct QueuedCustom {
    std::function<void(Texture2D& target)> run;
};
struct QueuedBegin {
    RefPtr<Texture2D> target;
    bool mayWait = false;  ///< its draws may wait for their pictures' pixels
};
struct QueuedEnd {};
struct QueuedClear {
    Color4F color;
};
struct QueuedColorMask {
    bool alphaOnly;
};

using Command = std::variant<QueuedQuad, QueuedTriangles, QueuedCustom, QueuedBegin, QueuedEnd,
                             QueuedClear, QueuedColorMask>;

/// The texture a draw reads, or null.
inline const Texture2D* textureOf(const Command& command) {
    if (const auto* q = std::get_if<QueuedQuad>(&command))
        return q->texture.get();
    if (const auto* t = std::get_if<QueuedTriangles>(&command))
        return t->texture.get();
    return nullptr;
}

}  // namespace engine
