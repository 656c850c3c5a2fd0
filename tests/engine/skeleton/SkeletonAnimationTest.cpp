// The skeleton node on files: shared cached data, independent instances,
// placement and bounds, the engine clock, and what it draws.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/Harness.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace engine {
namespace {

using testing::ColorNear;
using testing::kBlue;
using testing::kClear;
using testing::kRed;
using testing::kTwoBoneJson;
using testing::kTwoColorAtlas;
using testing::SkeletonFilesTest;

// Writes a two-bone skeleton named hero before each test, loads it as a node and checks poses,
// bounds and drawn pixels. The figure is a red body with a blue arm standing on it; the animation
// raise turns the arm from 90 degrees to 0 in one second, which is where the expected angles come
// from. Tests advance time by calling update, except one that leaves it to the engine clock.
// Drawing tests place the node at (20, 5), so 20 and 5 are added to skeleton coordinates to get
// the pixels of drawAlone's frame.
class SkeletonAnimationTest : public SkeletonFilesTest {
protected:
    void SetUp() override {
        SkeletonFilesTest::SetUp();
        writeTwoBoneSkeleton("hero");
    }

    SkeletonAnimation* hero() {
        return SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1);
    }

    // Draws `node` alone into a fresh 40 x 40 target.
    Texture2D& drawAlone(Node& node) {
        renderer.setFrameSize(40, 40);
        renderer.getFrameTarget()->fill(kClear);
        node.visit(renderer, AffineTransform::identity());
        renderer.render();
        // Refers to the renderer's own target, so its pixels have to be read before the next call
        // draws over them.
        return *renderer.getFrameTarget();
    }

    Renderer renderer;
};

TEST_F(SkeletonAnimationTest, TwoNodesOnOneFileAnimateAndHideSlotsIndependently) {
    RefPtr<SkeletonAnimation> first(hero());
    RefPtr<SkeletonAnimation> second(hero());
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());  // loaded once

    first->setAnimation(0, "raise", false);
    first->findSlot("arm")->setColor(Color4F{1, 1, 1, 0});
    first->update(0.5f);
    second->update(0.5f);

    // Half of raise is done: 90 - 45 degrees. The second node, updated just as long without an
    // animation, keeps its 90.
    EXPECT_NEAR(first->findBone("arm")->getWorldRotationX(), 45, 1e-3);
    EXPECT_NEAR(second->findBone("arm")->getWorldRotationX(), 90, 1e-3);
    EXPECT_FLOAT_EQ(first->findSlot("arm")->getColor().a, 0);
    EXPECT_FLOAT_EQ(second->findSlot("arm")->getColor().a, 1);
    EXPECT_FALSE(second->getCurrent(0));
}

TEST_F(SkeletonAnimationTest, ASecondLoadWithAnotherAtlasKeepsTheFirstAtlas) {
    // Swaps the two regions and has an all-green picture, so any use of this atlas would show in
    // the pixel below.
    files.write("other.atlas",
                "other.png\nsize: 16,8\nred\nbounds: 8, 0, 8, 8\nblue\nbounds: 0, 0, 8, 8\n");
    writeSplitPng(files, "other.png", 16, 8, 8, Color4B{0, 255, 0, 255}, Color4B{0, 255, 0, 255});
    RefPtr<SkeletonAnimation> first(hero());
    // The data already loaded for hero.json is handed out again; neither the other atlas nor the
    // scale of 2 is applied.
    RefPtr<SkeletonAnimation> second(
        SkeletonAnimation::createWithJsonFile("hero.json", "other.atlas", 2));
    ASSERT_EQ(second->getSkeletonData()->getAtlas()->getName(), "hero.atlas");
    EXPECT_FLOAT_EQ(second->getSkeletonData()->getScale(), 1);  // the first scale too
    // The body still shows the first atlas's red.
    second->setPosition(20, 5);
    EXPECT_THAT(drawAlone(*second).pixelAt(15, 8), ColorNear(kRed, 1));
}

