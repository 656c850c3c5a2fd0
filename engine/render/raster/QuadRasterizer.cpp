#include "engine/render/raster/QuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "engine/render/raster/AffineSampler.h"
#include "engine/render/raster/OverSpan.h"
#include "engine/render/raster/PixelBlender.h"
#include "engine/render/raster/PixelLanes.h"
#include "engine/render/raster/PixmanImage.h"
#include "engine/render/raster/QuadMapping.h"
#include "engine/render/raster/ScaleSampler.h"
#include "engine/render/raster/ShiftSampler.h"

namespace engine {
namespace {

struct Pass {
    pixman_op_t op;
    bool sourceAsMask;  ///< the source's own alpha scales it once more
};

// A blend function as compositor operators on premultiplied colour, when they
// give it exactly (the opacity enters as a mask, i.e. into the source).
struct Passes {
    Pass pass[2];
    int count = 0;
    bool bounded = true;  ///< a transparent source leaves the target alone
    bool selfMasked = false;
};

Passes passesFor(const BlendFunc& blend) {
    using F = BlendFactor;
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED)
        return {{{PIXMAN_OP_OVER, false}}, 1};
    if (blend == BlendFunc::DISABLE)
        return {{{PIXMAN_OP_SRC, false}}, 1, false};
    if (blend == BlendFunc::ERASE)
        return {{{PIXMAN_OP_OUT_REVERSE, false}}, 1};
    if (blend == BlendFunc{F::One, F::One})
        return {{{PIXMAN_OP_ADD, false}}, 1};
    // src * a + dst: the source masked by itself, added.
    if (blend == BlendFunc::ADDITIVE)
        return {{{PIXMAN_OP_ADD, true}}, 1, true, true};
    // src * a + dst * (1 - a): the target thinned by the source's alpha, then
    // the source masked by itself added.
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        return {{{PIXMAN_OP_OUT_REVERSE, false}, {PIXMAN_OP_ADD, true}}, 2, true, true};
    }
    return {};
}

