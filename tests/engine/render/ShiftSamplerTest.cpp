// The sampler for quads shifted by a fraction of a pixel against a plain
// reference: bilinear with the region's edge texels repeated outwards.

#include "engine/render/ShiftSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

struct Region {
    int width;
    int height;
    std::vector<uint8_t> texels;

    int clamped(int x, int y, int c) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return texels[(static_cast<size_t>(y) * width + x) * 4 + c];
    }
};

double referenceBilinear(const Region& r, double u, double v, int c) {
    const double x = u - 0.5, y = v - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    return (r.clamped(ix, iy, c) * (1 - fx) + r.clamped(ix + 1, iy, c) * fx) * (1 - fy) +
           (r.clamped(ix, iy + 1, c) * (1 - fx) + r.clamped(ix + 1, iy + 1, c) * fx) * fy;
}

TEST(ShiftSamplerTest, MatchesTheReferenceInsideBesideAndAcrossTheRegion) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> shift(-9, 9);
    for (int trial = 0; trial < 400; ++trial) {
        Region region{1 + static_cast<int>(random() % 9), 1 + static_cast<int>(random() % 9), {}};
        region.texels.resize(static_cast<size_t>(region.width) * region.height * 4);
        for (size_t i = 0; i < region.texels.size(); i += 4) {
            const uint8_t alpha = static_cast<uint8_t>(random() % 256);
            for (int c = 0; c < 3; ++c) {
                region.texels[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
            }
            region.texels[i + 3] = alpha;
        }
        const float sx = shift(random), sy = shift(random);
        ShiftSampler sampler(region.texels.data(), region.width, region.height, region.width * 4,
                             sx, sy);
        const int x0 = static_cast<int>(random() % 7) - 3;
        const int count = 1 + static_cast<int>(random() % 20);
        std::vector<uint8_t> row(static_cast<size_t>(count) * 4);
        for (int y = -12; y < 12; ++y) {
            sampler.sampleRow(y, x0, count, row.data());
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < 4; ++c) {
                    const double expected =
                        referenceBilinear(region, x0 + i + 0.5 + sx, y + 0.5 + sy, c);
                    ASSERT_NEAR(row[i * 4 + c], expected, 1.6)
                        << "trial " << trial << " pixel " << x0 + i << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine
