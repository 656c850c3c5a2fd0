// Frames whose leading draws are those of the frame before copy the pixels
// kept after them back instead of drawing them again, and frames that differ
// from the one before in a few draws redraw just the pixels those cover:
// every frame must come out byte for byte as a renderer that draws each
// frame whole makes it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/render/Placeholder.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelTestSupport.h"

namespace engine {
namespace {

using testing::makeFilled;
using testing::quadOf;

constexpr int kWidth = 96;
constexpr int kHeight = 80;

// One thing drawn in a frame.
struct Item {
    enum Kind { Quad, Triangles, AlphaOnlyQuad, Custom, OtherTarget } kind = Quad;
    int picture = 0;
    float x = 0, y = 0;
    float turn = 0;  ///< radians
    uint8_t opacity = 255;
    float scale = 1;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Color3B tint = Color3B::WHITE;
    bool solid = false;        ///< a quad of its tint, no picture
    bool flipped = false;      ///< mirrored left to right
    bool multicolour = false;  ///< triangles whose corners differ in colour
};

// The same frames through a reusing renderer and a plain one.
class SteadyPrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        plain.setReusesSteadyDraws(false);
        for (Renderer* renderer : {&reusing, &plain})
            renderer->setFrameSize(kWidth, kHeight);
        pictures.push_back(gradient());
        const PlaceholderShape shapes[] = {PlaceholderShape::Ellipse,
                                           PlaceholderShape::RoundedRectangle,
                                           PlaceholderShape::Rectangle, PlaceholderShape::Frame};
        for (int i = 0; i < 4; ++i) {
            pictures.emplace_back(makePlaceholderTexture(
                "steady" + std::to_string(i), Size(20.0f + 9 * i, 16.0f + 7 * i), shapes[i]));
        }
        offscreen = makeFilled(16, 16, Color4B{0, 0, 0, 0});
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    RefPtr<Texture2D> gradient() {
        std::vector<uint8_t> bytes(static_cast<size_t>(kWidth) * kHeight * 4);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = static_cast<uint8_t>(i / 4 % kWidth * 2);
            bytes[i + 1] = static_cast<uint8_t>(i / 4 / kWidth * 3);
            bytes[i + 2] = 70;
            bytes[i + 3] = 255;
        }
        return RefPtr<Texture2D>(Texture2D::createWithPixels(kWidth, kHeight, std::move(bytes)));
    }

    void queue(Renderer& renderer, const Item& item) {
        Texture2D* texture = pictures[item.picture].get();
        const Size size = texture->getContentSize();
        const float c = std::cos(item.turn) * item.scale, s = std::sin(item.turn) * item.scale;
        const AffineTransform place{c, s, -s, c, item.x, item.y};
        switch (item.kind) {
            case Item::Quad:
            case Item::AlphaOnlyQuad: {
                QuadCommand quad = quadOf(texture, place);
                quad.color = Color4B{item.tint.r, item.tint.g, item.tint.b, item.opacity};
                quad.blend = item.blend;
                quad.flippedX = item.flipped;
                if (item.solid)
                    quad.texture = nullptr;
                if (item.kind == Item::AlphaOnlyQuad)
                    renderer.setColorMask(true);
                renderer.addQuad(quad);
                if (item.kind == Item::AlphaOnlyQuad)
                    renderer.setColorMask(false);
                break;
            }
            case Item::Triangles: {
                TrianglesCommand mesh;
                mesh.texture = texture;
                mesh.blend = item.blend;
                const Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}};
                for (const Vec2& corner : corners) {
                    const uint8_t shade = item.multicolour && corner.x > 0 ? 90 : 255;
                    mesh.vertices.push_back({place.apply(corner), Vec2(corner.x, corner.y),
                                             Color4B{255, shade, 255, item.opacity}});
                }
                mesh.indices = {0, 1, 2};
                renderer.addTriangles(std::move(mesh));
                break;
            }
            case Item::Custom:
                // Reads and writes the target where it stands in the queue.
                renderer.addCustom([](Texture2D& target) {
                    const Color4B seen = target.pixelAt(5, 5);
                    target.setPixel(6, 5, Color4B{seen.b, seen.r, seen.g, 255});
                });
                break;
            case Item::OtherTarget:
                renderer.beginTarget(offscreen.get());
                renderer.addQuad(quadOf(texture, AffineTransform::translation(item.x, 0)));
                renderer.endTarget();
                break;
        }
    }

    // Draws `items` (after a clear, unless told not to) with both renderers
    // and expects the same bytes and the same count of drawn quads.
    void expectSameFrame(const std::vector<Item>& items, bool cleared = true) {
        for (Renderer* renderer : {&reusing, &plain}) {
            if (cleared)
                renderer->clearTarget(Color4F{0.1f, 0.2f, 0.3f, 1});
            for (const Item& item : items)
                queue(*renderer, item);
            renderer->render();
        }
        const Texture2D& a = *reusing.getFrameTarget();
        const Texture2D& b = *plain.getFrameTarget();
        ASSERT_EQ(a.byteSize(), b.byteSize());
        EXPECT_EQ(std::vector<uint8_t>(a.data(), a.data() + a.byteSize()),
                  std::vector<uint8_t>(b.data(), b.data() + b.byteSize()));
        EXPECT_EQ(reusing.drawnQuads(), plain.drawnQuads());
    }

    // A picture somewhere on (or partly off) the target, now and then turned:
    // mostly quads, some meshes and quads drawn into the alpha channel alone.
    static Item randomPlacement(SeededRandom& random) {
        Item item;
        const int kind = random.nextInt(0, 9);
        item.kind = kind < 6 ? Item::Quad : kind < 8 ? Item::Triangles : Item::AlphaOnlyQuad;
        item.picture = random.nextInt(1, 4);
        item.x = static_cast<float>(random.nextInt(-10, kWidth));
        item.y = static_cast<float>(random.nextInt(-10, kHeight));
        if (random.nextInt(0, 4) == 0)
            item.turn = random.nextFloat() * 6;
        return item;
    }

    Renderer reusing;
    Renderer plain;
    std::vector<RefPtr<Texture2D>> pictures;
    RefPtr<Texture2D> offscreen;
};

TEST_F(SteadyPrefixTest, RandomChangesBetweenFramesGiveTheBytesOfWholeFrames) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        SeededRandom random(seed);
        auto randomItem = [&] {
            Item item = randomPlacement(random);
            if (random.nextInt(0, 3) == 0)
                item.x += 0.5f;
            item.opacity = random.nextInt(0, 3) == 0 ? 140 : 255;
            return item;
        };
        std::vector<Item> items{Item{}};  // the opaque background first
        for (int i = 0; i < 8; ++i)
            items.push_back(randomItem());
        for (int frame = 0; frame < 60; ++frame) {
            SCOPED_TRACE(frame);
            bool cleared = true;
            std::vector<Item> drawn = items;
            const size_t at =
                static_cast<size_t>(random.nextInt(1, static_cast<int>(items.size()) - 1));
            switch (random.nextInt(0, 11)) {
                case 0:
                    items[at].x += static_cast<float>(random.nextInt(-6, 6));
                    break;
                case 1:
                    items[at].opacity = static_cast<uint8_t>(random.nextInt(1, 255));
                    break;
                case 2:  // new pixels in a picture
                    pictures[random.nextInt(0, 4)]->setPixel(
                        random.nextInt(0, 19), random.nextInt(0, 15), Color4B{200, 10, 90, 255});
                    break;
                case 3:
                    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), randomItem());
                    break;
                case 4:
                    if (items.size() > 3)
                        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 5:  // this frame only: a command that reads the target
                    drawn.insert(drawn.begin() + static_cast<std::ptrdiff_t>(at),
                                 Item{Item::Custom});
                    break;
                case 6:  // this frame only: a draw into another target
                    drawn.insert(drawn.begin() + static_cast<std::ptrdiff_t>(at),
                                 Item{Item::OtherTarget, 2, static_cast<float>(frame % 5)});
                    break;
                case 7:  // a frame that draws over the one before
                    cleared = false;
                    break;
                default:  // the same frame again
                    break;
            }
            if (random.nextInt(0, 11) < 5)
                drawn = items;
            expectSameFrame(drawn, cleared);
        }
    }
}