// x * y / 255, rounded.
uint8_t timesByte(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The tint and opacity as a premultiplied colour to multiply texels by.
Color4B premultipliedModulate(const Color4B& color) {
    return {timesByte(color.r, color.a), timesByte(color.g, color.a), timesByte(color.b, color.a),
            color.a};
}

bool isWhole(float value, int& whole) {
    const float rounded = std::round(value);
    if (std::fabs(value - rounded) > 1e-3f || std::fabs(rounded) > float(1 << 30))
        return false;
    whole = static_cast<int>(rounded);
    return true;
}

bool isNear(float value, float expected) {
    return std::fabs(value - expected) < 1e-5f;
}

// Pixel centres land on texel centres with unit steps: every filter gives the
// texel itself, so the cheapest one is exact.
bool hitsTexelCentres(const AffineTransform& m) {
    int dx = 0, dy = 0;
    return isNear(std::fabs(m.a), 1) && isNear(m.b, 0) && isNear(m.c, 0) &&
           isNear(std::fabs(m.d), 1) && isWhole(m.tx, dx) && isWhole(m.ty, dy);
}

pixman_transform_t toPixman(const AffineTransform& m) {
    pixman_transform_t t;
    t.matrix[0][0] = pixman_double_to_fixed(m.a);
    t.matrix[0][1] = pixman_double_to_fixed(m.c);
    t.matrix[0][2] = pixman_double_to_fixed(m.tx);
    t.matrix[1][0] = pixman_double_to_fixed(m.b);
    t.matrix[1][1] = pixman_double_to_fixed(m.d);
    t.matrix[1][2] = pixman_double_to_fixed(m.ty);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return t;
}

PixmanImage wrapTarget(Texture2D& target) {
    return wrapPixels(target.data(), target.getPixelsWide(), target.getPixelsHigh(),
                      target.stride());
}

// The texels a quad shows, seen in whichever row order (the texture's own or
// bottom-up) does not mirror the quad vertically, so that an upright sprite
// on a y-up target needs no transform at all.
struct Region {
    uint8_t* firstRow = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    AffineTransform targetToRegion;
    // Where the region's texels lie in the texture they come from, for that
    // texture's row coverage: region row r is its row sourceY0 + r (or,
    // flipped, sourceY0 + height - 1 - r), region column c its column
    // sourceX0 + c.
    const Texture2D* source = nullptr;
    int sourceX0 = 0;
    int sourceY0 = 0;
    bool flipped = false;
};

// The texels of the quad's texture rectangle that lie in the texture.
PixelBox clampedTexels(const Texture2D& texture, const QuadMapping& mapping) {
    const PixelBox wanted = mapping.texelBox();
    return {std::max(wanted.x0, 0), std::max(wanted.y0, 0),
            std::min(wanted.x1, texture.getPixelsWide()),
            std::min(wanted.y1, texture.getPixelsHigh())};
}

// `texels` of the quad's texture, found at `firstRow` with rows `stride`
// apart (the texture itself, or a tinted copy of just those texels).
Region regionOf(const Texture2D& source, int sourceX0, int sourceY0, uint8_t* firstRow, int stride,
                const PixelBox& texels, const QuadMapping& mapping) {
    Region region{firstRow, texels.width(), texels.height(), stride, mapping.targetToTexel(),
                  &source,  sourceX0,       sourceY0};
    AffineTransform& m = region.targetToRegion;
    m.tx -= static_cast<float>(texels.x0);
    m.ty -= static_cast<float>(texels.y0);
    if (m.d < 0) {
        region.firstRow += static_cast<std::ptrdiff_t>(region.height - 1) * stride;
        region.stride = -stride;
        m = {m.a, -m.b, m.c, -m.d, m.tx, static_cast<float>(region.height) - m.ty};
        region.flipped = true;
    }
    return region;
}

// The region as a compositor source for the target's pixel grid; `shiftX/Y`
// is set when no transform is needed (a whole-pixel shift).
struct RegionImage {
    PixmanImage image;
    int shiftX = 0;
    int shiftY = 0;
};

RegionImage imageOf(const Region& region, bool smooth) {
    RegionImage result{wrapPixels(region.firstRow, region.width, region.height, region.stride)};
    const AffineTransform& m = region.targetToRegion;
    if (!(isNear(m.a, 1) && isNear(m.b, 0) && isNear(m.c, 0) && isNear(m.d, 1) &&
          isWhole(m.tx, result.shiftX) && isWhole(m.ty, result.shiftY))) {
        result.shiftX = result.shiftY = 0;
        const pixman_transform_t transform = toPixman(m);
        pixman_image_set_transform(result.image.get(), &transform);
        const bool nearest = !smooth || hitsTexelCentres(m);
        pixman_image_set_filter(result.image.get(),
                                nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                                0);
    }
    // Outside an axis-aligned quad no pixel is touched, so its edge texels may
    // be stretched outwards, as hardware clamps.
    pixman_image_set_repeat(result.image.get(), PIXMAN_REPEAT_PAD);
    return result;
}

// Pixman samples the untransformed point (src_x + i + 0.5, src_y + j + 0.5)
// for destination pixel (dest_x + i, dest_y + j): passing the target position
// as src makes the transform act on target coordinates.
void runPasses(const Passes& passes, pixman_image_t* source, int sourceX, int sourceY,
               pixman_image_t* opacity, pixman_image_t* destination, const PixelBox& box) {
    for (int i = 0; i < passes.count; ++i) {
        const Pass& pass = passes.pass[i];
        pixman_image_composite32(pass.op, source, pass.sourceAsMask ? source : opacity, destination,
                                 sourceX, sourceY, sourceX, sourceY, box.x0, box.y0, box.width(),
                                 box.height());
    }
}

// The whole-pixel shift from the target to the region, when every pixel of
// the box has a texel of its own (past the region's edges the compositor
// stretches the edge texels).
bool wholePixelShift(const Region& region, const PixelBox& box, int& shiftX, int& shiftY) {
    const AffineTransform& m = region.targetToRegion;
    if (!(isNear(m.a, 1) && isNear(m.b, 0) && isNear(m.c, 0) && isNear(m.d, 1) &&
          isWhole(m.tx, shiftX) && isWhole(m.ty, shiftY))) {
        return false;
    }
    const int left = box.x0 + shiftX, top = box.y0 + shiftY;
    return left >= 0 && top >= 0 && box.x1 + shiftX <= region.width &&
           box.y1 + shiftY <= region.height;
}

// The row coverage of region row `regionRow`.
const Texture2D::RowCoverage& coverageOf(const Texture2D::RowCoverage* coverage,
                                         const Region& region, int regionRow) {
    return coverage[region.sourceY0 + (region.flipped ? region.height - 1 - regionRow : regionRow)];
}

// The pixels of a row within the columns of `write`: all of them or those
// `occlusion` leaves.
template <typename Draw>
void drawUncovered(const Occlusion* occlusion, const PixelBox& write, int row, int x0, int first,
                   int last, Draw&& draw) {
    first = std::max(first, write.x0 - x0);
    last = std::min(last, write.x1 - x0);
    if (first >= last)
        return;
    if (occlusion) {
        occlusion->forUncovered(row, x0, first, last, draw);
    } else {
        draw(first, last);
    }
}

// The rows of an upright quad drawn texel for pixel: where each one and
// its texels start, and which of its columns show texels that may not be
// clear. Columns count from the box's left edge.
class WholePixelRows {
public:
    /// False when some pixel of the box has no texel of its own.
    bool start(Texture2D& target, const Region& region, const PixelBox& box) {
        int shiftX = 0;
        if (!wholePixelShift(region, box, shiftX, _shiftY))
            return false;
        _target = &target;
        _region = &region;
        _box = box;
        _left = box.x0 + shiftX;
        _coverage = region.source->rowCoverage();
        return true;
    }
    uint8_t* targetRow(int row) const {
        return _target->data() + static_cast<size_t>(row) * _target->stride() +
               static_cast<size_t>(_box.x0) * 4;
    }
    const uint8_t* texelRow(int row) const {
        return _region->firstRow + static_cast<std::ptrdiff_t>(row + _shiftY) * _region->stride +
               static_cast<std::ptrdiff_t>(_left) * 4;
    }
    /// The coverage of the texels of `row`; null when the texture keeps none.
    const Texture2D::RowCoverage* coverage(int row) const {
        return _coverage ? &coverageOf(_coverage, *_region, row + _shiftY) : nullptr;
    }
    /// A texture column as a column of the box.
    int boxColumn(int textureColumn) const { return textureColumn - (_region->sourceX0 + _left); }
    /// The columns [begin, end) of `row` whose texels may not be clear
    /// (all of them where the coverage is not known); false when none.
    bool liveColumns(int row, int& begin, int& end) const {
        begin = 0, end = _box.width();
        if (const Texture2D::RowCoverage* c = coverage(row)) {
            begin = std::max(boxColumn(c->liveBegin), 0);
            end = std::min(boxColumn(c->liveEnd), _box.width());
        }
        return begin < end;
    }

private:
    Texture2D* _target = nullptr;
    const Region* _region = nullptr;
    PixelBox _box;
    int _left = 0;
    int _shiftY = 0;
    const Texture2D::RowCoverage* _coverage = nullptr;
};

// Premultiplied over of an upright quad at whole pixels, texel for pixel;
// false (nothing drawn) when some pixel of the box has no texel of its own.
bool drawWholePixels(Texture2D& target, bool opaque, const Region& region, const PixelBox& box,
                     const PixelBox& write, const Occlusion* occlusion) {
    WholePixelRows rows;
    if (!rows.start(target, region, box))
        return false;
    for (int row = write.y0; row < write.y1; ++row) {
        uint8_t* out = rows.targetRow(row);
        const uint8_t* in = rows.texelRow(row);
        if (opaque) {
            drawUncovered(occlusion, write, row, box.x0, 0, box.width(), [&](int a, int b) {
                std::memcpy(out + static_cast<size_t>(a) * 4, in + static_cast<size_t>(a) * 4,
                            static_cast<size_t>(b - a) * 4);
            });
            continue;
        }
        // Where the texels' rows are known, only their live columns are
        // read: clear runs are skipped and opaque ones copied without
        // testing a texel.
        const Texture2D::RowCoverage* c = rows.coverage(row);
        int begin = 0, end = 0;
        if (!rows.liveColumns(row, begin, end))
            continue;
        drawUncovered(occlusion, write, row, box.x0, begin, end, [&](int a, int b) {
            const int solidBegin = c ? std::clamp(rows.boxColumn(c->opaqueBegin), a, b) : a;
            const int solidEnd = c ? std::clamp(rows.boxColumn(c->opaqueEnd), solidBegin, b) : a;
            overSpan(out + static_cast<size_t>(a) * 4, in + static_cast<size_t>(a) * 4,
                     solidBegin - a);
            std::memcpy(out + static_cast<size_t>(solidBegin) * 4,
                        in + static_cast<size_t>(solidBegin) * 4,
                        static_cast<size_t>(solidEnd - solidBegin) * 4);
            overSpan(out + static_cast<size_t>(solidEnd) * 4,
                     in + static_cast<size_t>(solidEnd) * 4, b - solidEnd);
        });
    }
    return true;
}

// drawWholePixels for a picture at an opacity below full (a background
// fading, a dimmed sprite): each live span copied into the row of scratch,
// scaled by the opacity and blended over, the sums the compositor's masked
// over makes.
bool drawFadedWholePixels(Texture2D& target, const Region& region, const PixelBox& box,
                          const PixelBox& write, uint8_t opacity, const Occlusion* occlusion,
                          std::vector<uint8_t>& scratch) {
    WholePixelRows rows;
    if (!rows.start(target, region, box))
        return false;
    if (scratch.size() < static_cast<size_t>(box.width()) * 4)
        scratch.resize(static_cast<size_t>(box.width()) * 4);
    const uint8_t factors[4] = {opacity, opacity, opacity, opacity};
    for (int row = write.y0; row < write.y1; ++row) {
        int begin = 0, end = 0;
        if (!rows.liveColumns(row, begin, end))
            continue;
        uint8_t* out = rows.targetRow(row);
        const uint8_t* in = rows.texelRow(row);
        drawUncovered(occlusion, write, row, box.x0, begin, end, [&](int a, int b) {
            uint8_t* samples = scratch.data() + static_cast<size_t>(a) * 4;
            std::memcpy(samples, in + static_cast<size_t>(a) * 4, static_cast<size_t>(b - a) * 4);
            multiplyPixels(samples, static_cast<size_t>(b - a), factors);
            overSpan(out + static_cast<size_t>(a) * 4, samples, b - a);
        });
    }
    return true;
}

// Premultiplied over of an upright quad shifted by a fraction of a pixel,
// one row at a time: sampled straight onto the target unless an opacity
// has to scale the samples first.
void drawShiftedRows(Texture2D& target, const Region& region, const PixelBox& box,
                     const PixelBox& write, uint8_t opacity, const Occlusion* occlusion,
                     std::vector<uint8_t>& scratch) {
    const int width = box.width();
    if (scratch.size() < static_cast<size_t>(width) * 4)
        scratch.resize(static_cast<size_t>(width) * 4);
    const uint8_t factors[4] = {opacity, opacity, opacity, opacity};
    const AffineTransform& map = region.targetToRegion;
    const ShiftSampler sampler(region.firstRow, region.width, region.height, region.stride, map.tx,
                               map.ty);
    const Texture2D::RowCoverage* coverage = region.source->rowCoverage();
    for (int row = write.y0; row < write.y1; ++row) {
        int first = 0, last = width;
        if (coverage) {
            // Pixels reading only clear texels of both rows sample as
            // clear, which leaves the target as it is: only the columns
            // live in either row (widened by the one each pixel reads
            // beside its own) are sampled.
            auto live = [&](int regionRow, int& begin, int& end) {
                const Texture2D::RowCoverage& c =
                    coverage[region.sourceY0 +
                             (region.flipped ? region.height - 1 - regionRow : regionRow)];
                begin = std::clamp(c.liveBegin - region.sourceX0, 0, region.width);
                end = std::clamp(c.liveEnd - region.sourceX0, 0, region.width);
            };
            int upperBegin = 0, upperEnd = 0, lowerBegin = 0, lowerEnd = 0;
            live(sampler.upperRow(row), upperBegin, upperEnd);
            live(sampler.lowerRow(row), lowerBegin, lowerEnd);
            int begin = 0, end = 0;
            if (upperBegin >= upperEnd) {
                begin = lowerBegin, end = lowerEnd;
            } else if (lowerBegin >= lowerEnd) {
                begin = upperBegin, end = upperEnd;
            } else {
                begin = std::min(upperBegin, lowerBegin), end = std::max(upperEnd, lowerEnd);
            }
            if (begin >= end)
                continue;
            // Pixel i reads region columns leftColumn(i) and the next,
            // both clamped to the region: a live edge column reaches
            // every pixel beyond it.
            const int pixel0 = sampler.leftColumn(box.x0);
            if (begin > 0)
                first = std::clamp(begin - 1 - pixel0, 0, width);
            if (end < region.width)
                last = std::clamp(end - pixel0, first, width);
            if (first >= last)
                continue;
        }
        uint8_t* rowStart = target.data() + static_cast<size_t>(row) * target.stride() +
                            static_cast<size_t>(box.x0) * 4;
        // Each pixel's sample depends on its column alone, so a row drawn
        // in parts gives the bytes of the whole.
        drawUncovered(occlusion, write, row, box.x0, first, last, [&](int a, int b) {
            uint8_t* out = rowStart + static_cast<size_t>(a) * 4;
            if (opacity == 255) {
                sampler.overRow(row, box.x0 + a, b - a, out);
                return;
            }
            uint8_t* samples = scratch.data();
            sampler.sampleRow(row, box.x0 + a, b - a, samples);
            multiplyPixels(samples, static_cast<size_t>(b - a), factors);
            overSpan(out, samples, b - a);
        });
    }
}

// Premultiplied over of a quad filtered at a fractional shift or turned, one
// row of samples at a time.
void drawSampledRows(Texture2D& target, const Region& region, const PixelBox& box,
                     const PixelBox& write, bool shifted, bool smooth, uint8_t opacity,
                     const Occlusion* occlusion, std::vector<uint8_t>& scratch) {
    const int width = box.width();
    if (scratch.size() < static_cast<size_t>(width) * 4)
        scratch.resize(static_cast<size_t>(width) * 4);
    uint8_t* samples = scratch.data();
    const uint8_t factors[4] = {opacity, opacity, opacity, opacity};
    auto blend = [&](int row, int first, int last) {
        if (last <= first)
            return;
        uint8_t* in = samples + static_cast<size_t>(first) * 4;
        if (opacity < 255)
            multiplyPixels(in, static_cast<size_t>(last - first), factors);
        overSpan(target.data() + static_cast<size_t>(row) * target.stride() +
                     static_cast<size_t>(box.x0 + first) * 4,
                 in, last - first);
    };
    const AffineTransform& map = region.targetToRegion;
    if (shifted) {
        drawShiftedRows(target, region, box, write, opacity, occlusion, scratch);
        return;
    }
    // Columns the sampler leaves out would be transparent: over them the
    // target stays as it is.
    const AffineSampler sampler(region.firstRow, region.width, region.height, region.stride, map,
                                smooth);
    for (int row = write.y0; row < write.y1; ++row) {
        int first = 0, last = 0;
        sampler.liveRange(row, box.x0, width, first, last);
        // Each part samples as in the whole run, so a row drawn around what
        // later draws paint over keeps its bytes.
        drawUncovered(occlusion, write, row, box.x0, first, last, [&](int a, int b) {
            sampler.sampleLivePart(row, box.x0, first, a, b, samples + static_cast<size_t>(a) * 4);
            blend(row, a, b);
        });
    }
}

// The region columns [begin, end) of region row `regionRow` that hold texels
// other than clear ones.
void liveRegionColumns(const Region& region, const Texture2D::RowCoverage* coverage, int regionRow,
                       int& begin, int& end) {
    const Texture2D::RowCoverage& c =
        coverage[region.sourceY0 + (region.flipped ? region.height - 1 - regionRow : regionRow)];
    begin = std::clamp(c.liveBegin - region.sourceX0, 0, region.width);
    end = std::clamp(c.liveEnd - region.sourceX0, 0, region.width);
}

// The region columns [begin, end) of region row `regionRow` that hold only
// opaque texels (its longest such run).
void opaqueRegionColumns(const Region& region, const Texture2D::RowCoverage* coverage,
                         int regionRow, int& begin, int& end) {
    const Texture2D::RowCoverage& c = coverageOf(coverage, region, regionRow);
    begin = std::clamp(c.opaqueBegin - region.sourceX0, 0, region.width);
    end = std::clamp(c.opaqueEnd - region.sourceX0, 0, region.width);
}

// Premultiplied over of an upright quad scaled and filtered, one row at a
// time: the sampler (kept across quads, so its tables are reused) works out
// each column's texels once, and blends straight onto the target unless an
// opacity has to scale the samples first.
void drawScaledRows(Texture2D& target, const Region& region, const PixelBox& box,
                    const PixelBox& write, uint8_t opacity, const Occlusion* occlusion,
                    ScaleSampler& sampler, std::vector<uint8_t>& scratch) {
    const int width = box.width();
    if (opacity < 255 && scratch.size() < static_cast<size_t>(width) * 4)
        scratch.resize(static_cast<size_t>(width) * 4);
    const uint8_t factors[4] = {opacity, opacity, opacity, opacity};
    sampler.reset(region.firstRow, region.width, region.height, region.stride,
                  region.targetToRegion, box.x0, box.y0, width, box.height());
    const Texture2D::RowCoverage* coverage = region.source->rowCoverage();
    // The texel rows the live pixels were last worked out for: enlarged,
    // neighbouring rows read the same ones.
    int liveUpper = -1, liveLower = -1, liveFirst = 0, liveLast = 0;
    for (int row = write.y0; row < write.y1; ++row) {
        int first = 0, last = width;
        if (coverage) {
            const int upper = sampler.upperRow(row), lower = sampler.lowerRow(row);
            if (upper != liveUpper || lower != liveLower) {
                // Pixels reading only clear texels of both rows sample as
                // clear, which leaves the target as it is.
                int begin = 0, end = 0, lowerBegin = 0, lowerEnd = 0;
                liveRegionColumns(region, coverage, upper, begin, end);
                liveRegionColumns(region, coverage, lower, lowerBegin, lowerEnd);
                if (begin >= end) {
                    begin = lowerBegin, end = lowerEnd;
                } else if (lowerBegin < lowerEnd) {
                    begin = std::min(begin, lowerBegin), end = std::max(end, lowerEnd);
                }
                liveFirst = liveLast = 0;
                if (begin < end)
                    sampler.pixelsReading(begin, end, liveFirst, liveLast);
                liveUpper = upper, liveLower = lower;
            }
            first = liveFirst, last = liveLast;
            if (first >= last)
                continue;
        }
        uint8_t* rowStart = target.data() + static_cast<size_t>(row) * target.stride() +
                            static_cast<size_t>(box.x0) * 4;
        drawUncovered(occlusion, write, row, box.x0, first, last, [&](int a, int b) {
            uint8_t* out = rowStart + static_cast<size_t>(a) * 4;
            if (opacity == 255) {
                sampler.overRow(row, a, b, out);
                return;
            }
            uint8_t* samples = scratch.data();
            sampler.sampleRow(row, a, b, samples);
            multiplyPixels(samples, static_cast<size_t>(b - a), factors);
            overSpan(out, samples, b - a);
        });
    }
}

// The pixels of an upright picture placed between pixels whose four texels
// are all opaque: bilinear lerps of opaque texels are opaque. Pixels past
// the region's left and right edges are left to the draws themselves.
bool addShiftedOpaqueRuns(const Texture2D& texture, const Region& region, const PixelBox& box,
                          Occlusion& occlusion) {
    const AffineTransform& map = region.targetToRegion;
    if (!(isNear(map.a, 1) && isNear(map.b, 0) && isNear(map.c, 0) && isNear(map.d, 1)))
        return false;
    const Texture2D::RowCoverage* coverage = texture.isOpaque() ? nullptr : texture.rowCoverage();
    if (!coverage && !texture.isOpaque())
        return false;
    const ShiftSampler sampler(region.firstRow, region.width, region.height, region.stride, map.tx,
                               map.ty);
    // Region columns [begin, end) opaque in region row `regionRow`.
    auto opaqueColumns = [&](int regionRow, int& begin, int& end) {
        if (!coverage) {
            begin = 0, end = region.width;
            return;
        }
        opaqueRegionColumns(region, coverage, regionRow, begin, end);
    };
    const int column0 = sampler.leftColumn(0);
    bool added = false;
    for (int row = box.y0; row < box.y1; ++row) {
        int upperBegin = 0, upperEnd = 0, lowerBegin = 0, lowerEnd = 0;
        opaqueColumns(sampler.upperRow(row), upperBegin, upperEnd);
        opaqueColumns(sampler.lowerRow(row), lowerBegin, lowerEnd);
        // Pixel x reads columns x + column0 and the next: both in each run.
        const int begin = std::max({upperBegin, lowerBegin}) - column0;
        const int end = std::min({upperEnd, lowerEnd}) - 1 - column0;
        const int first = std::max(begin, box.x0), last = std::min(end, box.x1);
        if (first < last) {
            occlusion.add(row, first, last);
            added = true;
        }
    }
    return added;
}

// The block of region texels [x0, x1) x [y0, y1) that are all opaque: the
// whole region of an opaque picture, otherwise one grown from the middle row
// for as long as it keeps most of that row's opaque run. Empty when unknown.
PixelBox opaqueBlock(const Texture2D& texture, const Region& region) {
    if (texture.isOpaque())
        return {0, 0, region.width, region.height};
    const Texture2D::RowCoverage* coverage = texture.rowCoverage();
    if (!coverage || region.height == 0)
        return {};
    const int middle = region.height / 2;
    PixelBox block{0, middle, 0, middle + 1};
    opaqueRegionColumns(region, coverage, middle, block.x0, block.x1);
    const int kept = block.width() * 3 / 4;
    auto grow = [&](int regionRow) {
        int begin = 0, end = 0;
        opaqueRegionColumns(region, coverage, regionRow, begin, end);
        begin = std::max(begin, block.x0), end = std::min(end, block.x1);
        if (end - begin < kept || end <= begin)
            return false;
        block.x0 = begin, block.x1 = end;
        return true;
    };
    for (bool up = true, down = true; up || down;) {
        up = up && block.y0 > 0 && grow(block.y0 - 1);
        block.y0 -= up;
        down = down && block.y1 < region.height && grow(block.y1);
        block.y1 += down;
    }
    return block;
}

// Where the samples of a row lie between `from` and `to` on one axis: the
// sample of pixel i of the box's row k is start + rowStep k + step i.
struct AxisBounds {
    AxisBounds(double start, double rowStep, double step, double from, double to)
        : start(start),
          rowStep(rowStep),
          perPixel(std::fabs(step) < 1e-9 ? 0 : 1 / step),
          from(from),
          to(to) {}

    // Narrows [low, high] to the pixels of row k inside.
    void narrow(int k, double& low, double& high) const {
        const double at = start + rowStep * k;
        if (perPixel == 0) {  // the same along the whole row
            if (at < from || at > to)
                high = -1;
            return;
        }
        double a = (from - at) * perPixel, b = (to - at) * perPixel;
        if (a > b)
            std::swap(a, b);
        low = std::max(low, a), high = std::min(high, b);
    }

    double start, rowStep;
    double perPixel;  ///< pixels per unit of the axis; 0 when the row keeps it
    double from, to;
};

// The pixels of a turned or scaled picture whose samples read only texels of
// its opaque block, bilinear or nearest: their sample points lie half a texel
// inside it, with a sixteenth more for the samplers' fixed-point steps.
bool addSampledOpaqueRuns(const Texture2D& texture, const Region& region, const PixelBox& box,
                          Occlusion& occlusion) {
    const PixelBox block = opaqueBlock(texture, region);
    constexpr double kInside = 0.5 + 1.0 / 16;
    const double uLow = block.x0 + kInside, uHigh = block.x1 - kInside;
    const double vLow = block.y0 + kInside, vHigh = block.y1 - kInside;
    if (block.isEmpty() || uLow > uHigh || vLow > vHigh)
        return false;
    // Pixel box.x0 + i of the box's row k samples (u0 + c k + a i, v0 + d k + b i):
    // on each axis the pixels inside the block's bounds are an interval.
    const AffineTransform& m = region.targetToRegion;
    const double x = box.x0 + 0.5, y = box.y0 + 0.5;
    const AxisBounds us{m.a * x + m.c * y + m.tx, m.c, m.a, uLow, uHigh};
    const AxisBounds vs{m.b * x + m.d * y + m.ty, m.d, m.b, vLow, vHigh};
    bool added = false;
    for (int row = box.y0; row < box.y1; ++row) {
        const int k = row - box.y0;
        double low = 0, high = box.width() - 1;
        us.narrow(k, low, high);
        vs.narrow(k, low, high);
        if (low > high)
            continue;
        // Both lie in [0, width - 1] here.
        const int first = static_cast<int>(low) + (static_cast<int>(low) < low);
        const int last = static_cast<int>(high);
        if (first <= last) {
            occlusion.add(row, box.x0 + first, box.x0 + last + 1);
            added = true;
        }
    }
    return added;
}

}  // namespace

