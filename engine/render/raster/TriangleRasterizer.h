#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/raster/QuadMapping.h"

namespace engine {

class Occlusion;

/// Draws textured, vertex-coloured triangles (skeleton meshes, particles) row
/// by row: a pixel belongs to a triangle when its centre lies inside (an edge
/// shared by two triangles gives its pixels to exactly one of them). Texture
/// coordinates are affine across a triangle, so each row is sampled by
/// AffineSampler; vertex colours are interpolated linearly. Two triangles in
/// a row that make a convex quad of one colour and one texture map (a
/// skeleton part, a particle) are drawn as that quad: the same pixels, each
/// row in one run.
class TriangleRasterizer {
public:
    /// Draws every complete index triple; indices past the vertices are
    /// skipped. Returns the number of triangles that touched a pixel. Where
    /// `occlusion` says later draws paint over, the pixels are left out. With
    /// a `clip`, only its pixels are written, each with the bytes the whole
    /// draw gives it.
    size_t draw(Texture2D& target, const TrianglesCommand& command, bool alphaOnly,
                const Occlusion* occlusion = nullptr, const PixelBox* clip = nullptr);
    /// The target rows [firstRow, lastRow) the command's vertices span;
    /// false when that is none.
    static bool rowsOf(const Texture2D& target, const TrianglesCommand& command, int& firstRow,
                       int& lastRow);
    /// The pixels of `target` the command's vertices span: no draw of it
    /// writes outside them (empty when it writes none).
    static PixelBox boxOf(const Texture2D& target, const Vertex* vertices, size_t count);

private:
    /// The convex polygon of 3 or 4 `corners` (in order around it), textured
    /// by the map of its first three.
    bool drawConvex(Texture2D& target, const TrianglesCommand& command,
                    const Vertex* const* corners, int count, bool alphaOnly,
                    const Occlusion* occlusion, const PixelBox* clip);

    std::vector<uint8_t> _row;
};

}  // namespace engine
