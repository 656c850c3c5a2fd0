// Pixels that an opaque picture drawn later paints over are left out of the
// pictures under it (a background's copy, pictures shifted between pixels,
// scaled or turned); the frame must come out byte for byte as if every pixel had been
// drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/render/Placeholder.h"
#include "engine/render/Renderer.h"
#include "engine/render/raster/QuadRasterizer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::quadOf;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

RefPtr<Texture2D> gradient(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + x) * 4;
            // Passes 255 from x = 86 on and wraps in the cast. Neighbouring pixels still differ,
            // so a pixel copied from the wrong place changes the bytes.
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(row * 2);
            p[2] = 90;
            // Opaque throughout, so the background itself may hide what lies under it.
            p[3] = 255;
        }
    }
    return RefPtr<Texture2D>(Texture2D::createWithPixels(width, height, std::move(pixels)));
}

class OcclusionTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.setFrameSize(kWidth, kHeight); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Texture2D& frame() { return *renderer.getFrameTarget(); }
    // A copy, because the next frame is drawn into the same target and would change the bytes
    // under the comparison.
    std::vector<uint8_t> frameBytes() {
        return std::vector<uint8_t>(frame().data(), frame().data() + frame().byteSize());
    }

    Renderer renderer;
};

TEST_F(OcclusionTest, RandomOverlaysGiveTheBytesOfEveryPixelDrawn) {
    SeededRandom random(5);
    const RefPtr<Texture2D> background = gradient(kWidth, kHeight);
    const PlaceholderShape shapes[] = {PlaceholderShape::Rectangle,
                                       PlaceholderShape::RoundedRectangle,
                                       PlaceholderShape::Ellipse, PlaceholderShape::Frame};
    std::vector<RefPtr<Texture2D>> overlays;
    for (int i = 0; i < 10; ++i) {
        overlays.emplace_back(
            makePlaceholderTexture("overlay" + std::to_string(i),
                                   Size(static_cast<float>(random.nextInt(50, 150)),
                                        static_cast<float>(random.nextInt(50, 110))),
                                   shapes[i % 4]));
    }
    // Soft edges: translucent texels beside the opaque ones of each row.
    for (int i = 0; i < 2; ++i) {
        RefPtr<Texture2D> soft(
            makePlaceholderTexture("soft" + std::to_string(i), Size(90, 70), shapes[i]));
        for (int row = 0; row < soft->getPixelsHigh(); ++row) {
            // The outer four columns on each side of the 90. The colours stay below alpha 128, as
            // premultiplied texels must.
            for (int x : {0, 1, 2, 3, 86, 87, 88, 89})
                soft->setPixel(x, row, Color4B{60, 30, 10, 128});
        }
        overlays.push_back(soft);
    }
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        struct Overlay {
            int picture;
            float x, y;
            int look;  ///< 0 plain, 1 half a pixel off, 2 tinted, 3 translucent, 4 turned, 5 drawn
                       ///< by triangles, 6 enlarged, 7 tinted and a third of a pixel off, 8
                       ///< translucent and half a pixel off, 9 turned and tinted
            float turn = 0;  ///< radians, for the turned looks
        };
        std::vector<Overlay> steps;
        const int count = random.nextInt(1, 7);
        for (int i = 0; i < count; ++i) {
            // 0 to 11 picks among the twelve pictures made above and 0 to 9 among the ten looks,
            // so a new picture or look needs its range widened. Positions reach past the frame's
            // edges, which brings in clipped pictures.
            steps.push_back({random.nextInt(0, 11), static_cast<float>(random.nextInt(-40, 120)),
                             static_cast<float>(random.nextInt(-40, 90)), random.nextInt(0, 9),
                             random.nextFloat() * 6.2832f});
        }
        // Partly covered by the background itself now and then.
        const float backgroundX = random.nextInt(0, 3) == 0 ? 20.0f : 0.0f;
        // A custom command after every draw: nothing past it is looked at.
        auto drawFrame = [&](bool everyPixel) {
            auto barrier = [&] {
                if (everyPixel)
                    renderer.addCustom([](Texture2D&) {});
            };
            // Both frames of a comparison start from the same bytes; where the background leaves a
            // gap, the last frame's pixels would otherwise show through.
            frame().fill(Color4B{7, 7, 7, 255});
            renderer.addQuad(
                quadOf(background.get(), AffineTransform::translation(backgroundX, 0)));
            barrier();
            for (const Overlay& step : steps) {
                Texture2D* picture = overlays[step.picture].get();
                // Not a quad: the picture is stretched over a triangle with a slanted edge. This
                // branch sets its own barrier, as it skips the one at the end of the loop.
                if (step.look == 5) {
                    TrianglesCommand triangles;
                    triangles.texture = picture;
                    triangles.vertices = {{Vec2(step.x, step.y), Vec2(0, 0)},
                                          {Vec2(step.x + 60, step.y), Vec2(40, 0)},
                                          {Vec2(step.x, step.y + 50), Vec2(0, 40)}};
                    triangles.indices = {0, 1, 2};
                    renderer.addTriangles(triangles);
                    barrier();
                    continue;
                }
                AffineTransform place = AffineTransform::translation(step.x, step.y);
                if (step.look == 1 || step.look == 8)
                    place = AffineTransform::translation(step.x + 0.5f, step.y);
                if (step.look == 7)
                    place = AffineTransform::translation(step.x + 0.33f, step.y - 0.33f);
                if (step.look == 4 || step.look == 9) {
                    const float c = std::cos(step.turn), s = std::sin(step.turn);
                    // Multiplied on the right, the turn applies first, about the picture's own
                    // origin, and the shift after it.
                    place = place * AffineTransform{c, s, -s, c, 0, 0};
                }
                if (step.look == 6)
                    place = place * AffineTransform{1.25f, 0, 0, 1.25f, 0, 0};
                QuadCommand quad = quadOf(picture, place);
                // A tint with alpha 255 leaves opaque texels opaque, so these pictures can still
                // hide what is under them.
                if (step.look == 2 || step.look == 7 || step.look == 9)
                    quad.color = Color4B{255, 120, 60, 255};
                // At alpha 170 the pixels below show through, so such a picture must not hide any
                // of them, however opaque its texels are.
                if (step.look == 3 || step.look == 8)
                    quad.color.a = 170;
                renderer.addQuad(quad);
                barrier();
            }
            renderer.render();
            return frameBytes();
        };
        // Three frames each: pictures' row coverage is worked out from the
        // second time they are drawn on.
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
            // The reference is drawn anew each time, right before the frame it is compared with,
            // so both see the pictures' coverage at a similar stage.
            const std::vector<uint8_t> reference = drawFrame(true);
            ASSERT_EQ(drawFrame(false), reference) << "frame " << frameNumber;
        }
    }
}

