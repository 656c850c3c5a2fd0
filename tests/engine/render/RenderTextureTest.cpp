// Off-screen targets as nodes: drawing into them, showing them, reading one
// pixel back and saving them as pictures.

#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WorkerGate.h"

namespace engine {
namespace {

using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { frame().fill(kClear); }

    Renderer& renderer() { return *Director::getInstance()->getRenderer(); }
    Texture2D& frame() { return *renderer().getFrameTarget(); }

    /// A 4 x 4 picture of four stripes, red at the top, then green, blue, white.
    static Sprite* stripes() {
        RefPtr<Texture2D> picture =
            testing::makeTexture(4, 4,
                                 {kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen, kBlue,
                                  kBlue, kBlue, kBlue, kWhite, kWhite, kWhite, kWhite});
        picture->setAliasTexParameters();
        return Sprite::createWithTexture(picture.get());
    }

    /// Draws `node` into a new target of the given size, as the game does.
    RenderTexture* snapshot(Node* node, int width, int height) {
        RenderTexture* target = RenderTexture::create(width, height);
        target->begin();
        node->visit();
        target->end();
        renderer().render();
        return target;
    }

    tendwell::testing::Harness harness;
};

TEST_F(RenderTextureTest, TargetKeepsItsFirstRowAtTheBottom) {
    Sprite* sprite = stripes();
    sprite->setPosition(2, 2);
    RenderTexture* target = snapshot(sprite, 4, 4);

    EXPECT_EQ(target->getTexture()->pixelAt(0, 3), kRed);
    EXPECT_EQ(target->getTexture()->pixelAt(0, 2), kGreen);
    EXPECT_EQ(target->getTexture()->pixelAt(3, 0), kWhite);
    EXPECT_EQ(frame().pixelAt(0, 3), kClear) << "the frame is left alone";
}

TEST_F(RenderTextureTest, NodeShowsItsPictureUprightWhereItStands) {
    Sprite* sprite = stripes();
    sprite->setPosition(2, 2);
    RenderTexture* target = snapshot(sprite, 4, 4);
    EXPECT_EQ(target->getContentSize(), Size(4, 4));
    EXPECT_EQ(target->getSprite()->getParent(), target);

    target->setPosition(10, 10);  // anchored in its middle: covers (8, 8) to (12, 12)
    target->visit();
    renderer().render();
    EXPECT_EQ(frame().pixelAt(8, 11), kRed);
    EXPECT_EQ(frame().pixelAt(11, 10), kGreen);
    EXPECT_EQ(frame().pixelAt(8, 8), kWhite);
    EXPECT_EQ(testing::countChanged(frame(), kClear), 16);
}

TEST_F(RenderTextureTest, SpriteCutFromTheTargetStandsUprightWhenFlipped) {
    Sprite* sprite = stripes();
    sprite->setPosition(2, 2);
    RenderTexture* target = snapshot(sprite, 4, 4);

    // The picture's top half (red over green): rows 2 and 3 of the target,
    // which the texture rectangle counts from the first row.
    for (const bool flipped : {true, false}) {
        SCOPED_TRACE(flipped ? "flipped" : "as stored");
        frame().fill(kClear);
        Sprite* cut = Sprite::createWithTexture(target->getTexture(), Rect(0, 2, 4, 2));
        cut->setFlippedY(flipped);
        cut->setPosition(20, 20);  // covers (18, 19) to (22, 21)
        cut->visit();
        renderer().render();
        EXPECT_EQ(frame().pixelAt(18, 20), flipped ? kRed : kGreen);
        EXPECT_EQ(frame().pixelAt(21, 19), flipped ? kGreen : kRed);
    }
}

// Drawing at once: what the game does for a paint stroke, a snapshot or a
// pixel read, without touching the renderer's queue itself.

TEST_F(RenderTextureTest, DrawNowHoldsTheDrawingWhenItReturns) {
    RenderTexture* target = RenderTexture::create(4, 4);
    target->clear(0, 1, 0, 1);  // queued before: runs first
    Sprite* top = Sprite::createWithTexture(testing::makeFilled(4, 2, kRed).get());
    top->setPosition(2, 3);
    target->drawNow(top);

    EXPECT_EQ(renderer().pendingCommands(), 0u);
    EXPECT_EQ(target->getTexture()->pixelAt(1, 3), kRed);
    EXPECT_EQ(target->getTexture()->pixelAt(1, 0), kGreen);
    EXPECT_EQ(frame().pixelAt(1, 3), kClear) << "the frame is left alone";
}

TEST_F(RenderTextureTest, DrawNowTakesSeveralVisitsAndAClearFirst) {
    RenderTexture* target = RenderTexture::create(4, 4);
    target->clearNow(1, 1, 1, 1);
    EXPECT_EQ(target->getTexture()->pixelAt(0, 0), kWhite);

    Sprite* dot = Sprite::createWithTexture(testing::makeFilled(1, 1, kBlue).get());
    target->drawNowWithClear(0, 0, 0, 0, [dot] {
        for (float x : {0.5f, 2.5f}) {
            dot->setPosition(x, 0.5f);
            dot->visit();
        }
    });
    EXPECT_EQ(renderer().pendingCommands(), 0u);
    EXPECT_EQ(target->getTexture()->pixelAt(0, 0), kBlue);
    EXPECT_EQ(target->getTexture()->pixelAt(2, 0), kBlue);
    EXPECT_EQ(target->getTexture()->pixelAt(1, 0), kClear) << "cleared before the dots";
    EXPECT_EQ(target->getTexture()->pixelAt(3, 3), kClear);
}

TEST_F(RenderTextureTest, AnAlphaOnlyVisitWritesNoColourAndLaterDrawsWriteEveryChannel) {
    RenderTexture* target = RenderTexture::create(4, 1);
    // Drawn normally, opaque green over red would turn the left half green.
    Sprite* mask = Sprite::createWithTexture(testing::makeFilled(2, 1, kGreen).get());
    mask->setPosition(1, 0.5f);
    Sprite* after = Sprite::createWithTexture(testing::makeFilled(1, 1, kBlue).get());
    after->setPosition(3.5f, 0.5f);

    target->clear(1, 0, 0, 1);
    target->drawNow([&] {
        target->visitAlphaOnly(mask);
        after->visit();
    });
    EXPECT_EQ(target->getTexture()->pixelAt(0, 0), kRed);
    EXPECT_EQ(target->getTexture()->pixelAt(1, 0), kRed);
    EXPECT_EQ(target->getTexture()->pixelAt(3, 0), kBlue);
}

TEST_F(RenderTextureTest, OnePixelTargetReadsWhatTheWindowCornerWouldShow) {
    // The touch test: the sprite moved so that the point lands on the
    // target's only pixel, drawn, and that pixel read back in place.
    // Corner radius 8: the pixels next to each corner are outside the shape.
    RefPtr<Texture2D> rounded(
        makePlaceholderTexture("Tooth.png", Size(60, 40), PlaceholderShape::RoundedRectangle));
    Sprite* sprite = Sprite::createWithTexture(rounded.get());
    sprite->setAnchorPoint(Vec2(0, 0));
    RenderTexture* target = RenderTexture::create(1, 1);

    auto readAt = [&](Vec2 point) {
        Color4B read{1, 1, 1, 1};
        sprite->setPosition(-point.x, -point.y);
        target->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        renderer().addCustom([&](Texture2D& current) { read = current.pixelAt(0, 0); });
        target->end();
        renderer().render();
        return read;
    };
    EXPECT_EQ(readAt(Vec2(1, 1)), kClear);    // a transparent corner
    EXPECT_EQ(readAt(Vec2(58, 38)), kClear);  // the opposite one
    EXPECT_EQ(readAt(Vec2(30, 20)).a, 255);   // the middle
    EXPECT_NE(readAt(Vec2(0, 20)), kClear);   // the border
}

// --- saving ------------------------------------------------------------------------

class RenderTextureSaveTest : public RenderTextureTest {
protected:
    void SetUp() override {
        RenderTextureTest::SetUp();
        savedWritablePath = FileUtils::instance().getWritablePath();
        FileUtils::instance().setWritablePath(directory.path());
    }
    void TearDown() override { FileUtils::instance().setWritablePath(savedWritablePath); }

