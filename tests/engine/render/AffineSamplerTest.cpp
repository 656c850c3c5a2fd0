// The turned-quad sampler against a plain reference: bilinear and nearest
// sampling with transparent texels all around the region.

#include "engine/render/raster/AffineSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace engine {
namespace {

// Four bytes a texel, rows packed without gaps. It also says what lies outside the region, so the
// references below can ask for a neighbour past an edge without checking bounds themselves.
struct Region {
    int width;
    int height;
    std::vector<uint8_t> texels;
    bool repeatEdges = false;

    // Takes coordinates of either sign. In a region 4 wide, x = -1 gives texel 0 with repeatEdges
    // and zero without; x = 4 gives texel 3 or zero.
    int texel(int x, int y, int c) const {
        if (repeatEdges) {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        } else if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return texels[(static_cast<size_t>(y) * width + x) * 4 + c];
    }
};

Region randomRegion(std::mt19937& random, int width, int height) {
    Region region{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t i = 0; i < region.texels.size(); i += 4) {
        // Alpha comes first because the colours are then drawn from 0 to alpha, as premultiplied
        // texels need. The + 1 keeps alpha itself in reach and the divisor above zero when alpha
        // is 0.
        const uint8_t alpha = static_cast<uint8_t>(random() % 256);
        for (int c = 0; c < 3; ++c)
            region.texels[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
        region.texels[i + 3] = alpha;
    }
    return region;
}

double referenceBilinear(const Region& r, double u, double v, int c) {
    // Texel centres lie at half coordinates, so half a texel is taken off first. With u = 2.25, x
    // is 1.75: a quarter of texel 1 and three quarters of texel 2.
    const double x = u - 0.5, y = v - 0.5;
    // floor, not a cast: at u = 0, x is -0.5 and the left neighbour must be texel -1, which a cast
    // would turn into 0.
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    return (r.texel(ix, iy, c) * (1 - fx) + r.texel(ix + 1, iy, c) * fx) * (1 - fy) +
           (r.texel(ix, iy + 1, c) * (1 - fx) + r.texel(ix + 1, iy + 1, c) * fx) * fy;
}

// Maps of every kind: turned, scaled, mirrored, sheared, shifted past the edges.
AffineTransform randomMap(std::mt19937& random) {
    // The map leads from target pixels to texels, so the scale divides: 3 moves a third of a texel
    // a pixel, 0.3 more than three texels. Shifts of up to 12 either way push small regions partly
    // or wholly out of a row.
    std::uniform_real_distribution<float> angle(0, 6.2832f), scale(0.3f, 3.0f), shift(-12, 12);
    const float a = angle(random), sx = scale(random), sy = scale(random);
    const float skew = std::uniform_real_distribution<float>(-0.5f, 0.5f)(random);
    return {std::cos(a) / sx, std::sin(a) / sy, -std::sin(a) / sx + skew,
            std::cos(a) / sy, shift(random),    shift(random)};
}

constexpr int kTarget = 40;

class AffineSamplerOutside : public ::testing::TestWithParam<AffineSampler::Outside> {};

TEST_P(AffineSamplerOutside, BilinearMatchesTheReferenceEverywhereInTheRow) {
    // A fixed seed, so the trial number in a failure message leads back to the same region and
    // map.
    std::mt19937 random(12345);
    for (int trial = 0; trial < 300; ++trial) {
        Region region = randomRegion(random, 1 + random() % 9, 1 + random() % 9);
        // The reference has to treat the outside as the sampler is told to, or the edges would
        // differ.
        region.repeatEdges = GetParam() == AffineSampler::Outside::EdgeRepeated;
        const AffineTransform map = randomMap(random);
        const AffineSampler sampler(region.texels.data(), region.width, region.height,
                                    region.width * 4, map, true, GetParam());
        std::vector<uint8_t> row(kTarget * 4);
        // Rows and columns both start at -4, which puts negative target coordinates to the test as
        // well.
        for (int y = -4; y < kTarget; ++y) {
            sampler.sampleRow(y, -4, kTarget, row.data());
            for (int i = 0; i < kTarget; ++i) {
                // Byte group i belongs to target column i - 4, and it is sampled at that pixel's
                // centre.
                const Vec2 p = map.apply(Vec2(i - 4 + 0.5f, y + 0.5f));
                for (int c = 0; c < 4; ++c) {
                    const double expected = referenceBilinear(region, p.x, p.y, c);
                    // Equality cannot hold here: with weights cut to 256 steps a channel can be
                    // off by nearly one level for each axis, and rounding to whole levels adds to
                    // that. The test against the fixed-point reference below checks exact bytes.
                    ASSERT_NEAR(row[i * 4 + c], expected, 2.5)
                        << "trial " << trial << " pixel " << i - 4 << ", " << y << " channel " << c;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, AffineSamplerOutside,
                         ::testing::Values(AffineSampler::Outside::Transparent,
                                           AffineSampler::Outside::EdgeRepeated));

// The region inside a larger picture of random texels, its rows in memory
// top-down or bottom-up: a sample that reads past the region's edges (where
// the reference sees transparency or the repeated edge) picks up the
// surroundings.
struct Embedded {
    std::vector<uint8_t> bytes;
    // Points at row 0 of the region inside bytes, not at the start of the buffer. Moving the
    // struct keeps it valid; a copy would still point into the buffer of the one it was copied
    // from.
    const uint8_t* firstRow;
    // Bytes from one region row to the next, negative when the rows lie bottom-up in memory.
    int stride;
};

// For a 4 x 2 region the stride is (4 + 6) * 4 = 40 bytes and the region's lowest address is 3 *
// 40 + 12 = 132. Bottom-up, row 0 then starts at 172 and a stride of -40 leads to row 1 at 132.
Embedded embed(std::mt19937& random, const Region& region, bool bottomUp) {
    const int margin = 3;
    const int stride = (region.width + 2 * margin) * 4;
    Embedded e{std::vector<uint8_t>(static_cast<size_t>(stride) * (region.height + 2 * margin)),
               nullptr, bottomUp ? -stride : stride};
    // The noise goes in first and the region over it, so the margin of three texels on each side
    // stays random.
    for (uint8_t& byte : e.bytes)
        byte = static_cast<uint8_t>(random());
    uint8_t* origin = e.bytes.data() + static_cast<size_t>(margin) * stride + margin * 4;
    for (int y = 0; y < region.height; ++y) {
        const int row = bottomUp ? region.height - 1 - y : y;
        std::copy_n(region.texels.data() + static_cast<size_t>(y) * region.width * 4,
                    region.width * 4, origin + static_cast<size_t>(row) * stride);
    }
    e.firstRow = origin + (bottomUp ? static_cast<size_t>(region.height - 1) * stride : 0);
    return e;
}

// 16.16 from the row's first live pixel on, as the sampler documents it.
int64_t fixedOf(float x) {
    // Rounds to the nearest step: 1.5 becomes 98304. The clamp holds the result to 32000 * 65536 =
    // 2097152000, which still fits a signed 32-bit number.
    return static_cast<int64_t>(std::floor(std::clamp(x, -32000.0f, 32000.0f) * 65536.0f + 0.5f));
}

int lerp256(int a, int b, int w) {
    // w runs from 0 to 255 as parts of 256, and the 128 rounds to nearest: from 10 to 20 with w =
    // 64 gives (2560 + 640 + 128) >> 8 = 13.
    return (a * 256 + (b - a) * w + 128) >> 8;
}

TEST_P(AffineSamplerOutside, BilinearGivesTheFixedPointReferenceByteForByte) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 240; ++trial) {
        Region region = randomRegion(random, 1 + random() % 40, 1 + random() % 30);
        region.repeatEdges = GetParam() == AffineSampler::Outside::EdgeRepeated;
        // Odd trials lay the rows out bottom-up, so negative strides are sampled too.
        const Embedded memory = embed(random, region, trial % 2 == 1);
        AffineTransform map = randomMap(random);
        if (trial % 4 == 0) {  // zoomed in: long runs inside the region
            // The shift is left as it is; the four step entries shrink to a tenth, so neighbouring
            // pixels mostly share their texels.
            map.a *= 0.1f, map.b *= 0.1f, map.c *= 0.1f, map.d *= 0.1f;
        }
        if (trial % 3 == 0)  // rows along one texel row, as an upright part gives
            map.b = 0;
        const AffineSampler sampler(memory.firstRow, region.width, region.height, memory.stride,
                                    map, true, GetParam());
        const int count = 1 + static_cast<int>(random() % 90);
        std::vector<uint8_t> row(static_cast<size_t>(count) * 4);
        // The baseline, 256-bit lanes, and 512-bit lanes where there are any.
        for (const int lanes : {0, 256, 512}) {
            const bool wide = lanes > 0;
            // The lane switches belong to the class, not to this sampler, so each pass notes the
            // earlier settings and puts them back at its end. The pass for 512 turns on both.
            const bool before = AffineSampler::allowWideLanes(wide);
            const bool widestBefore = AffineSampler::allowWidestLanes(lanes == 512);
            for (int y = -4; y < kTarget; y += 3) {
                int first = 0, last = 0;
                // Reports the columns it wrote as first up to, but not including, last, counted
                // from the start of the row. The bytes outside that range are not compared.
                sampler.sampleLiveRow(y, -4, count, row.data(), first, last);
                const Vec2 start = map.apply(Vec2(-4 + 0.5f, y + 0.5f));
                // The start is rounded at the first live pixel and whole rounded steps are added
                // from there. Starting at column 0 would add up the rounding of the step over a
                // different number of pixels and change low bits.
                const int64_t u0 = fixedOf(start.x + map.a * static_cast<float>(first) - 0.5f);
                const int64_t v0 = fixedOf(start.y + map.b * static_cast<float>(first) - 0.5f);
                const int64_t du = fixedOf(map.a), dv = fixedOf(map.b);
                for (int i = first; i < last; ++i) {
                    const int64_t u = u0 + (i - first) * du, v = v0 + (i - first) * dv;
                    // The shift rounds down for negative positions too: -0.25 is -16384, which
                    // gives texel -1, and the weight below is 192 of 256, three quarters of the
                    // way to texel 0.
                    const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
                    const int wx = static_cast<int>((u >> 8) & 255);
                    const int wy = static_cast<int>((v >> 8) & 255);
                    for (int c = 0; c < 4; ++c) {
                        // Down the columns first, then across. Each blend rounds to a whole level,
                        // so the other order could give different bytes.
                        const int left =
                            lerp256(region.texel(ix, iy, c), region.texel(ix, iy + 1, c), wy);
                        const int right = lerp256(region.texel(ix + 1, iy, c),
                                                  region.texel(ix + 1, iy + 1, c), wy);
                        ASSERT_EQ(row[i * 4 + c], lerp256(left, right, wx))
                            << "trial " << trial << " pixel " << i << ", " << y << " channel " << c
                            << " lanes " << lanes;
                    }
                }
            }
            AffineSampler::allowWideLanes(before);
            AffineSampler::allowWidestLanes(widestBefore);
        }
    }
}

// A run drawn in parts (around pixels a later draw paints over) gives the
// bytes of the whole run, filtered or not, with edges repeated or fading out.
TEST(AffineSamplerTest, PartsOfARunAreThoseOfTheWholeRun) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 200; ++trial) {
        Region region = randomRegion(random, 1 + random() % 30, 1 + random() % 30);
        region.repeatEdges = true;
        AffineTransform map = randomMap(random);
        if (trial % 3 == 0)
            map.b = 0;  // level rows
        // Every fifth trial samples without filtering.
        const bool smooth = trial % 5 != 0;
        const AffineSampler sampler(region.texels.data(), region.width, region.height,
                                    region.width * 4, map, smooth,
                                    AffineSampler::Outside::EdgeRepeated);
        const int count = 1 + static_cast<int>(random() % 120);
        std::vector<uint8_t> whole(static_cast<size_t>(count) * 4);
        const int row = static_cast<int>(random() % kTarget), x0 = -5;
        sampler.sampleRow(row, x0, count, whole.data());
        const int from = static_cast<int>(random() % count);
        // At least one pixel and at most up to the end of the run, as from is below count.
        const int to = from + 1 + static_cast<int>(random() % (count - from));
        std::vector<uint8_t> part(static_cast<size_t>(to - from) * 4);
        // Gets the start of the whole run and the part as offsets into it, not a start moved to
        // the part: steps counted from another pixel could round differently.
        sampler.sampleRunPart(row, x0, from, to, part.data());
        ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + from * 4))
            << "trial " << trial << " pixels " << from << " to " << to;

        // With transparency outside: parts of the live columns.
        const AffineSampler fading(region.texels.data(), region.width, region.height,
                                   region.width * 4, map, smooth,
                                   AffineSampler::Outside::Transparent);
        int first = 0, last = 0;
        fading.sampleLiveRow(row, x0, count, whole.data(), first, last);
        // With nothing live there is no part to choose, and the remainders below would divide by
        // zero.
        if (last - first < 1)
            continue;
        const int liveFrom = first + static_cast<int>(random() % (last - first));
        const int liveTo = liveFrom + 1 + static_cast<int>(random() % (last - liveFrom));
        part.assign(static_cast<size_t>(liveTo - liveFrom) * 4, 0);
        // Takes the first live column as well as the part's own bounds, because positions count
        // from there, as in the whole row.
        fading.sampleLivePart(row, x0, first, liveFrom, liveTo, part.data());
        ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + liveFrom * 4))
            << "trial " << trial << " live pixels " << liveFrom << " to " << liveTo;
    }
}

