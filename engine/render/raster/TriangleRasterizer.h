#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Occlusion;

/// Draws textured, vertex-coloured triangles (skeleton meshes, particles) row
/// by row: a pixel belongs to a triangle when its centre lies inside (an edge
/// shared by two triangles gives its pixels to exactly one of them). Texture
/// coordinates are affine across a triangle, so each row is sampled by
/// AffineSampler; vertex colours are interpolated linearly.
class TriangleRasterizer {
public:
    /// Draws every complete index triple; indices past the vertices are
    /// skipped. Returns the number of triangles that touched a pixel. Where
    /// `occlusion` says later draws paint over, the pixels are left out.
    size_t draw(Texture2D& target, const TrianglesCommand& command, bool alphaOnly,
                const Occlusion* occlusion = nullptr);
    /// The target rows [firstRow, lastRow) the command's vertices span;
    /// false when that is none.
    static bool rowsOf(const Texture2D& target, const TrianglesCommand& command, int& firstRow,
                       int& lastRow);

private:
    bool drawTriangle(Texture2D& target, const TrianglesCommand& command, const Vertex& v0,
                      const Vertex& v1, const Vertex& v2, bool alphaOnly,
                      const Occlusion* occlusion);

    std::vector<uint8_t> _row;
};

}  // namespace engine