bool QuadRasterizer::draw(Texture2D& target, const QuadCommand& quad, bool alphaOnly,
                          const Occlusion* occlusion, const PixelBox* clip) {
    if (quad.color.a == 0)
        return false;
    if (quad.blend == BlendFunc{BlendFactor::Zero, BlendFactor::One})
        return false;
    const QuadMapping mapping(quad);
    if (mapping.isDegenerate())
        return false;
    const PixelBox box = mapping.pixelBox(target.getPixelsWide(), target.getPixelsHigh());
    if (box.isEmpty())
        return false;
    // The quad's geometry stays that of its whole box; only the writes are
    // kept to the clip, so that each pixel gets the bytes of the whole draw.
    const PixelBox write = clip ? box.intersection(*clip) : box;
    if (write.isEmpty())
        return false;
    if (!quad.texture)
        return drawSolid(target, quad, mapping, box, write, alphaOnly);
    // Reading the texture being drawn into has no defined result on graphics
    // hardware either; here it would read pixels already overwritten.
    if (quad.texture == &target)
        return false;
    return drawTextured(target, quad, mapping, box, write, alphaOnly, occlusion);
}

bool QuadRasterizer::mayLeaveOut(const Texture2D& target, const QuadCommand& quad, bool alphaOnly,
                                 int minimumPixels, int& firstRow, int& lastRow) const {
    // The draws of premultiplied over take occlusion (whole-pixel copies,
    // shifted, scaled and turned rows); others ignore it.
    if (alphaOnly || quad.blend != BlendFunc::ALPHA_PREMULTIPLIED || !quad.texture ||
        quad.texture == &target)
        return false;
    const QuadMapping mapping(quad);
    if (mapping.isDegenerate())
        return false;
    const PixelBox box = mapping.pixelBox(target.getPixelsWide(), target.getPixelsHigh());
    if (box.isEmpty() || static_cast<int64_t>(box.width()) * box.height() < minimumPixels)
        return false;
    firstRow = box.y0;
    lastRow = box.y1;
    return true;
}

