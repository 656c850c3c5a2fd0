// The command queue: order, targets, custom read-back, the colour mask.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using testing::ColorNear;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::makeFilled;
using testing::quadOf;

// Queues commands on a renderer of its own with a 4 x 4 frame, runs them with render() and reads
// the pixels left behind. Queued work takes effect only inside render(), so expectations about
// pixels come after that call or sit in a custom command. One group of tests follows order, nested
// targets, texture lifetime and the alpha-only mask, which is itself a queued state change. The
// last two tests draw the same commands twice, once with a custom command after each clear so that
// it has to run, and compare the two frames byte for byte.
class RendererQueueTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.setFrameSize(4, 4); }
    // Runs while the renderer member still exists, and keeps pooled objects of one test from
    // reaching the next.
    void TearDown() override { AutoreleasePool::instance().drain(); }

    Texture2D& frame() { return *renderer.getFrameTarget(); }

    // Covers exactly the pixel (x, y), as the 1 x 1 quad is only shifted by whole pixels. The
    // local reference to the texel ends on return, so the queue's own hold on the texture has to
    // carry it to render().
    void drawPixel(Color4B colour, int x, int y, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        RefPtr<Texture2D> texel = makeFilled(1, 1, colour);
        QuadCommand quad = quadOf(texel.get(), AffineTransform::translation(float(x), float(y)));
        quad.blend = blend;
        renderer.addQuad(quad);
    }

    Renderer renderer;
};

// The same read-back is queued on both sides of one draw, so the two colours it collects show the
// position of each command in the queue.
TEST_F(RendererQueueTest, CustomCommandSeesTheDrawsQueuedBeforeItOnly) {
    std::vector<Color4B> read;
    auto readCorner = [&](Texture2D& target) { read.push_back(target.pixelAt(0, 0)); };
    renderer.addCustom(readCorner);
    drawPixel(kRed, 0, 0);
    renderer.addCustom(readCorner);
    EXPECT_TRUE(read.empty()) << "nothing runs before render()";

    renderer.render();
    EXPECT_EQ(read, (std::vector<Color4B>{kClear, kRed}));
    EXPECT_EQ(renderer.pendingCommands(), 0u);
}

TEST_F(RendererQueueTest, NestedTargetsDrawIntoTheInnermostAndReturnOutwards) {
    RefPtr<Texture2D> outer(Texture2D::create(2, 2));
    RefPtr<Texture2D> inner(Texture2D::create(2, 2));
    std::vector<Texture2D*> seen;
    // Keeps only the address, to tell which target was current when the command ran.
    auto note = [&](Texture2D& target) { seen.push_back(&target); };

    renderer.beginTarget(outer.get());
    drawPixel(kRed, 0, 0);
    renderer.beginTarget(inner.get());
    renderer.addCustom(note);
    drawPixel(kBlue, 1, 1);
    renderer.endTarget();
    // Runs with the outer target current again, which shows that ending the inner one returns to
    // its parent and not straight to the frame.
    renderer.addCustom(note);
    drawPixel(kGreen, 1, 0);
    renderer.endTarget();
    renderer.addCustom(note);
    // Pixel (3, 3) lies outside both 2 x 2 targets, so only the frame can take this draw.
    drawPixel(kWhite, 3, 3);
    renderer.render();

    EXPECT_EQ(seen, (std::vector<Texture2D*>{inner.get(), outer.get(), &frame()}));
    EXPECT_EQ(outer->pixelAt(0, 0), kRed);
    EXPECT_EQ(outer->pixelAt(1, 0), kGreen);
    // Blue went to (1, 1) of the inner target; the same place in the outer one must not show it.
    EXPECT_EQ(outer->pixelAt(1, 1), kClear);
    EXPECT_EQ(inner->pixelAt(1, 1), kBlue);
    EXPECT_EQ(testing::countChanged(*inner, kClear), 1);
    EXPECT_EQ(frame().pixelAt(3, 3), kWhite);
    EXPECT_EQ(testing::countChanged(frame(), kClear), 1);
}

