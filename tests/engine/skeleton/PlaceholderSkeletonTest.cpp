// Stand-in skeletons built from the asset catalog when the files are missing.

#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace engine {
namespace {

using testing::RectNear;
using testing::SkeletonFilesTest;

// Puts one skeleton, Ghost, into the asset catalog and loads it by file name, so that
// createWithJsonFile has to build it from the catalog line unless a test writes the file. The
// catalog is a shared instance, which is why SetUp clears it before loading the text and TearDown
// clears it again. The tests then read slots, animations and bounds, or draw the node with
// pixelUnder and compare colours. The last two cover the order of sources: a file on disk comes
// before the catalog, and a name in neither gives an empty skeleton.
class PlaceholderSkeletonTest : public SkeletonFilesTest {
protected:
    void SetUp() override {
        SkeletonFilesTest::SetUp();
        AssetCatalog::instance().clear();
        // An entry holds the size, the slots in order and each animation with its seconds. The
        // assertion is fatal, so no test body runs on a catalog that failed to load.
        ASSERT_TRUE(AssetCatalog::instance().loadText(
            "skeleton Ghost.json 200x300 slots=Body,Eye_L,Eye_R,Mouth,Hat "
            "anims=Idle:1.5,Tap:0.75,Still:0\n"
            "atlas Ghost.atlas\n",
            "test catalog"));
    }
    void TearDown() override {
        AssetCatalog::instance().clear();
        SkeletonFilesTest::TearDown();
    }

    SkeletonAnimation* ghost(float scale = 1) {
        return SkeletonAnimation::createWithJsonFile("Ghost.json", "Ghost.atlas", scale);
    }

    // The target pixel under the centre of a slot's shape, the node drawn
    // with its origin at (150, 10) of a 300 x 320 target.
    Color4B pixelUnder(SkeletonAnimation& node, const char* slot) {
        // The node stays moved after the call. At (150, 10) the 200 x 300 ghost spans x 50 to 250
        // and y 10 to 310, inside the target.
        node.setPosition(150, 10);
        renderer.setFrameSize(300, 320);
        renderer.getFrameTarget()->fill(Color4B{});
        node.visit(renderer, AffineTransform::identity());
        renderer.render();
        const Slot* s = node.findSlot(slot);
        Vec2 corners[4];
        s->getAttachment()->computeWorldVertices(node.getSkeleton().getBones(),
                                                 s->getData().boneIndex, corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre. It is in skeleton
        // coordinates; adding the position alone is enough only while the node is not scaled or
        // turned.
        const Vec2 centre = (corners[0] + corners[2]) / 2 + node.getPosition();
        return renderer.getFrameTarget()->pixelAt(int(centre.x), int(centre.y));
    }

    Renderer renderer;
};

TEST_F(PlaceholderSkeletonTest, HasTheCatalogsSlotsInOrderAndItsAnimations) {
    RefPtr<SkeletonAnimation> node(ghost());
    const SkeletonData& data = *node->getSkeletonData();
    ASSERT_EQ(data.getSlots().size(), 5u);
    const char* names[] = {"Body", "Eye_L", "Eye_R", "Mouth", "Hat"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(data.getSlots()[i].name, names[i]);
        EXPECT_TRUE(node->findSlot(names[i])->getAttachment()) << names[i];
    }
    ASSERT_EQ(data.getAnimations().size(), 3u);
    EXPECT_EQ(data.getAnimations()[0].getName(), "Idle");
    EXPECT_FLOAT_EQ(data.getAnimations()[0].getDuration(), 1.5f);
    EXPECT_EQ(data.getAnimations()[1].getName(), "Tap");
    EXPECT_FLOAT_EQ(data.getAnimations()[1].getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(data.getAnimations()[2].getDuration(), 0);
    EXPECT_TRUE(node->setAnimation(0, "Tap", false));
}

TEST_F(PlaceholderSkeletonTest, FillsTheCatalogSizeAboveItsOrigin) {
    RefPtr<SkeletonAnimation> node(ghost());
    EXPECT_THAT(node->getSkeletonData()->getSetupBounds(), RectNear(Rect(-100, 0, 200, 300)));
    node->setPosition(384, 100);
    // 384 - 100 = 284: the origin is at the middle of the bottom edge.
    EXPECT_THAT(node->getBoundingBox(), RectNear(Rect(284, 100, 200, 300)));
    // Every other slot lies inside the body.
    const Rect body(-100.01f, -0.01f, 200.02f, 300.02f);
    for (const Slot& slot : node->getSkeleton().getSlots()) {
        Vec2 corners[4];
        slot.getAttachment()->computeWorldVertices(node->getSkeleton().getBones(), 0, corners);
        for (const Vec2& corner : corners)
            EXPECT_TRUE(body.containsPoint(corner)) << slot.getName();
    }
}

TEST_F(PlaceholderSkeletonTest, FollowsTheLoadScale) {
    RefPtr<SkeletonAnimation> node(ghost(0.5f));
    // Half of 200 x 300, still centred on the origin, so x starts at -50.
    EXPECT_THAT(node->getSkeletonData()->getSetupBounds(), RectNear(Rect(-50, 0, 100, 150)));
}

TEST_F(PlaceholderSkeletonTest, EachSlotShowsItsOwnColourAndAHiddenSlotDisappears) {
    RefPtr<SkeletonAnimation> node(ghost());
    // Sampled before anything is hidden, because each call draws the node afresh with its current
    // slot colours.
    const Color4B body = pixelUnder(*node, "Body");
    const Color4B eye = pixelUnder(*node, "Eye_L");
    const Color4B hat = pixelUnder(*node, "Hat");
    EXPECT_EQ(body.a, 255);
    EXPECT_EQ(eye.a, 255);
    EXPECT_NE(eye, body);
    EXPECT_NE(hat, eye);

    // Alpha 0 leaves the attachment in place, so pixelUnder still finds where the eye would be.
    node->findSlot("Eye_L")->setColor(Color4F{1, 1, 1, 0});
    EXPECT_EQ(pixelUnder(*node, "Eye_L"), pixelUnder(*node, "Body"));  // the body shows through
    EXPECT_EQ(pixelUnder(*node, "Hat"), hat);
}

TEST_F(PlaceholderSkeletonTest, AnimationsBobTheRootWithinTheirDuration) {
    RefPtr<SkeletonAnimation> node(ghost());
    node->setAnimation(0, "Idle", true);
    node->update(0.75f);  // half way: highest
    const float top = node->findBone("root")->getWorldPosition().y;
    EXPECT_GT(top, 0);
    EXPECT_LT(top, 30);   // gentle: a tenth of the height at most
    // 0.75 + 0.75 reaches the 1.5 seconds of Idle, where the loop begins again at height 0.
    node->update(0.75f);  // a full loop: back down
    EXPECT_NEAR(node->findBone("root")->getWorldPosition().y, 0, 1e-3);
}

TEST_F(PlaceholderSkeletonTest, AFileOnDiskWinsOverTheCatalog) {
    writeTwoBoneSkeleton("Ghost");
    RefPtr<SkeletonAnimation> node(ghost());
    // arm exists only in the file and Body, with its capital, only in the catalog, so together
    // they tell which source was used.
    EXPECT_TRUE(node->findSlot("arm"));
    EXPECT_FALSE(node->findSlot("Body"));
}

TEST_F(PlaceholderSkeletonTest, ANameInNeitherGivesAnEmptySkeletonAndSaysSo) {
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("Nobody.json", "Nobody.atlas", 1));
    EXPECT_TRUE(node->getSkeletonData()->isEmpty());
    EXPECT_TRUE(node->getSkeletonData()->getAnimations().empty());
    EXPECT_EQ(log.count("Nobody.json: file not found"), 1);
    EXPECT_EQ(node->getContentSize(), Size());
    EXPECT_FALSE(node->findSlot("Body"));
}

}  // namespace
}  // namespace engine