// Frames of many kinds of draw (scaled, mirrored, tinted, solid, blended
// otherwise than over, multicoloured meshes) where one or two things change
// at a time: most frames redraw only the pixels around those.
TEST_F(SteadyPrefixTest, SmallChangesAmongManyDrawsGiveTheBytesOfWholeFrames) {
    const BlendFunc blends[] = {BlendFunc::ALPHA_PREMULTIPLIED,
                                BlendFunc::ADDITIVE,
                                BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                BlendFunc::ERASE,
                                BlendFunc::DISABLE,
                                BlendFunc{BlendFactor::One, BlendFactor::One},
                                BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}};
    for (uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        SeededRandom random(seed);
        auto randomItem = [&] {
            Item item = randomPlacement(random);
            item.x += 0.25f * static_cast<float>(random.nextInt(0, 3));
            if (random.nextInt(0, 3) == 0)
                item.scale = 0.6f + random.nextFloat() * 1.2f;
            if (random.nextInt(0, 3) == 0)
                item.blend = blends[random.nextInt(0, 6)];
            if (random.nextInt(0, 4) == 0)
                item.tint = Color3B{200, 120, 40};
            item.solid = item.kind != Item::Triangles && random.nextInt(0, 6) == 0;
            item.flipped = random.nextInt(0, 4) == 0;
            item.multicolour = random.nextInt(0, 1) == 0;
            item.opacity = random.nextInt(0, 3) == 0 ? 140 : 255;
            return item;
        };
        std::vector<Item> items{Item{}};
        for (int i = 0; i < 16; ++i)
            items.push_back(randomItem());
        for (int frame = 0; frame < 80; ++frame) {
            SCOPED_TRACE(frame);
            for (int change = random.nextInt(1, 2); change > 0; --change) {
                Item& item = items[static_cast<size_t>(random.nextInt(1, 16))];
                switch (random.nextInt(0, 4)) {
                    case 0:
                        item.x += static_cast<float>(random.nextInt(-4, 4)) + 0.5f;
                        break;
                    case 1:
                        item.y += static_cast<float>(random.nextInt(-4, 4));
                        break;
                    case 2:
                        item.turn += 0.1f;
                        break;
                    case 3:
                        item.opacity = static_cast<uint8_t>(random.nextInt(60, 255));
                        break;
                    default:
                        break;  // the same again
                }
            }
            expectSameFrame(items);
        }
    }
}

// Each way of drawing a picture, drawn under a small picture that moves: the
// changed area cuts through it, so only part of it is drawn again, and a
// picture above it (outside that area) must keep what it paints.
TEST_F(SteadyPrefixTest, EachKindOfDrawCutByTheChangedAreaKeepsItsBytes) {
    struct Case {
        const char* name;
        Item draw;
    };
    auto with = [](Item item, auto change) {
        change(item);
        return item;
    };
    const Item base{Item::Quad, 3, 14, 12};
    const BlendFunc multiply{BlendFactor::DstColor, BlendFactor::Zero};
    const Case cases[] = {
        {"copied", base},
        {"faded", with(base, [](Item& i) { i.opacity = 120; })},
        {"shifted", with(base, [](Item& i) { i.x += 0.5f; })},
        {"scaled", with(base, [](Item& i) { i.scale = 1.7f; })},
        {"turned", with(base, [](Item& i) { i.turn = 0.4f; })},
        {"mirrored", with(base, [](Item& i) { i.flipped = true; })},
        {"tinted", with(base,
                        [](Item& i) {
                            i.tint = Color3B{200, 120, 40};
                        })},
        {"solid", with(base, [](Item& i) { i.solid = true, i.opacity = 150; })},
        {"solid turned", with(base, [](Item& i) { i.solid = true, i.turn = 0.4f; })},
        {"solid replacing",
         with(base, [](Item& i) { i.solid = true, i.blend = BlendFunc::DISABLE; })},
        {"replacing", with(base, [](Item& i) { i.blend = BlendFunc::DISABLE; })},
        {"replacing turned",
         with(base, [](Item& i) { i.blend = BlendFunc::DISABLE, i.turn = 0.4f; })},
        {"added", with(base, [](Item& i) { i.blend = BlendFunc::ADDITIVE, i.opacity = 150; })},
        {"added scaled",
         with(base, [](Item& i) { i.blend = BlendFunc::ADDITIVE, i.scale = 1.3f; })},
        {"erasing turned", with(base, [](Item& i) { i.blend = BlendFunc::ERASE, i.turn = 0.4f; })},
        {"straight alpha",
         with(base, [](Item& i) { i.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED, i.scale = 1.2f; })},
        {"multiplied", with(base, [&](Item& i) { i.blend = multiply; })},
        {"alpha only", with(base, [](Item& i) { i.kind = Item::AlphaOnlyQuad; })},
        {"mesh", with(base, [](Item& i) { i.kind = Item::Triangles, i.turn = 0.3f; })},
        {"multicoloured mesh",
         with(base, [](Item& i) { i.kind = Item::Triangles, i.multicolour = true; })},
    };
    // Without the opaque background, the clear shows around the pictures.
    for (const bool background : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (background ? "" : " on the clear"));
            Item above{Item::Quad, 2, 20, 14};
            above.opacity = 200;
            std::vector<Item> items{c.draw, above, Item{Item::Quad, 1, 30, 26}};
            if (background)
                items.insert(items.begin(), Item{});
            for (int frame = 0; frame < 4; ++frame) {
                items.back().x += 2;
                expectSameFrame(items);
            }
        }
    }
}