TEST_F(RendererQueueTest, ClearFillsTheCurrentTargetWithPremultipliedColour) {
    RefPtr<Texture2D> target(Texture2D::create(2, 2));
    renderer.beginTarget(target.get());
    renderer.clearTarget(Color4F{1, 0.5f, 0, 0.5f});
    renderer.endTarget();
    renderer.render();

    // Colour is multiplied by alpha before it is stored: red 1 * 0.5 * 255 is about 128, green 0.5
    // * 0.5 * 255 about 64. The tolerance of 1 leaves room for rounding.
    EXPECT_THAT(target->pixelAt(1, 1), ColorNear(Color4B{128, 64, 0, 128}, 1));
    EXPECT_EQ(frame().pixelAt(0, 0), kClear);
}

TEST_F(RendererQueueTest, QueuedTexturesStayAliveUntilDrawn) {
    RefPtr<Texture2D> texel = makeFilled(1, 1, kRed);
    // Pooled references go before the count is taken; otherwise a later drain could change it for
    // reasons unrelated to the queue.
    AutoreleasePool::instance().drain();
    const uint32_t held = texel->getReferenceCount();
    renderer.addQuad(quadOf(texel.get(), AffineTransform::identity()));
    // Asks only for more references than before, so the queue is free to take more than one.
    EXPECT_GT(texel->getReferenceCount(), held);

    renderer.render();
    EXPECT_EQ(texel->getReferenceCount(), held);
    EXPECT_EQ(frame().pixelAt(0, 0), kRed);
}

TEST_F(RendererQueueTest, UnbalancedTargetsAreLoggedAndDoNotLeakIntoTheNextRender) {
    testing::LogCapture log;
    RefPtr<Texture2D> target(Texture2D::create(1, 1));
    // One end too many, then one begin too many: each mistake has its own log message, checked
    // below.
    renderer.endTarget();
    renderer.beginTarget(target.get());
    renderer.render();
    EXPECT_EQ(log.count("without a matching begin"), 1);
    EXPECT_EQ(log.count("never ended"), 1);

    // Queued with no target begun: if the unended target were still current, red would land there
    // and the frame would stay clear.
    drawPixel(kRed, 0, 0);
    renderer.render();
    EXPECT_EQ(frame().pixelAt(0, 0), kRed);
    EXPECT_EQ(target->pixelAt(0, 0), kClear);
}

// --- the alpha-only colour mask ------------------------------------------------

class ColorMaskTest : public RendererQueueTest {
protected:
    // The base call comes first because it sets the frame's size; only then is there a 4 x 4 frame
    // to fill.
    void SetUp() override {
        RendererQueueTest::SetUp();
        frame().fill(kObject);
    }
    // Opaque, with three different colour values, so that scaling by alpha shows in each channel.
    static constexpr Color4B kObject{200, 100, 50, 255};
};

TEST_F(ColorMaskTest, ErasingMaskPunchesATransparentHole) {
    renderer.setColorMask(true);
    drawPixel(kWhite, 1, 1, BlendFunc::ERASE);
    // Only the mask's alpha counts: 128 leaves 127/255 of what was there, so red 200 becomes about
    // 100 and alpha 255 becomes 127.
    drawPixel(Color4B{64, 64, 64, 128}, 2, 1, BlendFunc::ERASE);  // half-covering mask
    renderer.setColorMask(false);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(1, 1), kClear);
    // Alpha and premultiplied colour both keep 127/255.
    EXPECT_THAT(frame().pixelAt(2, 1), ColorNear(Color4B{100, 50, 25, 127}, 1));
    EXPECT_EQ(frame().pixelAt(0, 1), kObject);
}

TEST_F(ColorMaskTest, MaskedDrawsLeaveColourAloneUntilTheMaskOpens) {
    renderer.setColorMask(true);
    drawPixel(kRed, 1, 1);
    // Reads while the mask is still on, so the colour must already be right here and not only
    // after the mask opens. Opaque red leaves alpha at 255, so there is nothing to scale the
    // colour by.
    renderer.addCustom([](Texture2D& target) { EXPECT_EQ(target.pixelAt(1, 1), kObject); });
    renderer.setColorMask(false);
    drawPixel(kRed, 2, 2);
    renderer.render();

    EXPECT_EQ(frame().pixelAt(1, 1), kObject);
    EXPECT_EQ(frame().pixelAt(2, 2), kRed);
}