// What a turned or scaled picture claims to paint over must come out the same
// whatever lay under it, and the claim must be most of its opaque core.
TEST(OcclusionClaimTest, TurnedAndScaledPicturesClaimOnlyPixelsTheyReplace) {
    SeededRandom random(11);
    const PlaceholderShape shapes[] = {
        PlaceholderShape::Rectangle, PlaceholderShape::RoundedRectangle, PlaceholderShape::Ellipse};
    for (int trial = 0; trial < 90; ++trial) {
        SCOPED_TRACE(trial);
        const float width = static_cast<float>(random.nextInt(30, 120));
        const float height = static_cast<float>(random.nextInt(30, 100));
        RefPtr<Texture2D> picture(makePlaceholderTexture("claim" + std::to_string(trial),
                                                         Size(width, height), shapes[trial % 3]));
        // Odd trials sample the nearest texel, even ones filter, so claims are tested under both.
        if (trial % 2 == 1)
            picture->setAliasTexParameters();
        // The result is dropped on purpose: this is the first time of asking, so that
        // addOpaqueRuns() below finds the coverage worked out.
        picture->rowCoverage();  // worked out from the second time asked
        // The remainder by 3 picks the shape as well: rectangles and rounded rectangles are
        // turned, ellipses are scaled and left upright.
        const bool turned = trial % 3 != 2;
        const float angle = turned ? random.nextFloat() * 6.2832f : 0.0f;
        const float scale = 0.6f + random.nextFloat() * 1.2f;
        const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
        // Read from the right: the picture's centre moves to the origin, is turned and scaled
        // there, and then goes to about the middle of the frame. The fractions put its edges
        // between pixels.
        QuadCommand quad =
            quadOf(picture.get(), AffineTransform{c, s, -s, c, 80.3f + random.nextFloat(), 60.7f} *
                                      AffineTransform::translation(-width / 2, -height / 2));
        if (trial % 4 == 3)
            quad.color = Color4B{200, 90, 255, 255};

        QuadRasterizer rasterizer;
        RefPtr<Texture2D> reds(Texture2D::create(kWidth, kHeight));
        RefPtr<Texture2D> blues(Texture2D::create(kWidth, kHeight));
        // The same quad goes over a red and a blue ground. A pixel it replaces comes out alike on
        // both, while one it merely blends with keeps some of the ground and differs.
        reds->fill(testing::kRed);
        blues->fill(testing::kBlue);
        Occlusion claimed;
        claimed.reset(kHeight);
        // Claims are gathered before anything is drawn, from the quad and the target alone. A
        // refusal fails the test, since the check of the runs would then have nothing to look at.
        ASSERT_TRUE(rasterizer.addOpaqueRuns(*reds, quad, false, 0, claimed));
        rasterizer.draw(*reds, quad, false);
        rasterizer.draw(*blues, quad, false);

        int claimedPixels = 0;
        for (int row = 0; row < kHeight; ++row) {
            for (const Occlusion::Run& run : claimed.runsOf(row)) {
                // Byte offset of the run's first pixel: for row 2 and column 10 it is (2 * 160 +
                // 10) * 4 = 1320.
                const size_t at = (static_cast<size_t>(row) * kWidth + run.begin) * 4;
                ASSERT_TRUE(std::equal(reds->data() + at, reds->data() + at + run.length() * 4,
                                       blues->data() + at))
                    << "row " << row << ", columns " << run.begin << "-" << run.end;
                claimedPixels += run.length();
            }
        }
        // An ellipse's largest inner rectangle is half its box; its edges
        // and the texel of margin take some more.
        const float area = width * height * scale * scale;
        // Keeps the test from passing on claims that are correct but tiny. A 100 x 50 rectangle at
        // scale 1 must claim more than 5000 * 0.55 - 300 = 2450 pixels; the two rounder shapes
        // need a quarter of their area less the same margin.
        EXPECT_GT(claimedPixels, area * (trial % 3 == 0 ? 0.55f : 0.25f) - 2 * (width + height));
    }
}