bool QuadRasterizer::addOpaqueRuns(const Texture2D& target, const QuadCommand& quad, bool alphaOnly,
                                   int minimumPixels, Occlusion& occlusion) const {
    // Premultiplied over at full opacity: an opaque texel replaces the
    // target's pixel whatever was there. A tint keeps the texels' alpha.
    if (alphaOnly || quad.blend != BlendFunc::ALPHA_PREMULTIPLIED || quad.color.a != 255 ||
        !quad.texture || quad.texture == &target)
        return false;
    const QuadMapping mapping(quad);
    if (mapping.isDegenerate())
        return false;
    const PixelBox box = mapping.pixelBox(target.getPixelsWide(), target.getPixelsHigh());
    if (box.isEmpty() || static_cast<int64_t>(box.width()) * box.height() < minimumPixels)
        return false;
    const Texture2D& texture = *quad.texture;
    const PixelBox texels = clampedTexels(texture, mapping);
    if (texels.isEmpty())
        return false;
    const Region region = regionOf(texture, texels.x0, texels.y0,
                                   const_cast<uint8_t*>(texture.data()) +
                                       static_cast<size_t>(texels.y0) * texture.stride() +
                                       static_cast<size_t>(texels.x0) * 4,
                                   texture.stride(), texels, mapping);
    if (!mapping.isAxisAligned())
        return addSampledOpaqueRuns(texture, region, box, occlusion);
    int shiftX = 0, shiftY = 0;
    if (!wholePixelShift(region, box, shiftX, shiftY)) {
        return (texture.isSmooth() && addShiftedOpaqueRuns(texture, region, box, occlusion)) ||
               addSampledOpaqueRuns(texture, region, box, occlusion);
    }
    if (texture.isOpaque()) {
        for (int row = box.y0; row < box.y1; ++row)
            occlusion.add(row, box.x0, box.x1);
        return true;
    }
    const Texture2D::RowCoverage* coverage = texture.rowCoverage();
    if (!coverage)
        return false;
    const int origin = region.sourceX0 + box.x0 + shiftX;
    for (int row = box.y0; row < box.y1; ++row) {
        const Texture2D::RowCoverage& c = coverageOf(coverage, region, row + shiftY);
        // The opaque run in target columns, within the box.
        const int begin = std::max(c.opaqueBegin - origin, 0) + box.x0;
        const int end = std::min(c.opaqueEnd - origin, box.width()) + box.x0;
        if (begin < end)
            occlusion.add(row, begin, end);
    }
    return true;
}

