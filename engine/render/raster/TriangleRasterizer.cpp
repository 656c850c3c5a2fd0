#include "engine/render/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/render/raster/AffineSampler.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/QuadMapping.h"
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

float cross(Vec2 origin, Vec2 a, Vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
}

// The corners (in order around it) of the convex quad that the triangles at
// `first` and `second` (index triples) make, when they share a diagonal, have
// one colour and one texture map; false otherwise.
bool quadOf(const TrianglesCommand& command, size_t first, size_t second,
            const Vertex* (&corners)[4]) {
    const uint16_t* a = &command.indices[first];
    const uint16_t* b = &command.indices[second];
    // The vertex of each triangle that the other lacks; the two shared ones
    // are the diagonal.
    int ownA = -1, ownB = -1, shared = 0;
    for (int i = 0; i < 3; ++i) {
        const bool inB = a[i] == b[0] || a[i] == b[1] || a[i] == b[2];
        shared += inB;
        if (!inB)
            ownA = i;
        if (b[i] != a[0] && b[i] != a[1] && b[i] != a[2])
            ownB = i;
    }
    if (shared != 2 || ownA < 0 || ownB < 0)
        return false;
    const std::vector<Vertex>& v = command.vertices;
    const Vertex& u = v[a[ownA]];
    const Vertex& w = v[b[ownB]];
    const Vertex& s = v[a[(ownA + 1) % 3]];
    const Vertex& t = v[a[(ownA + 2) % 3]];
    // Convex: each diagonal parts the other two corners.
    const float uSide = cross(s.position, t.position, u.position);
    const float wSide = cross(s.position, t.position, w.position);
    const float sSide = cross(u.position, w.position, s.position);
    const float tSide = cross(u.position, w.position, t.position);
    if (!(uSide * wSide < 0 && sSide * tSide < 0))
        return false;
    if (!(u.color == w.color && u.color == s.color && u.color == t.color))
        return false;
    // The fourth corner's texture point as the first triangle's map puts it
    // (a parallelogram's): within a small part of a texel's weight steps.
    const float area = cross(u.position, s.position, t.position);
    const float ws = cross(u.position, w.position, t.position) / area;
    const float wt = cross(u.position, s.position, w.position) / area;
    const Vec2 mapped = u.uv + (s.uv - u.uv) * ws + (t.uv - u.uv) * wt;
    constexpr float kTolerance = 1.0f / 1024;
    if (!(std::fabs(mapped.x - w.uv.x) < kTolerance && std::fabs(mapped.y - w.uv.y) < kTolerance))
        return false;
    corners[0] = &u;
    corners[1] = &s;
    corners[2] = &w;
    corners[3] = &t;
    return true;
}

}  // namespace

PixelBox TriangleRasterizer::boxOf(const Texture2D& target, const Vertex* vertices, size_t count) {
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    float minY = minX, maxY = maxX;
    for (const Vertex& vertex : std::span(vertices, count)) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    const PixelBox box{clampToTarget(std::floor(minX), target.getPixelsWide()),
                       clampToTarget(std::floor(minY), target.getPixelsHigh()),
                       clampToTarget(std::ceil(maxX), target.getPixelsWide()),
                       clampToTarget(std::ceil(maxY), target.getPixelsHigh())};
    return box.isEmpty() ? PixelBox{} : box;
}

bool TriangleRasterizer::rowsOf(const Texture2D& target, const TrianglesCommand& command,
                                int& firstRow, int& lastRow) {
    const PixelBox box = boxOf(target, command.vertices.data(), command.vertices.size());
    firstRow = box.y0;
    lastRow = box.y1;
    return !box.isEmpty();
}

size_t TriangleRasterizer::draw(Texture2D& target, const TrianglesCommand& command, bool alphaOnly,
                                const Occlusion* occlusion, const PixelBox* clip) {
    if (command.blend == BlendFunc{BlendFactor::Zero, BlendFactor::One})
        return 0;
    if (command.texture == &target)
        return 0;  // no defined result, as on hardware
    if (command.texture &&
        (command.texture->getPixelsWide() == 0 || command.texture->getPixelsHigh() == 0)) {
        return 0;
    }
    if (clip && !boxOf(target, command.vertices.data(), command.vertices.size()).overlaps(*clip))
        return 0;
    size_t drawn = 0;
    const size_t count = command.vertices.size();
    auto valid = [&](size_t i) {
        return i + 2 < command.indices.size() && command.indices[i] < count &&
               command.indices[i + 1] < count && command.indices[i + 2] < count;
    };
    for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
        if (!valid(i))
            continue;
        const Vertex* quad[4];
        if (valid(i + 3) && quadOf(command, i, i + 3, quad)) {
            drawn += drawConvex(target, command, quad, 4, alphaOnly, occlusion, clip) ? 2 : 0;
            i += 3;
            continue;
        }
        const Vertex* triangle[3] = {&command.vertices[command.indices[i]],
                                     &command.vertices[command.indices[i + 1]],
                                     &command.vertices[command.indices[i + 2]]};
        drawn += drawConvex(target, command, triangle, 3, alphaOnly, occlusion, clip) ? 1 : 0;
    }
    return drawn;
}

namespace {

// Whether the row of centres at `cy` lies inside each edge along it (those
// with no slope across the rows).
bool rowMeetsFlatEdges(const EdgeFunction* edges, int edgeCount, float cy) {
    for (int k = 0; k < edgeCount; ++k) {
        const EdgeFunction& edge = edges[k];
        if (edge.a != 0)
            continue;
        const float rest = edge.b * cy + edge.c;
        if (rest < 0 || (rest == 0 && !edge.includesZero))
            return false;
    }
    return true;
}

// The pixels [first, last) of the row of centres at `cy` inside every edge,
// within [x0, x1); false when there are none. Each edge bounds the row's
// centres on one side; the bound is widened by a pixel, and the ends are then
// settled by the edge functions themselves, so that ties fall as described.
bool rowSpan(const EdgeFunction* edges, const float* inverseSlopes, int edgeCount, float cy, int x0,
             int x1, int& first, int& last) {
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    for (int k = 0; k < edgeCount; ++k) {
        const EdgeFunction& edge = edges[k];
        const float rest = edge.b * cy + edge.c;
        if (edge.a == 0) {
            if (rest < 0 || (rest == 0 && !edge.includesZero))
                return false;
            continue;
        }
        const float crossing = rest * inverseSlopes[k];
        if (edge.a > 0) {
            lo = std::max(lo, crossing);
        } else {
            hi = std::min(hi, crossing);
        }
    }
    if (!(hi >= lo))
        return false;
    first = std::max(clampToTarget(std::floor(lo - 0.5f), x1), x0);
    last = clampToTarget(std::ceil(hi - 0.5f) + 1, x1);  // exclusive
    auto inside = [&](int x) {
        const float cx = static_cast<float>(x) + 0.5f;
        for (int k = 0; k < edgeCount; ++k) {
            if (!edges[k].inside(cx, cy))
                return false;
        }
        return true;
    };
    while (first < last && !inside(first))
        ++first;
    while (last > first && !inside(last - 1))
        --last;
    return first < last;
}

}  // namespace

bool TriangleRasterizer::drawConvex(Texture2D& target, const TrianglesCommand& command,
                                    const Vertex* const* corners, int count, bool alphaOnly,
                                    const Occlusion* occlusion, const PixelBox* clip) {
    // The first three corners: the texture map and colours come from them.
    const Vertex* p[3] = {corners[0], corners[1], corners[2]};
    float area = cross(p[0]->position, p[1]->position, p[2]->position);
    if (!(std::fabs(area) > 1e-9f))
        return false;
    // Counter-clockwise from here on, so inside is positive.
    const Vertex* around[4] = {corners[0], corners[1], corners[2],
                               count > 3 ? corners[3] : nullptr};
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::reverse(around + 1, around + count);
        area = -area;
    }
    const EdgeFunction triangleEdges[3] = {EdgeFunction(p[1]->position, p[2]->position),
                                           EdgeFunction(p[2]->position, p[0]->position),
                                           EdgeFunction(p[0]->position, p[1]->position)};
    // The outline: a triangle's own edges, or the quad's four.
    EdgeFunction quadEdges[4] = {triangleEdges[0], triangleEdges[1], triangleEdges[2],
                                 triangleEdges[0]};
    if (count == 4) {
        for (int k = 0; k < 4; ++k)
            quadEdges[k] = EdgeFunction(around[k]->position, around[(k + 1) % 4]->position);
    }
    const EdgeFunction* edges = count == 4 ? quadEdges : triangleEdges;
    const int edgeCount = count == 4 ? 4 : 3;

    float minX = p[0]->position.x, maxX = minX, minY = p[0]->position.y, maxY = minY;
    for (int k = 1; k < count; ++k) {
        minX = std::min(minX, corners[k]->position.x);
        maxX = std::max(maxX, corners[k]->position.x);
        minY = std::min(minY, corners[k]->position.y);
        maxY = std::max(maxY, corners[k]->position.y);
    }
    const int x0 = clampToTarget(std::floor(minX), target.getPixelsWide());
    const int x1 = clampToTarget(std::ceil(maxX), target.getPixelsWide());
    const int y0 = clampToTarget(std::floor(minY), target.getPixelsHigh());
    const int y1 = clampToTarget(std::ceil(maxY), target.getPixelsHigh());
    if (x0 >= x1 || y0 >= y1)
        return false;
    // Spans and samples stay those of the whole polygon; a clip only keeps
    // the writes to its pixels.
    const PixelBox whole{x0, y0, x1, y1};
    const PixelBox write = clip ? whole.intersection(*clip) : whole;
    if (write.isEmpty())
        return false;

    // Texture coordinates are affine across the triangle: one map for all of it.
    const Texture2D* texture = command.texture;
    const Plane u = planeOf(triangleEdges, area, p[0]->uv.x, p[1]->uv.x, p[2]->uv.x);
    const Plane v = planeOf(triangleEdges, area, p[0]->uv.y, p[1]->uv.y, p[2]->uv.y);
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
        if (!oneColour) {
            colourPlanes[c] =
                planeOf(triangleEdges, area, colours[0][c], colours[1][c], colours[2][c]);
        }
    }
    // Each edge's crossing of a row as a product: the bound is widened and
    // then settled by the edge functions, so its last bits do not matter.
    float inverseSlopes[4] = {};
    for (int k = 0; k < edgeCount; ++k)
        inverseSlopes[k] = edges[k].a != 0 ? -1.0f / edges[k].a : 0.0f;

    const PixelBlender blender(command.blend, alphaOnly);
    _row.resize(static_cast<size_t>(x1 - x0) * 4);
    bool touched = false;
    // An outline upright on the target (a particle, an unturned part): its
    // sides across the rows have no slope along them, so every row its top
    // and bottom let through has the span the first such row had.
    bool upright = true;
    for (int k = 0; k < edgeCount; ++k)
        upright = upright && (edges[k].a == 0 || edges[k].b == 0);
    int uprightFirst = 0, uprightLast = 0;
    bool uprightKnown = false;
    for (int y = write.y0; y < write.y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        int first = 0, last = 0;
        if (uprightKnown) {
            if (!rowMeetsFlatEdges(edges, edgeCount, cy))
                continue;
            first = uprightFirst;
            last = uprightLast;
        } else {
            if (!rowSpan(edges, inverseSlopes, edgeCount, cy, x0, x1, first, last))
                continue;
            if (upright) {
                uprightFirst = first;
                uprightLast = last;
                uprightKnown = true;
            }
        }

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
        const int from = std::clamp(write.x0 - first, 0, n);
        const int to = std::clamp(write.x1 - first, from, n);
        if (from >= to)
            continue;
        if (occlusion) {
            occlusion->forUncovered(y, first, from, to, drawPart);
        } else {
            drawPart(from, to);
        }
        touched = true;
    }
    return touched;
}

}  // namespace engine