TEST_F(ColorMaskTest, MaskedClearTakesOnlyTheAlphaOfItsColour) {
    renderer.setColorMask(true);
    renderer.clearTarget(Color4F{0, 1, 0, 0.5f});
    renderer.render();
    // Half alpha, the object's own colour scaled with it; no green.
    EXPECT_THAT(frame().pixelAt(3, 3), ColorNear(Color4B{100, 50, 25, 128}, 1));
}

// The mask is left on at the end of the first render; the red draw in the second must still write
// colour.
TEST_F(ColorMaskTest, EveryRenderStartsWithAllChannelsOpen) {
    renderer.setColorMask(true);
    renderer.render();
    drawPixel(kRed, 1, 1);
    renderer.render();
    EXPECT_EQ(frame().pixelAt(1, 1), kRed);
}

// A clear straight under a picture that paints every pixel opaquely is
// skipped; wherever any pixel could still show the clear (a gap, a
// translucent texel, opacity, another blend), the
// frame must come out as if the clear had run.
struct ClearedUnderCase {
    const char* name;
    int width, height;  ///< of the picture, on a 4 x 4 frame
    float x, y;
    Color4B texel;
    uint8_t opacity;
    BlendFunc blend;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ClearedUnderCase& c, std::ostream* out) {
    *out << c.name;
}

class ClearUnderPictureTest : public RendererQueueTest,
                              public ::testing::WithParamInterface<ClearedUnderCase> {};

// Both runs start from the same leftovers and differ only in the empty custom command, so a clear
// skipped where it still shows makes the bytes differ.
TEST_P(ClearUnderPictureTest, LeavesTheBytesOfAClearThatRan) {
    const ClearedUnderCase& c = GetParam();
    auto drawFrame = [&](bool clearSurelyRuns) {
        // Last frame's leftovers, which a wrongly skipped clear would keep.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                frame().setPixel(x, y, Color4B{uint8_t(40 * x), uint8_t(50 * y), 90, 200});
        }
        renderer.clearTarget(Color4F{0.2f, 0.4f, 0.6f, 1});
        // A custom command may read the target, so the clear before it has to be carried out.
        if (clearSurelyRuns)
            renderer.addCustom([](Texture2D&) {});  // no longer straight under the picture
        RefPtr<Texture2D> picture = makeFilled(c.width, c.height, c.texel);
        QuadCommand quad = quadOf(picture.get(), AffineTransform::translation(c.x, c.y));
        quad.color.a = c.opacity;
        quad.blend = c.blend;
        renderer.addQuad(quad);
        renderer.render();
        // A copy, since the next run paints over the same frame.
        return std::vector<uint8_t>(frame().data(), frame().data() + frame().byteSize());
    };
    const std::vector<uint8_t> reference = drawFrame(true);
    EXPECT_EQ(drawFrame(false), reference);
}

// Premultiplied: red at half alpha is stored as 128, not 255.
constexpr Color4B kHalfRed{128, 0, 0, 128};
const BlendFunc kOver = BlendFunc::ALPHA_PREMULTIPLIED;

// The first three pictures hide the whole frame; "opaque_between_pixels" spans -0.5 to 4.5 and so
// still covers 0 to 4. The others let the clear show: a 3-wide picture misses column 3, one moved
// up by 1 misses row 0, and translucent or adding draws mix with what lies beneath. The names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearUnderPictureTest,
    ::testing::Values(
        ClearedUnderCase{"opaque_whole_frame", 4, 4, 0, 0, kRed, 255, kOver},
        ClearedUnderCase{"opaque_between_pixels", 5, 5, -0.5f, -0.5f, kRed, 255, kOver},
        ClearedUnderCase{"replacing_blend", 4, 4, 0, 0, kGreen, 255, BlendFunc::DISABLE},
        ClearedUnderCase{"one_column_short", 3, 4, 0, 0, kRed, 255, kOver},
        ClearedUnderCase{"moved_off_a_row", 4, 4, 0, 1, kRed, 255, kOver},
        ClearedUnderCase{"translucent_texels", 4, 4, 0, 0, kHalfRed, 255, kOver},
        ClearedUnderCase{"translucent_by_opacity", 4, 4, 0, 0, kRed, 200, kOver},
        ClearedUnderCase{"adding_blend", 4, 4, 0, 0, kRed, 255, BlendFunc::ADDITIVE}),
    [](const ::testing::TestParamInfo<ClearedUnderCase>& param) { return param.param.name; });