    testing::ScratchDirectory directory;
    std::string savedWritablePath;
};

TEST_F(RenderTextureSaveTest, FileIsCompleteAndUprightWhenTheCallbackRuns) {
    Sprite* sprite = stripes();
    sprite->setPosition(2, 2);
    RenderTexture* target = snapshot(sprite, 4, 4);

    int calls = 0;
    std::string savedPath;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(target->saveToFile(
        "Image_Save.png", true, [&](RenderTexture* saved, const std::string& fullPath) {
            ++calls;
            savedPath = fullPath;
            EXPECT_EQ(saved, target);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(FileUtils::readFile(fullPath, bytes));
            int w = 0, h = 0;
            std::string error;
            ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), w, h, pixels, error)) << error;
            EXPECT_EQ(w, 4);
            EXPECT_EQ(h, 4);
        }));
    renderer().render();
    EXPECT_EQ(calls, 0) << "the callback waits for the main loop";
    harness.step();

    ASSERT_EQ(calls, 1);
    EXPECT_EQ(savedPath, directory / "Image_Save.png");
    ASSERT_EQ(pixels.size(), 64u);
    // The file's first row is the picture's top: red.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()),
              (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(RenderTextureSaveTest, SavesWhatWasDrawnBeforeItInTheQueue) {
    RefPtr<RenderTexture> target(RenderTexture::create(2, 2));  // past the frame's pool drain
    int calls = 0;
    target->beginWithClear(0, 0, 1, 1);  // queued before the save: in the file
    target->end();
    target->saveToFile("first.png", true, [&](RenderTexture*, const std::string&) { ++calls; });
    target->clear(1, 0, 0, 1);  // queued after it: not in the file
    renderer().render();
    harness.step();

    ASSERT_EQ(calls, 1);
    RefPtr<Texture2D> saved(loadPngTexture(directory / "first.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelAt(0, 0), kBlue);
    EXPECT_EQ(target->getTexture()->pixelAt(0, 0), kRed);
}

TEST_F(RenderTextureSaveTest, TargetOutlivesItsOwnersUntilTheCallback) {
    RenderTexture* target = RenderTexture::create(3, 2);
    bool called = false;
    target->saveToFile("kept.png", true, [&](RenderTexture* saved, const std::string&) {
        called = true;
        EXPECT_EQ(saved->getTexture()->getPixelsWide(), 3);
    });
    const int alive = Node::liveNodeCount();
    AutoreleasePool::instance().drain();  // the creator's reference goes
    EXPECT_EQ(Node::liveNodeCount(), alive) << "the queued save holds it";

    harness.step();  // draws (and saves); the callback waits for the next frame
    harness.step();
    EXPECT_TRUE(called);
    AutoreleasePool::instance().drain();
    EXPECT_LT(Node::liveNodeCount(), alive);
}

TEST_F(RenderTextureSaveTest, NamesLeavingTheWritableDirectoryAreRefused) {
    RenderTexture* target = RenderTexture::create(2, 2);
    const size_t queued = renderer().pendingCommands();
    bool called = false;
    for (const char* name : {"../escape.png", "/absolute.png", ""}) {
        EXPECT_FALSE(target->saveToFile(name, true, [&](RenderTexture*, const std::string&) {
            called = true;
        })) << name;
    }
    EXPECT_EQ(renderer().pendingCommands(), queued);
    harness.steps(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(directory.list().empty());
    EXPECT_EQ(harness.loggedCount("refusing to save a picture as \"../escape.png\""), 1);
}

TEST_F(RenderTextureSaveTest, TheFrameOnlyCopiesThePixelsTheWorkerWritesTheFile) {
    // As in the window: completions come when the work is done, and the
    // worker is held busy, so nothing of the save can happen inside the frame.
    testing::WorkerGate gate;

    std::vector<std::string> events;
    FileUtils::setWriteObserver([&](const std::string& fullPath) {
        events.push_back("written " + std::filesystem::path(fullPath).filename().string());
    });
    RefPtr<RenderTexture> target(RenderTexture::create(2, 2));
    target->clear(0, 0, 1, 1);
    target->saveToFile("photo.png", true,
                       [&](RenderTexture*, const std::string&) { events.push_back("callback"); });
    harness.step();
    target->clear(1, 0, 0, 1);  // drawn after the copy: not in the file
    harness.step();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(std::filesystem::exists(directory / "photo.png"));

    gate.open();
    harness.step();
    FileUtils::setWriteObserver(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"written photo.png", "callback"}));
    RefPtr<Texture2D> saved(loadPngTexture(directory / "photo.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelAt(0, 0), kBlue);
}

TEST_F(RenderTextureSaveTest, AFailedWriteIsLoggedOnTheMainThreadAndCallsNothing) {
    RenderTexture* target = RenderTexture::create(2, 2);
    bool called = false;
    std::filesystem::create_directories(directory / "taken.png");  // a folder in the way
    target->saveToFile("taken.png", true,
                       [&](RenderTexture*, const std::string&) { called = true; });
    harness.steps(2);
    EXPECT_FALSE(called);
    bool logged = false;
    for (const std::string& line : harness.logLines())
        logged = logged || line.rfind("cannot write " + (directory / "taken.png"), 0) == 0;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine
