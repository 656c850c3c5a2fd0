/*
 * Fills a command's indexed triangles into a texture on the CPU. The draw call turns away commands
 * with nothing to do, then walks the index list in threes; drawTriangle tests pixel centres
 * against three edge functions, whose values over the area also weight the vertices' colours and
 * texture coordinates. Shaded pixels gather in _row, one target row at a time, and a PixelBlender
 * blends the covered run into the target. As _row is a member reused between triangles, one
 * rasterizer must not draw on two threads at once.
 */
#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelBlender.h"

namespace engine {
namespace {

// The line through two points as a linear function, zero on the line itself. For the edge (4, 0)
// to (0, 4), a = -4, b = -4 and c = 16: the centre (0.5, 0.5) gives 12, inside, and (3.5, 0.5)
// gives 0, a tie that includesZero settles.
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
        // opposite way, so exactly one of them takes the pixel.
        const Vec2 d = to - from;
        includesZero = d.y < 0 || (d.y == 0 && d.x < 0);
    }
    float at(float x, float y) const { return a * x + b * y + c; }
    bool inside(float value) const { return value > 0 || (includesZero && value == 0); }
};

// Adding a half before the cast rounds to nearest: 0.5 becomes 128.0, so 128. The clamp keeps
// interpolation that strays slightly past 0 or 1 from wrapping round.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Texel (u, v) with texels (i, j) centred at (i + 0.5, j + 0.5); reads past
// the texture edge repeat the edge, as hardware clamps.
void sampleTexture(const Texture2D& texture, float u, float v, uint8_t out[4]) {
    // Here u and v count texels, not fractions of the picture. Both sides must be at least 1, or
    // the clamps below would get an upper bound under the lower one; draw rejects empty textures
    // first.
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const uint8_t* data = texture.data();
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return data + (static_cast<size_t>(y) * w + x) * 4;
    };
    if (!texture.isSmooth()) {
        const uint8_t* p = texel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
        std::copy(p, p + 4, out);
        return;
    }
    // Moving by half a texel makes the whole part name the left or upper neighbour and the
    // fraction its distance. With u = 2.25, x is 1.75: texel 1 weighs 64/256 and texel 2 weighs
    // 192/256.
    const float x = u - 0.5f;
    const float y = v - 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const uint32_t wx = static_cast<uint32_t>((x - fx) * 256.0f);
    const uint32_t wy = static_cast<uint32_t>((y - fy) * 256.0f);
    const uint8_t* p00 = texel(x0, y0);
    const uint8_t* p10 = texel(x0 + 1, y0);
    const uint8_t* p01 = texel(x0, y0 + 1);
    const uint8_t* p11 = texel(x0 + 1, y0 + 1);
    for (int c = 0; c < 4; ++c) {
        const uint32_t top = p00[c] * (256 - wx) + p10[c] * wx;
        const uint32_t bottom = p01[c] * (256 - wx) + p11[c] * wx;
        // Two weights in 256ths scale the sum by 65536; adding 32768 rounds it. The largest sum,
        // 255 * 65536 + 32768, fits 32 bits.
        out[c] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
}

void multiply(uint8_t pixel[4], const float colour[4]) {
    for (int c = 0; c < 4; ++c)
        pixel[c] = toByte(pixel[c] / 255.0f * colour[c]);
}

// Coordinates far outside any target would overflow the integer bounds.
int clampToTarget(float value, int limit) {
    // Written as a negation so that NaN also ends up at 0 instead of reaching the cast.
    if (!(value > 0))
        return 0;
    if (value > static_cast<float>(limit))
        return limit;
    return static_cast<int>(value);
}

}  // namespace

// Returns how many triangles covered at least one pixel of the target, not how many were
// submitted.
size_t TriangleRasterizer::draw(Texture2D& target, const TrianglesCommand& command,
                                bool alphaOnly) {
    // Source times zero plus destination times one leaves the target as it was.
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
    // Comparing i + 2 with the size ignores an incomplete last triple and, unlike subtracting from
    // the size, cannot wrap round for an empty list.
    for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
        const size_t i0 = command.indices[i], i1 = command.indices[i + 1],
                     i2 = command.indices[i + 2];
        // A bad index drops its own triangle only; the later ones are still drawn.
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        if (drawTriangle(target, command, command.vertices[i0], command.vertices[i1],
                         command.vertices[i2], alphaOnly)) {
            ++drawn;
        }
    }
    return drawn;
}