TEST_F(SkeletonAnimationTest, DrawsRegionAndMeshWhereTheBonesPutThem) {
    RefPtr<SkeletonAnimation> node(hero());
    node->setPosition(20, 5);
    Texture2D& frame = drawAlone(*node);
    EXPECT_THAT(frame.pixelAt(20, 10), ColorNear(kRed, 1));  // body: x 10..30, y 5..15
    EXPECT_THAT(frame.pixelAt(11, 6), ColorNear(kRed, 1));
    EXPECT_THAT(frame.pixelAt(20, 22), ColorNear(kBlue, 1));  // arm: x 18..22, y 15..25
    EXPECT_THAT(frame.pixelAt(25, 22), ColorNear(kClear, 0));
    EXPECT_THAT(frame.pixelAt(5, 5), ColorNear(kClear, 0));

    // Raised, the arm points right: x 20..30, y 13..17, over the body.
    node->setAnimation(0, "raise", false);
    // Goes to the very end of raise; not looping, it holds the last pose, with the arm at 0
    // degrees.
    node->update(1);
    Texture2D& raised = drawAlone(*node);
    EXPECT_THAT(raised.pixelAt(27, 15), ColorNear(kBlue, 1));
    EXPECT_THAT(raised.pixelAt(20, 22), ColorNear(kClear, 0));
}

TEST_F(SkeletonAnimationTest, DrawnColourIsSlotTimesNodeColourAndOpacity) {
    RefPtr<SkeletonAnimation> node(hero());
    node->setPosition(20, 5);
    // The target holds colours multiplied by alpha: half of 255 gives 128 for both red and alpha.
    node->findSlot("body")->setColor(Color4F{1, 1, 1, 0.5f});
    EXPECT_THAT(drawAlone(*node).pixelAt(14, 10), ColorNear((Color4B{128, 0, 0, 128}), 2));

    node->findSlot("body")->setColor(Color4F{1, 1, 1, 1});
    // 51 of 255 is 0.2 and 128 of 255 about 0.5, so red becomes 255 x 0.5 x 0.2, about 26, and
    // alpha 51. The slot was set back to full first to keep the two effects apart.
    node->setOpacity(51);
    node->setColor(Color3B{128, 128, 128});
    EXPECT_THAT(drawAlone(*node).pixelAt(14, 10), ColorNear((Color4B{26, 0, 0, 51}), 2));
}

TEST_F(SkeletonAnimationTest, AHiddenSlotDrawsNothingAndShowsAgain) {
    RefPtr<SkeletonAnimation> node(hero());
    node->setPosition(20, 5);
    Slot* arm = node->findSlot("arm");
    ASSERT_TRUE(arm);
    arm->setColor(Color4F{1, 1, 1, 0});
    EXPECT_THAT(drawAlone(*node).pixelAt(20, 22), ColorNear(kClear, 0));
    EXPECT_TRUE(arm->getAttachment());  // hidden, not removed
    arm->setColor(Color4F{1, 1, 1, 1});
    EXPECT_THAT(drawAlone(*node).pixelAt(20, 22), ColorNear(kBlue, 1));
}

TEST_F(SkeletonAnimationTest, SlotsAreFoundByExactNameOnly) {
    RefPtr<SkeletonAnimation> node(hero());
    EXPECT_TRUE(node->findSlot("body"));
    EXPECT_FALSE(node->findSlot("Body"));
    EXPECT_FALSE(node->findSlot("bod"));
    // Four different values reveal swapped channels, and each is exact in binary, so plain
    // equality holds.
    const Color4F color{0.25f, 0.5f, 0.75f, 0.125f};
    node->findSlot("body")->setColor(color);
    EXPECT_EQ(node->findSlot("body")->getColor(), color);
}

TEST_F(SkeletonAnimationTest, BoundingBoxIsTheSetupPoseAroundTheOriginAtThePosition) {
    RefPtr<SkeletonAnimation> node(hero());
    // Setup pose: body x -10..10, y 0..10; arm up to y 20.
    EXPECT_EQ(node->getSkeletonData()->getSetupBounds(), Rect(-10, 0, 20, 20));
    EXPECT_EQ(node->getContentSize(), Size(20, 20));
    // The origin lies 10 of 20 along the width and at the bottom of the height, which gives 0.5
    // and 0.
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));
    node->setPosition(100, 50);
    EXPECT_EQ(node->getBoundingBox(), Rect(90, 50, 20, 20));
    node->setScale(2);  // about the skeleton origin
    // Twice 10 to the left of 100 is 80, while the bottom stays at 50 because the origin is on it.
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 50, 40, 40));
    // Animating does not change it.
    node->setAnimation(0, "raise", false);
    node->update(1);
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 50, 40, 40));
}

TEST_F(SkeletonAnimationTest, ListsItsAnimationsWithDurationsInTheFilesOrder) {
    RefPtr<SkeletonAnimation> node(hero());
    const auto& animations = node->getSkeletonData()->getAnimations();
    ASSERT_EQ(animations.size(), 2u);
    // File order, not the alphabet, which would put fade first.
    EXPECT_EQ(animations[0].getName(), "raise");
    EXPECT_FLOAT_EQ(animations[0].getDuration(), 1);
    EXPECT_EQ(animations[1].getName(), "fade");
    EXPECT_FLOAT_EQ(animations[1].getDuration(), 0.5f);
}

TEST_F(SkeletonAnimationTest, TheEngineClockAdvancesItOnlyInTheRunningScene) {
    tendwell::testing::Harness harness;
    auto* scene = Scene::create();
    // Left without a RefPtr because the scene holds it as a child; outside has no parent and needs
    // one.
    SkeletonAnimation* inScene = hero();
    scene->addChild(inScene);
    RefPtr<SkeletonAnimation> outside(hero());
    inScene->setAnimation(0, "raise", false);
    outside->setAnimation(0, "raise", false);
    harness.runScene(scene);
    // Read after runScene, which may already have moved the arm; the check against 90 confirms
    // that the clock had started.
    const float before = inScene->findBone("arm")->getWorldRotationX();
    harness.steps(30);  // half a second of "raise": a quarter turn is 90 degrees a second
    EXPECT_NEAR(inScene->findBone("arm")->getWorldRotationX(), before - 45, 1e-3);
    EXPECT_LT(before, 90);
    EXPECT_NEAR(outside->findBone("arm")->getWorldRotationX(), 90, 1e-3);
}

TEST_F(SkeletonAnimationTest, AnUnsafePageNameIsRefused) {
    files.write("sneaky.json", kTwoBoneJson);
    files.write("sneaky.atlas",
                "../parts.png\nsize: 16,8\nred\nbounds: 0,0,8,8\nblue\nbounds: 8,0,8,8\n");
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("sneaky.json", "sneaky.atlas", 1));
    EXPECT_EQ(log.count("sneaky.atlas: page '../parts.png' leaves the asset folders"), 1);
    // Only the picture is refused: bones and slots load, and the body keeps an attachment without
    // a texture.
    ASSERT_FALSE(node->getSkeletonData()->isEmpty());
    EXPECT_FALSE(node->findSlot("body")->getAttachment()->getTexture());
}

TEST_F(SkeletonAnimationTest, PagesAreLookedUpBesideTheAtlas) {
    files.write("people/kid.json", kTwoBoneJson);
    files.write("people/kid.atlas", kTwoColorAtlas);
    // The picture goes into the folder of the atlas, and the red body below shows that it was
    // found.
    writeSplitPng(files, "people/parts.png", 16, 8, 8, Color4B{255, 0, 0, 255},
                  Color4B{0, 0, 255, 255});
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("people/kid.json", "people/kid.atlas", 1));
    node->setPosition(20, 5);
    EXPECT_THAT(drawAlone(*node).pixelAt(20, 10), ColorNear(kRed, 1));
}

}  // namespace
}  // namespace engine
