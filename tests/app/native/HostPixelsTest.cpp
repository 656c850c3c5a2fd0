// The frame handed to the host: upright, stretched over the host's pixels.

#include "app/HostPixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace tendwell::app {
namespace {

using engine::Color4B;
using engine::testing::kBlue;
using engine::testing::kRed;

// With red and blue these give the frame four different corners, so a flipped or mirrored copy
// can't pass.
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

/// Host pixels over a byte vector, `padding` unused bytes after each row.
struct Pixels {
    // Filled with 0xEE so that untouched bytes can be told apart. For 4x6 with 8 bytes of padding
    // a row takes 4 * 4 + 8 = 24 bytes and the whole 144. `target` points into `bytes`, so a copy
    // of this struct would still write to the original's bytes.
    Pixels(int width, int height, size_t padding = 0)
        : bytes((static_cast<size_t>(width) * 4 + padding) * static_cast<size_t>(height), 0xEE) {
        target.data = bytes.data();
        target.width = width;
        target.height = height;
        target.rowBytes = static_cast<size_t>(width) * 4 + padding;
    }
    // Row 0 is the top row here, the reverse of the frame's order. Offsets use rowBytes, not the
    // width, to step over the padding.
    Color4B at(int x, int row) const {
        const uint8_t* p = bytes.data() + static_cast<size_t>(row) * target.rowBytes + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    std::vector<uint8_t> bytes;
    HostPixels target;
};

class HostPixelsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // First row (the frame's bottom): red, blue; second row (top): green, white.
    engine::RefPtr<engine::Texture2D> frame =
        engine::testing::makeTexture(2, 2, {kRed, kBlue, kGreen, kWhite});
};

TEST_F(HostPixelsTest, SameSizeFrameArrivesUpright) {
    Pixels pixels(2, 2);
    copyFrameInto(*frame, pixels.target);
    EXPECT_EQ(pixels.at(0, 0), kGreen);
    EXPECT_EQ(pixels.at(1, 0), kWhite);
    EXPECT_EQ(pixels.at(0, 1), kRed);
    EXPECT_EQ(pixels.at(1, 1), kBlue);
}

TEST_F(HostPixelsTest, LargerSurfaceGetsEachFramePixelStretchedAndPaddingKept) {
    // Twice as wide and three times as high as the frame, so each frame pixel covers a block of 2
    // by 3.
    Pixels pixels(4, 6, 8);
    copyFrameInto(*frame, pixels.target);
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < 4; ++x) {
            const bool top = row < 3;
            const bool left = x < 2;
            const Color4B want = top ? (left ? kGreen : kWhite) : (left ? kRed : kBlue);
            EXPECT_EQ(pixels.at(x, row), want) << x << "," << row;
        }
        // The bytes between rows belong to the host.
        EXPECT_EQ(pixels.bytes[static_cast<size_t>(row) * pixels.target.rowBytes + 16], 0xEE);
    }
}

TEST_F(HostPixelsTest, SmallerSurfaceSamplesTheFrame) {
    Pixels pixels(1, 1);
    copyFrameInto(*frame, pixels.target);
    EXPECT_EQ(pixels.at(0, 0), kGreen);  // the top-left pixel
}

TEST_F(HostPixelsTest, PixelsThatCannotHoldTheirRowsAreLeftAlone) {
    struct Case {
        const char* what;
        int width;
        int height;
        size_t rowBytes;
        bool hasData;
    };
    // Each case breaks one rule. Two pixels need 8 bytes, so 7 is one too few. The 20000 pixel row
    // does have its 80000 bytes, so it can be refused for its width alone.
    const Case cases[] = {
        {"no data", 2, 2, 8, false},
        {"rows too short", 2, 2, 7, true},
        {"no width", 0, 2, 8, true},
        {"negative height", 2, -1, 8, true},
        {"absurd width", 20000, 1, 80000, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(64, 0xEE);
        HostPixels target{c.hasData ? bytes.data() : nullptr, c.width, c.height, c.rowBytes};
        EXPECT_FALSE(target.isUsable()) << c.what;
        EXPECT_EQ(target.byteSize(), 0u) << c.what;
        // Called in spite of isUsable() being false: the copy has to make that check itself and
        // write nothing.
        copyFrameInto(*frame, target);
        EXPECT_EQ(bytes, std::vector<uint8_t>(64, 0xEE)) << c.what;
    }
}

// A row takes 3 * 4 + 4 = 16 bytes, but the last one ends after its 12 pixel bytes, giving 28 and
// not 32.
TEST_F(HostPixelsTest, ByteSizeSpansEveryRowButTheLastRowsPadding) {
    Pixels pixels(3, 2, 4);
    EXPECT_TRUE(pixels.target.isUsable());
    EXPECT_EQ(pixels.target.byteSize(), 16u + 12u);
}

}  // namespace
}  // namespace tendwell::app