bool TriangleRasterizer::drawTriangle(Texture2D& target, const TrianglesCommand& command,
                                      const Vertex& v0, const Vertex& v1, const Vertex& v2,
                                      bool alphaOnly) {
    const Vertex* p[3] = {&v0, &v1, &v2};
    // Twice the signed area, positive for counter-clockwise vertices; it equals the sum of the
    // three edge values at any point, which is why dividing by it gives weights that add up to 1.
    float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                 (v2.position.x - v0.position.x) * (v1.position.y - v0.position.y);
    // Rejects slivers that would make the later division blow up, and NaN positions too, since a
    // comparison with NaN is false.
    if (!(std::fabs(area) > 1e-9f))
        return false;
    if (area < 0) {  // counter-clockwise from here on, so inside is positive
        // Swapping the pointers keeps colour and texture coordinates with their positions.
        std::swap(p[1], p[2]);
        area = -area;
    }
    // Edge k runs between the two vertices other than p[k], so its value is zero there and equals
    // the area at p[k].
    const EdgeFunction edges[3] = {EdgeFunction(p[1]->position, p[2]->position),
                                   EdgeFunction(p[2]->position, p[0]->position),
                                   EdgeFunction(p[0]->position, p[1]->position)};

    const float minX = std::min({p[0]->position.x, p[1]->position.x, p[2]->position.x});
    const float maxX = std::max({p[0]->position.x, p[1]->position.x, p[2]->position.x});
    const float minY = std::min({p[0]->position.y, p[1]->position.y, p[2]->position.y});
    const float maxY = std::max({p[0]->position.y, p[1]->position.y, p[2]->position.y});
    const int width = target.getPixelsWide();
    const int height = target.getPixelsHigh();
    // The box is half open: x from 1.2 to 3.7 gives columns 1 to 3, with x1 = 4. Clamping to the
    // target here lets the loops below write without bounds checks.
    const int x0 = clampToTarget(std::floor(minX), width);
    const int x1 = clampToTarget(std::ceil(maxX), width);
    const int y0 = clampToTarget(std::floor(minY), height);
    const int y1 = clampToTarget(std::ceil(maxY), height);
    if (x0 >= x1 || y0 >= y1)
        return false;

    // Vertex colours arrive straight; premultiply them like the texels.
    float colours[3][4];
    for (int k = 0; k < 3; ++k) {
        const Color4B& c = p[k]->color;
        const float alpha = c.a / 255.0f;
        // Premultiplying before the interpolation means a vertex with alpha 0 adds none of its hue
        // to the pixels around it.
        colours[k][0] = c.r / 255.0f * alpha;
        colours[k][1] = c.g / 255.0f * alpha;
        colours[k][2] = c.b / 255.0f * alpha;
        colours[k][3] = alpha;
    }

    const PixelBlender blender(command.blend, alphaOnly);
    _row.resize(static_cast<size_t>(x1 - x0) * 4);
    bool touched = false;
    for (int y = y0; y < y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float e0 = edges[0].at(cx, cy);
            const float e1 = edges[1].at(cx, cy);
            const float e2 = edges[2].at(cx, cy);
            if (!(edges[0].inside(e0) && edges[1].inside(e1) && edges[2].inside(e2))) {
                if (first >= 0)
                    break;  // a triangle's row is one run
                continue;
            }
            if (first < 0)
                first = x;
            last = x;
            // Each edge function over the area is the weight of the opposite vertex.
            const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
            float colour[4];
            for (int c = 0; c < 4; ++c) {
                colour[c] = w0 * colours[0][c] + w1 * colours[1][c] + w2 * colours[2][c];
            }
            uint8_t* out = _row.data() + static_cast<size_t>(x - x0) * 4;
            if (command.texture) {
                const float u = w0 * p[0]->uv.x + w1 * p[1]->uv.x + w2 * p[2]->uv.x;
                const float v = w0 * p[0]->uv.y + w1 * p[1]->uv.y + w2 * p[2]->uv.y;
                sampleTexture(*command.texture, u, v, out);
            } else {
                // White is neutral in the multiplication below, so an untextured triangle takes
                // the vertex colours alone.
                std::fill(out, out + 4, uint8_t{255});
            }
            multiply(out, colour);
        }
        if (first < 0)
            continue;
        uint8_t* destination = target.data() + static_cast<size_t>(y) * target.stride() +
                               static_cast<size_t>(first) * 4;
        // Because the run has no gaps, one call covers it; last is inclusive, hence the + 1.
        blender.blendSpan(destination, _row.data() + static_cast<size_t>(first - x0) * 4, 4,
                          last - first + 1);
        touched = true;
    }
    return touched;
}

}  // namespace engine