// Draws between the clear and the picture that covers the frame are painted
// over with it, so the clear may be left out further back than straight under
// the picture; a random mix of draws, some of which cover the frame, must
// come out byte for byte as with every clear run.
TEST_F(RendererQueueTest, ClearsLeftOutUnderLaterCoversGiveTheBytesOfClearsThatRan) {
    // The fixed seed repeats the same mix on each run, so a failing round named by the trace can
    // be found again.
    SeededRandom random(11);
    const Color4B colours[] = {kRed, kGreen, kHalfRed, Color4B{0, 60, 0, 60}, kWhite};
    std::vector<RefPtr<Texture2D>> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(
            makeFilled(random.nextInt(1, 5), random.nextInt(1, 5), colours[random.nextInt(0, 4)]));
    }
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Steps are recorded before drawing so that both runs replay the same list; random numbers
        // drawn inside drawFrame would give each run a different frame.
        struct Step {
            int kind;  ///< 0 clear, 1 quad, 2 triangles
            int picture;
            float x, y;
            uint8_t opacity;
        };
        std::vector<Step> steps;
        const int count = random.nextInt(2, 8);
        for (int i = 0; i < count; ++i) {
            steps.push_back({random.nextInt(0, 2), random.nextInt(0, 11),
                             static_cast<float>(random.nextInt(-1, 1)),
                             static_cast<float>(random.nextInt(-1, 1)),
                             static_cast<uint8_t>(random.nextInt(0, 1) ? 255 : 180)});
        }
        auto drawFrame = [&](bool clearsSurelyRun) {
            // Repainted for each run, so the second cannot pass on pixels the first left behind.
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x)
                    frame().setPixel(x, y, Color4B{uint8_t(40 * x), uint8_t(50 * y), 90, 200});
            }
            for (const Step& step : steps) {
                Texture2D* picture = pictures[step.picture].get();
                if (step.kind == 0) {
                    renderer.clearTarget(Color4F{0.2f, 0.4f, 0.6f, 1});
                    // Placed after every clear, not just the last, so none of them can be left out
                    // of the reference run.
                    if (clearsSurelyRun)
                        renderer.addCustom([](Texture2D&) {});
                } else if (step.kind == 1) {
                    QuadCommand quad =
                        quadOf(picture, AffineTransform::translation(step.x, step.y));
                    // At 180 even a quad of opaque texels over the whole frame lets the clear
                    // through, so size alone must not count as a cover.
                    quad.color.a = step.opacity;
                    // Stretched over the whole frame now and then: a cover.
                    if (step.x == 0 && step.y == 0)
                        quad.size = Size(4, 4);
                    renderer.addQuad(quad);
                } else {
                    TrianglesCommand triangles;
                    triangles.texture = picture;
                    const float w = picture->getContentSize().width;
                    // A right triangle with legs of 3 pixels can never cover the 4 x 4 frame, so
                    // it stands for a draw that may lie between a clear and its cover without
                    // hiding the clear itself.
                    triangles.vertices = {{Vec2(step.x, step.y), Vec2(0, 0)},
                                          {Vec2(step.x + 3, step.y), Vec2(w, 0)},
                                          {Vec2(step.x, step.y + 3), Vec2(0, 1)}};
                    triangles.indices = {0, 1, 2};
                    renderer.addTriangles(triangles);
                }
            }
            renderer.render();
            return std::vector<uint8_t>(frame().data(), frame().data() + frame().byteSize());
        };
        // The run with every clear carried out sets the expected bytes; the second leaves the
        // renderer free to skip.
        const std::vector<uint8_t> reference = drawFrame(true);
        EXPECT_EQ(drawFrame(false), reference);
    }
}

}  // namespace
}  // namespace engine