// The runs of row 0 as "begin-end" pairs, left to right.
std::string runsText(const Occlusion& occlusion) {
    std::string text;
    for (const Occlusion::Run& run : occlusion.runsOf(0))
        text +=
            (text.empty() ? "" : " ") + std::to_string(run.begin) + "-" + std::to_string(run.end);
    return text;
}

TEST(OcclusionRunsTest, RunsJoinWhenTheyTouchAndTheShortestGoesPastTheLimit) {
    static_assert(Occlusion::kRunsPerRow == 4, "the cases below count on four runs a row");
    struct Case {
        const char* what;
        std::vector<Occlusion::Run> added;
        const char* runs;
    };
    // Runs include their begin and exclude their end, so 10-20 and 20-25 touch and become one.
    // When a fifth will not join, the shortest of the five is given up, be it the new one or an
    // old one: a lost run costs some needless drawing, whereas a run stretched over uncovered
    // columns would lose pixels.
    const Case cases[] = {
        {"one run", {{10, 20}}, "10-20"},
        {"touching on the right", {{10, 20}, {20, 25}}, "10-25"},
        {"touching on the left", {{10, 20}, {5, 10}}, "5-20"},
        {"inside", {{10, 20}, {12, 14}}, "10-20"},
        {"apart, kept in order", {{50, 60}, {10, 20}, {30, 35}}, "10-20 30-35 50-60"},
        {"bridging two", {{10, 20}, {30, 40}, {18, 32}}, "10-40"},
        {"joining one of several keeps those after it",
         {{10, 20}, {30, 40}, {50, 60}, {15, 25}, {33, 36}},
         "10-25 30-40 50-60"},
        {"covering all", {{10, 20}, {30, 40}, {50, 55}, {0, 100}}, "0-100"},
        {"empty runs ignored", {{10, 20}, {30, 30}, {40, 35}}, "10-20"},
        {"a fifth apart: the shortest goes",
         {{0, 10}, {20, 22}, {30, 40}, {50, 60}, {70, 75}},
         "0-10 30-40 50-60 70-75"},
        {"a fifth that is the shortest goes itself",
         {{0, 10}, {20, 30}, {40, 50}, {60, 70}, {80, 81}},
         "0-10 20-30 40-50 60-70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Occlusion occlusion;
        // Two rows, so that row 1 can show that adding to row 0 leaves its neighbour alone.
        occlusion.reset(2);
        EXPECT_TRUE(occlusion.isEmpty());
        for (const Occlusion::Run& run : c.added)
            occlusion.add(0, run.begin, run.end);
        EXPECT_EQ(runsText(occlusion), c.runs);
        EXPECT_TRUE(occlusion.runsOf(1).empty());
    }
}

TEST(OcclusionRunsTest, RowsOutsideAreIgnoredAndCopiesKeepTheirRows) {
    Occlusion occlusion;
    // The first row and then the number of rows, so 9 and 14 are the nearest rows outside.
    occlusion.reset(10, 4);  // rows 10-13
    occlusion.add(9, 0, 10);
    occlusion.add(14, 0, 10);
    EXPECT_TRUE(occlusion.isEmpty());
    occlusion.add(12, 5, 15);
    occlusion.add(12, 30, 40);
    EXPECT_FALSE(occlusion.isEmpty());

    Occlusion copy;
    // The range excludes its end: rows 0 to 11 stop just short of row 12, where the runs are. A
    // copy without a single run reports false.
    EXPECT_FALSE(copy.copyRows(occlusion, 0, 12));  // none of the rows with runs
    EXPECT_TRUE(copy.isEmpty());
    // The range may go past the source's last row, 13. Rows the source does not hold read as empty
    // in the copy.
    ASSERT_TRUE(copy.copyRows(occlusion, 11, 20));
    ASSERT_EQ(copy.runsOf(12).size(), 2u);
    EXPECT_EQ(copy.runsOf(12)[1].begin, 30);
    EXPECT_TRUE(copy.runsOf(11).empty());
    EXPECT_TRUE(copy.runsOf(19).empty());
}

TEST(OcclusionRunsTest, AReusedCopyKeepsNothingOfTheRowsItHeldBefore) {
    // The plan reuses one copy per picture from frame to frame.
    Occlusion full;
    full.reset(0, 20);
    for (int row = 0; row < 20; ++row)
        full.add(row, 0, 10);
    Occlusion part;
    part.reset(5, 5);  // rows 5-9
    part.add(7, 20, 30);

    Occlusion copy;
    // Puts a run in all twenty rows first, so that whatever the second copy fails to clear shows
    // up below.
    ASSERT_TRUE(copy.copyRows(full, 0, 20));
    // The source holds rows 5 to 9 of the 2 to 11 asked for, so rows 2 to 4, 10 and 11 must be
    // emptied although there is nothing to copy into them.
    ASSERT_TRUE(copy.copyRows(part, 2, 12));
    for (int row = 2; row < 12; ++row) {
        SCOPED_TRACE(row);
        const std::vector<Occlusion::Run> runs = copy.runsOf(row);
        if (row == 7) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].begin, 20);
        } else {
            EXPECT_TRUE(runs.empty());
        }
    }
    EXPECT_FALSE(copy.copyRows(full, 30, 40));  // past the rows it holds
    // A copy that finds nothing empties the rows as well; the run in row 7 from the copy before
    // must be gone.
    EXPECT_TRUE(copy.runsOf(7).empty());
}

TEST(OcclusionRunsTest, TheUncoveredPartsOfARowAreDrawnInOrder) {
    Occlusion occlusion;
    occlusion.reset(1);
    occlusion.add(0, 110, 120);
    occlusion.add(0, 130, 140);
    // Seen from column 100, the covered parts are 10-20, 30-40 and 50-100. That is why 45 to 100
    // leaves 45-50, and 100 to 120 lies past the last run and is drawn whole.
    occlusion.add(0, 150, 200);
    struct Case {
        int first, last;
        const char* parts;
    };
    // Columns from target column 100.
    const Case cases[] = {
        {0, 60, "0-10 20-30 40-50"}, {15, 35, "20-30"},     {10, 20, ""}, {0, 5, "0-5"},
        {45, 100, "45-50"},          {100, 120, "100-120"}, {60, 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        std::string parts;
        // The bounds handed in and the parts handed back both count from column 100, not from the
        // start of the row.
        occlusion.forUncovered(0, 100, c.first, c.last, [&](int a, int b) {
            // Empty parts are not passed on: between two runs that fill the range, as for 10 to
            // 20, the callback does not run at all and the text stays empty.
            EXPECT_LT(a, b);
            parts += (parts.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
        });
        EXPECT_EQ(parts, c.parts);
    }
}

}  // namespace
}  // namespace engine