bool QuadRasterizer::coversOpaquely(const Texture2D& target, const QuadCommand& quad,
                                    bool alphaOnly) const {
    // An opaque source replaces the target under either of these; the
    // texture is tested last, since the first test of a generation reads it.
    const bool replaces =
        quad.blend == BlendFunc::ALPHA_PREMULTIPLIED || quad.blend == BlendFunc::DISABLE;
    if (alphaOnly || !replaces || quad.color.a != 255 || !quad.texture || quad.texture == &target)
        return false;
    const QuadMapping mapping(quad);
    if (mapping.isDegenerate() || !mapping.isAxisAligned())
        return false;
    // Every pixel of an upright quad's box is drawn (edge texels stretch
    // outwards), and a tint leaves the alpha as it is.
    const PixelBox box = mapping.pixelBox(target.getPixelsWide(), target.getPixelsHigh());
    const bool wholeTarget = box.x0 == 0 && box.y0 == 0 && box.x1 == target.getPixelsWide() &&
                             box.y1 == target.getPixelsHigh();
    return wholeTarget && !clampedTexels(*quad.texture, mapping).isEmpty() &&
           quad.texture->isOpaque();
}

bool QuadRasterizer::drawTextured(Texture2D& target, const QuadCommand& quad,
                                  const QuadMapping& mapping, const PixelBox& box,
                                  const PixelBox& write, bool alphaOnly,
                                  const Occlusion* occlusion) {
    Texture2D& texture = *quad.texture;
    const PixelBox texels = clampedTexels(texture, mapping);
    if (texels.isEmpty())
        return false;
    // Tinted texels come from a cached copy, so that tint costs nothing more
    // from the second frame on.
    const Color3B tint{quad.color.r, quad.color.g, quad.color.b};
    Region region;
    if (tint == Color3B::WHITE) {
        region = regionOf(texture, texels.x0, texels.y0,
                          texture.data() + static_cast<size_t>(texels.y0) * texture.stride() +
                              static_cast<size_t>(texels.x0) * 4,
                          texture.stride(), texels, mapping);
    } else {
        Texture2D& copy = _tints.tinted(texture, texels, tint);
        region = regionOf(copy, 0, 0, copy.data(), copy.stride(), texels, mapping);
    }
    const Passes passes = alphaOnly ? Passes{} : passesFor(quad.blend);
    const bool axisAligned = mapping.isAxisAligned();
    // A turned quad's samples are transparent around it: only operators that
    // leave the target alone there may run over its whole bounding box.
    const bool compositorCovers = passes.count > 0 && (axisAligned || passes.bounded);
    const uint8_t opacity = quad.color.a;
    PixmanImage destination = wrapTarget(target);

    // A fractional shift of a filtered texture is cheapest sampled apart; any
    // other axis-aligned quad goes straight through the compositor.
    const AffineTransform& map = region.targetToRegion;
    int wholeX = 0, wholeY = 0;
    const bool shifted = axisAligned && texture.isSmooth() && isNear(map.a, 1) &&
                         isNear(map.b, 0) && isNear(map.c, 0) && isNear(map.d, 1) &&
                         !(isWhole(map.tx, wholeX) && isWhole(map.ty, wholeY));
    // Premultiplied over, the blend of nearly every sprite, runs row by row
    // straight onto the target: copies where the texels are opaque, nothing
    // where they are clear, and the samples of filtered quads kept in a row
    // that stays in the cache instead of a scratch image the size of the box.
    const bool plainOver = !alphaOnly && quad.blend == BlendFunc::ALPHA_PREMULTIPLIED;
    if (plainOver && axisAligned && !shifted && opacity == 255 &&
        drawWholePixels(target, texture.isOpaque(), region, box, write, occlusion)) {
        return true;
    }
    if (plainOver && axisAligned && !shifted && opacity < 255 &&
        drawFadedWholePixels(target, region, box, write, opacity, occlusion, _scratch)) {
        return true;
    }
    if (plainOver && (shifted || !axisAligned)) {
        drawSampledRows(target, region, box, write, shifted, texture.isSmooth(), opacity, occlusion,
                        _scratch);
        return true;
    }
    // Scaled and filtered (a whole-pixel copy, mirrored or not, is exact
    // through the compositor's nearest texel).
    if (plainOver && axisAligned && !shifted && texture.isSmooth() && isNear(map.b, 0) &&
        isNear(map.c, 0) && !hitsTexelCentres(map)) {
        drawScaledRows(target, region, box, write, opacity, occlusion, _scaled, _scratch);
        return true;
    }
    if (compositorCovers && axisAligned && !shifted && (opacity == 255 || !passes.selfMasked)) {
        const RegionImage source = imageOf(region, texture.isSmooth());
        PixmanImage mask;
        if (opacity < 255)
            mask = solidImage(0, 0, 0, opacity);
        runPasses(passes, source.image.get(), write.x0 + source.shiftX, write.y0 + source.shiftY,
                  mask.get(), destination.get(), write);
        return true;
    }

    // Through the scratch buffer: the quad's samples over its box, with the
    // opacity multiplied in.
    const size_t pixels = static_cast<size_t>(box.width()) * box.height();
    if (_scratch.size() < pixels * 4)
        _scratch.resize(pixels * 4);
    PixmanImage scratch = wrapPixels(_scratch.data(), box.width(), box.height(), box.width() * 4);
    if (shifted) {
        ShiftSampler sampler(region.firstRow, region.width, region.height, region.stride, map.tx,
                             map.ty);
        for (int row = box.y0; row < box.y1; ++row) {
            sampler.sampleRow(
                row, box.x0, box.width(),
                _scratch.data() + static_cast<size_t>(row - box.y0) * box.width() * 4);
        }
    } else if (axisAligned) {
        const RegionImage source = imageOf(region, texture.isSmooth());
        pixman_image_composite32(PIXMAN_OP_SRC, source.image.get(), nullptr, scratch.get(),
                                 box.x0 + source.shiftX, box.y0 + source.shiftY, 0, 0, 0, 0,
                                 box.width(), box.height());
    } else {
        const AffineSampler sampler(region.firstRow, region.width, region.height, region.stride,
                                    region.targetToRegion, texture.isSmooth());
        for (int row = box.y0; row < box.y1; ++row) {
            sampler.sampleRow(
                row, box.x0, box.width(),
                _scratch.data() + static_cast<size_t>(row - box.y0) * box.width() * 4);
        }
    }
    if (opacity < 255) {
        const uint8_t factors[4] = {opacity, opacity, opacity, opacity};
        multiplyPixels(_scratch.data(), pixels, factors);
    }
    if (compositorCovers) {
        // The scratch image's (0, 0) meets the box's corner.
        runPasses(passes, scratch.get(), write.x0 - box.x0, write.y0 - box.y0, nullptr,
                  destination.get(), write);
        return true;
    }
    blendRows(target, quad, mapping, box, write, _scratch.data(), 4, alphaOnly);
    return true;
}

bool QuadRasterizer::drawSolid(Texture2D& target, const QuadCommand& quad,
                               const QuadMapping& mapping, const PixelBox& box,
                               const PixelBox& write, bool alphaOnly) {
    const Color4B color = premultipliedModulate(quad.color);
    const bool straight = quad.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (!alphaOnly && mapping.isAxisAligned() &&
        (straight || quad.blend == BlendFunc::ALPHA_PREMULTIPLIED)) {
        // The colour's share added to the target thinned by its alpha, row
        // by row; a straight-alpha blend scales the colour by its alpha once
        // more, as its factors say.
        uint8_t add[4] = {color.r, color.g, color.b, color.a};
        if (straight) {
            for (uint8_t& channel : add)
                channel = timesByte(channel, color.a);
        }
        const uint8_t inverse = static_cast<uint8_t>(255 - color.a);
        for (int row = write.y0; row < write.y1; ++row) {
            blendColourSpan(target.data() + static_cast<size_t>(row) * target.stride() +
                                static_cast<size_t>(write.x0) * 4,
                            add, inverse, write.width());
        }
        return true;
    }
    const Passes passes = alphaOnly ? Passes{} : passesFor(quad.blend);
    if (passes.count > 0 && mapping.isAxisAligned()) {
        PixmanImage source = solidImage(color.r, color.g, color.b, color.a);
        PixmanImage destination = wrapTarget(target);
        runPasses(passes, source.get(), 0, 0, nullptr, destination.get(), write);
        return true;
    }
    const uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    blendRows(target, quad, mapping, box, write, pixel, 0, alphaOnly);
    return true;
}

void QuadRasterizer::blendRows(Texture2D& target, const QuadCommand& quad,
                               const QuadMapping& mapping, const PixelBox& box,
                               const PixelBox& write, const uint8_t* source, int sourceStep,
                               bool alphaOnly) {
    const PixelBlender blender(quad.blend, alphaOnly);
    const size_t sourceRow = static_cast<size_t>(box.width()) * 4;
    for (int row = write.y0; row < write.y1; ++row) {
        int x0 = 0, x1 = 0;
        if (!mapping.rowSpan(row, box, x0, x1))
            continue;
        x0 = std::max(x0, write.x0);
        x1 = std::min(x1, write.x1);
        if (x1 <= x0)
            continue;
        uint8_t* out = target.data() + static_cast<size_t>(row) * target.stride() +
                       static_cast<size_t>(x0) * 4;
        const uint8_t* in = sourceStep == 0 ? source
                                            : source + (row - box.y0) * sourceRow +
                                                  static_cast<size_t>(x0 - box.x0) * 4;
        blender.blendSpan(out, in, sourceStep, x1 - x0);
    }
}

}  // namespace engine