TEST(AffineSamplerTest, NearestPicksTheTexelUnderThePixelCentre) {
    std::mt19937 random(777);
    for (int trial = 0; trial < 300; ++trial) {
        const Region region = randomRegion(random, 1 + random() % 9, 1 + random() % 9);
        const AffineTransform map = randomMap(random);
        // No outside mode is passed, and the reference region gives zero past its edges, so the
        // default has to be the transparent one.
        const AffineSampler sampler(region.texels.data(), region.width, region.height,
                                    region.width * 4, map, false);
        std::vector<uint8_t> row(kTarget * 4);
        for (int y = 0; y < kTarget; ++y) {
            sampler.sampleRow(y, 0, kTarget, row.data());
            for (int i = 0; i < kTarget; ++i) {
                const Vec2 p = map.apply(Vec2(i + 0.5f, y + 0.5f));
                // Points within rounding of a texel edge may go either way.
                const float du = p.x - std::round(p.x), dv = p.y - std::round(p.y);
                // At p.x = 3.0004 the float here and the sampler's fixed point may settle on texel
                // 2 or 3, so such pixels are left out.
                if (std::fabs(du) < 1e-3f || std::fabs(dv) < 1e-3f)
                    continue;
                // No half texel comes off as it does for bilinear: texel 3 covers 3.0 up to 4.0.
                const int ix = static_cast<int>(std::floor(p.x));
                const int iy = static_cast<int>(std::floor(p.y));
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(row[i * 4 + c], region.texel(ix, iy, c))
                        << "trial " << trial << " pixel " << i << ", " << y;
                }
            }
        }
    }
}

TEST(AffineSamplerTest, WideRowsStayWithinTheRegion) {
    // Long rows with tiny steps: fixed-point rounding must not carry a sample
    // past the last texel (run under the address sanitizer to see a stray read).
    std::mt19937 random(99);
    const Region region = randomRegion(random, 2, 2);
    // In 16.16 a step of 1/4096 is exactly 16, and the row ends at u = 2.4998, just before the
    // last texel has faded out at 2.5. 1/3000 is 21.85 and rounds to 22, which drifts by about a
    // fiftieth of a texel over 8192 pixels; that row ends past the region.
    for (const float step : {1.0f / 4096, 1.0f / 3000, 0.999f / 4096}) {
        const AffineTransform map{step, step / 3, 0, 1, 0.4999f, 0.6f};
        const AffineSampler sampler(region.texels.data(), 2, 2, 8, map, true);
        std::vector<uint8_t> row(8192 * 4);
        sampler.sampleRow(0, 0, 8192, row.data());
        // The last pixel has the most steps behind it and so the largest drift; its alpha stands
        // for the whole texel.
        const double expected = referenceBilinear(region, map.apply(Vec2(8191.5f, 0.5f)).x,
                                                  map.apply(Vec2(8191.5f, 0.5f)).y, 3);
        EXPECT_NEAR(row[8191 * 4 + 3], expected, 2.5);
    }
}

}  // namespace
}  // namespace engine