// More draws than are worth pairing up by picture, one coming or going near
// the end while one near the start moves: they pair by their place in the
// frame instead.
TEST_F(SteadyPrefixTest, ManyDrawsComingAndGoingGiveTheBytesOfWholeFrames) {
    SeededRandom random(21);
    auto randomItem = [&] {
        return Item{random.nextInt(0, 3) == 0 ? Item::Triangles : Item::Quad, random.nextInt(1, 4),
                    static_cast<float>(random.nextInt(-10, kWidth)),
                    static_cast<float>(random.nextInt(-10, kHeight))};
    };
    std::vector<Item> items{Item{}};
    for (int i = 0; i < 150; ++i)
        items.push_back(randomItem());
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        const auto at = items.begin() + random.nextInt(140, static_cast<int>(items.size()) - 1);
        if (frame % 2 == 0) {
            items.insert(at, randomItem());
        } else {
            items.erase(at);
        }
        items[static_cast<size_t>(random.nextInt(1, 3))].x += 1;
        expectSameFrame(items);
    }
}

// A frame that differs from the one before in a small picture leaves the
// rest of the target alone, and one that does not differ at all draws
// nothing; a write to the target in between is drawn over again.
TEST_F(SteadyPrefixTest, OnlyThePixelsAroundWhatChangedAreDrawnAgain) {
    std::vector<Item> items{Item{}, Item{Item::Quad, 1, 10, 10}, Item{Item::Quad, 2, 50, 40}};
    expectSameFrame(items);
    Texture2D& target = *reusing.getFrameTarget();
    const Color4B marker{1, 2, 3, 4};
    const Color4B drawn = target.pixelAt(90, 2);
    // Far from both pictures; written behind the renderer's back.
    auto mark = [&] { std::memcpy(target.data() + 2 * target.stride() + 90 * 4, &marker, 4); };
    mark();
    reusing.clearTarget(Color4F{0.1f, 0.2f, 0.3f, 1});
    for (const Item& item : items)
        queue(reusing, item);
    reusing.render();
    EXPECT_EQ(target.pixelAt(90, 2), marker);
    items[1].x += 3;
    reusing.clearTarget(Color4F{0.1f, 0.2f, 0.3f, 1});
    for (const Item& item : items)
        queue(reusing, item);
    reusing.render();
    EXPECT_EQ(target.pixelAt(90, 2), marker);
    // A write the target is told of: the next frame is drawn whole.
    target.touch();
    expectSameFrame(items);
    EXPECT_EQ(target.pixelAt(90, 2), drawn);
}

// An opaque panel above the kept draws must not leave the background out
// under it: once it moves away, what it covered shows. (It is large enough
// for the background's copy to skip the pixels it covers.)
TEST_F(SteadyPrefixTest, PixelsKeptUnderAMovingOpaquePanelAreWhole) {
    pictures.push_back(makeFilled(64, 64, Color4B{20, 200, 20, 255}));
    const int panel = static_cast<int>(pictures.size()) - 1;
    std::vector<Item> items{Item{}, Item{Item::Quad, 1, 10, 10}, Item{Item::Quad, 2, 40, 20},
                            Item{Item::Quad, panel, 0, 0}};
    for (float x : {0.0f, 0.0f, 0.0f, 16.0f, 32.0f, 32.0f, 0.0f}) {
        SCOPED_TRACE(x);
        items.back().x = x;
        expectSameFrame(items);
    }
}

TEST_F(SteadyPrefixTest, NewPixelsInAPictureAreDrawnAgain) {
    const std::vector<Item> items{Item{}, Item{Item::Quad, 1, 10, 10}, Item{Item::Quad, 2, 30, 30}};
    expectSameFrame(items);
    expectSameFrame(items);
    const Color4B before = reusing.getFrameTarget()->pixelAt(12, 14);
    pictures[1]->fill(Color4B{250, 0, 0, 255});
    expectSameFrame(items);
    EXPECT_NE(reusing.getFrameTarget()->pixelAt(12, 14), before);
}

TEST_F(SteadyPrefixTest, AFrameOfANewSizeStartsAfresh) {
    const std::vector<Item> items{Item{}, Item{Item::Quad, 1, 10, 10}, Item{Item::Quad, 2, 30, 30}};
    expectSameFrame(items);
    expectSameFrame(items);
    for (Renderer* renderer : {&reusing, &plain})
        renderer->setFrameSize(kWidth / 2, kHeight);
    expectSameFrame(items);
    expectSameFrame(items);
}

}  // namespace
}  // namespace engine
