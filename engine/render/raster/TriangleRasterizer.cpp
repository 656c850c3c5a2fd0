#include "engine/render/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/raster/AffineSampler.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/QuadRasterizer.h"

namespace engine {
namespace {

struct EdgeFunction {
    // value(x, y) = a * x + b * y + c: positive on the inner side.
    float a = 0, b = 0, c = 0;
    bool includesZero = false;

    EdgeFunction(Vec2 from, Vec2 to) {
        a = from.y - to.y;
        b = to.x - from.x;
        c = from.x * to.y - from.y * to.x;
        // Ties on an edge shared by two triangles go to the one whose edge
        // runs downwards (or leftwards when flat): the other runs it the
        // opposite way, with every value negated exactly, so exactly one of
        // them takes the pixel.
        const Vec2 d = to - from;
        includesZero = d.y < 0 || (d.y == 0 && d.x < 0);
    }
    float at(float x, float y) const { return a * x + b * y + c; }
    bool inside(float x, float y) const {
        const float value = at(x, y);
        return value > 0 || (includesZero && value == 0);
    }
};

// Coordinates far outside any target would overflow the integer bounds.
int clampToTarget(float value, int limit) {
    if (!(value > 0))
        return 0;
    if (value > static_cast<float>(limit))
        return limit;
    return static_cast<int>(value);
}

// A value given at the three vertices, as the affine function of the target
// point that interpolates it (each edge function over the area is the weight
// of the opposite vertex).
struct Plane {
    float dx = 0, dy = 0, base = 0;
    float at(float x, float y) const { return dx * x + dy * y + base; }
};

Plane planeOf(const EdgeFunction (&edges)[3], float area, float q0, float q1, float q2) {
    const float q[3] = {q0, q1, q2};
    Plane plane;
    for (int k = 0; k < 3; ++k) {
        plane.dx += q[k] * edges[k].a / area;
        plane.dy += q[k] * edges[k].b / area;
        plane.base += q[k] * edges[k].c / area;
    }
    return plane;
}

}  // namespace

bool TriangleRasterizer::rowsOf(const Texture2D& target, const TrianglesCommand& command,
                                int& firstRow, int& lastRow) {
    if (command.vertices.empty())
        return false;
    float minY = std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();
    for (const Vertex& vertex : command.vertices) {
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    firstRow = clampToTarget(std::floor(minY), target.getPixelsHigh());
    lastRow = clampToTarget(std::ceil(maxY), target.getPixelsHigh());
    return firstRow < lastRow;
}

size_t TriangleRasterizer::draw(Texture2D& target, const TrianglesCommand& command, bool alphaOnly,
                                const Occlusion* occlusion) {
    if (command.blend == BlendFunc{BlendFactor::Zero, BlendFactor::One})
        return 0;
    if (command.texture == &target)
        return 0;  // no defined result, as on hardware
    if (command.texture &&
        (command.texture->getPixelsWide() == 0 || command.texture->getPixelsHigh() == 0)) {
        return 0;
    }
    size_t drawn = 0;
    const size_t count = command.vertices.size();
    for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
        const size_t i0 = command.indices[i], i1 = command.indices[i + 1],
                     i2 = command.indices[i + 2];
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        if (drawTriangle(target, command, command.vertices[i0], command.vertices[i1],
                         command.vertices[i2], alphaOnly, occlusion)) {
            ++drawn;
        }
    }
    return drawn;
}

bool TriangleRasterizer::drawTriangle(Texture2D& target, const TrianglesCommand& command,
                                      const Vertex& v0, const Vertex& v1, const Vertex& v2,
                                      bool alphaOnly, const Occlusion* occlusion) {
    const Vertex* p[3] = {&v0, &v1, &v2};
    float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                 (v2.position.x - v0.position.x) * (v1.position.y - v0.position.y);
    if (!(std::fabs(area) > 1e-9f))
        return false;
    if (area < 0) {  // counter-clockwise from here on, so inside is positive
        std::swap(p[1], p[2]);
        area = -area;
    }
    const EdgeFunction edges[3] = {EdgeFunction(p[1]->position, p[2]->position),
                                   EdgeFunction(p[2]->position, p[0]->position),
                                   EdgeFunction(p[0]->position, p[1]->position)};

    const float minX = std::min({p[0]->position.x, p[1]->position.x, p[2]->position.x});
    const float maxX = std::max({p[0]->position.x, p[1]->position.x, p[2]->position.x});
    const float minY = std::min({p[0]->position.y, p[1]->position.y, p[2]->position.y});
    const float maxY = std::max({p[0]->position.y, p[1]->position.y, p[2]->position.y});
    const int x0 = clampToTarget(std::floor(minX), target.getPixelsWide());
    const int x1 = clampToTarget(std::ceil(maxX), target.getPixelsWide());
    const int y0 = clampToTarget(std::floor(minY), target.getPixelsHigh());
    const int y1 = clampToTarget(std::ceil(maxY), target.getPixelsHigh());
    if (x0 >= x1 || y0 >= y1)
        return false;

    // Texture coordinates are affine across the triangle: one map for all of it.
    const Texture2D* texture = command.texture;
    const Plane u = planeOf(edges, area, p[0]->uv.x, p[1]->uv.x, p[2]->uv.x);
    const Plane v = planeOf(edges, area, p[0]->uv.y, p[1]->uv.y, p[2]->uv.y);
    const AffineSampler sampler(
        texture ? texture->data() : nullptr, texture ? texture->getPixelsWide() : 0,
        texture ? texture->getPixelsHigh() : 0, texture ? texture->stride() : 0,
        AffineTransform{u.dx, v.dx, u.dy, v.dy, u.base, v.base}, texture && texture->isSmooth(),
        AffineSampler::Outside::EdgeRepeated);

    // Vertex colours arrive straight; premultiplied they scale the texels.
    // One colour for the whole triangle is the usual case (a slot, a particle).
    float colours[3][4];
    for (int k = 0; k < 3; ++k) {
        const Color4B& c = p[k]->color;
        const float alpha = c.a / 255.0f;
        colours[k][0] = c.r * alpha;
        colours[k][1] = c.g * alpha;
        colours[k][2] = c.b * alpha;
        colours[k][3] = c.a;
    }
    const bool oneColour = p[0]->color == p[1]->color && p[1]->color == p[2]->color;
    const bool white = oneColour && p[0]->color == Color4B{255, 255, 255, 255};
    uint8_t factors[4];
    Plane colourPlanes[4];
    for (int c = 0; c < 4; ++c) {
        factors[c] = static_cast<uint8_t>(std::lround(colours[0][c]));
        colourPlanes[c] = planeOf(edges, area, colours[0][c], colours[1][c], colours[2][c]);
    }

    const PixelBlender blender(command.blend, alphaOnly);
    _row.resize(static_cast<size_t>(x1 - x0) * 4);
    bool touched = false;
    for (int y = y0; y < y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        // Each edge bounds the row's centres on one side; the bound found by
        // division is widened by a pixel, and the ends are then settled by
        // the edge functions themselves, so that ties fall as described.
        float lo = -std::numeric_limits<float>::infinity();
        float hi = std::numeric_limits<float>::infinity();
        for (const EdgeFunction& edge : edges) {
            const float rest = edge.b * cy + edge.c;
            if (edge.a == 0) {
                if (rest < 0 || (rest == 0 && !edge.includesZero))
                    hi = lo;
                continue;
            }
            const float crossing = -rest / edge.a;
            if (edge.a > 0) {
                lo = std::max(lo, crossing);
            } else {
                hi = std::min(hi, crossing);
            }
        }
        if (!(hi >= lo))
            continue;
        int first = clampToTarget(std::floor(lo - 0.5f), x1);
        int last = clampToTarget(std::ceil(hi - 0.5f) + 1, x1);  // exclusive
        first = std::max(first, x0);
        auto inside = [&](int x) {
            const float cx = static_cast<float>(x) + 0.5f;
            return edges[0].inside(cx, cy) && edges[1].inside(cx, cy) && edges[2].inside(cx, cy);
        };
        while (first < last && !inside(first))
            ++first;
        while (last > first && !inside(last - 1))
            --last;
        if (first >= last)
            continue;

        // The pixels [from, to) of the run: each samples as in the whole run,
        // so that one drawn around what later draws paint over keeps its bytes.
        auto drawPart = [&](int from, int to) {
            const int n = to - from;
            uint8_t* row = _row.data();
            if (texture) {
                sampler.sampleRunPart(y, first, from, to, row);
            } else {
                std::fill(row, row + static_cast<size_t>(n) * 4, uint8_t{255});
            }
            if (oneColour) {
                if (!white)
                    multiplyPixels(row, static_cast<size_t>(n), factors);
            } else {
                for (int i = 0; i < n; ++i) {
                    const float cx = static_cast<float>(first + from + i) + 0.5f;
                    for (int c = 0; c < 4; ++c) {
                        const float scale = std::clamp(colourPlanes[c].at(cx, cy), 0.0f, 255.0f);
                        uint8_t& channel = row[i * 4 + c];
                        channel = static_cast<uint8_t>(channel * scale / 255.0f + 0.5f);
                    }
                }
            }
            blender.blendSpan(target.data() + static_cast<size_t>(y) * target.stride() +
                                  static_cast<size_t>(first + from) * 4,
                              row, 4, n);
        };
        const int n = last - first;
        const Occlusion::Run skip = occlusion ? occlusion->at(y) : Occlusion::Run{};
        const int skipBegin = std::clamp(skip.begin - first, 0, n);
        const int skipEnd = std::clamp(skip.end - first, skipBegin, n);
        if (skipBegin >= skipEnd) {
            drawPart(0, n);
        } else {
            if (skipBegin > 0)
                drawPart(0, skipBegin);
            if (skipEnd < n)
                drawPart(skipEnd, n);
        }
        touched = true;
    }
    return touched;
}

}  // namespace engine
