/*
 * Checks how position, anchor, scale, rotation and skew combine into a node's transform, seen
 * through its bounding box and through conversions to and from world space. The box cases run one
 * table through a single test body, while the other tests each set up one situation by hand. A
 * last test fixes the edge rules of Rect, which needs no node. Tests that create nodes reset the
 * shared Director when they finish.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/support/Matchers.h"

using namespace engine;

namespace {

// One row of the table. Angles are in degrees, the content size is 100 by 50 in every case, and
// `expected` is x, y, width and height in the parent's space.
struct BoxCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation, skewX, skewY;
    Rect expected;
};

class NodeBoundingBox : public ::testing::TestWithParam<BoxCase> {
protected:
    void TearDown() override { Director::reset(); }
};

}  // namespace

TEST_P(NodeBoundingBox, MapsTheContentRectangleIntoTheParent) {
    const BoxCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);
    EXPECT_THAT(node->getBoundingBox(), engine::testing::RectNear(c.expected));
}

// Worked cases: "centred" puts the anchor at (50, 25) in the content, so the corner is at 200 - 50
// = 150 and 300 - 25 = 275. "rotated_90" swaps the sides about the same centre, giving 50 by 100
// from (175, 250). "skew_x_45" slides the top edge by 50 * tan 45 = 50, so the width grows to 150;
// "skew_y_45" raises the far side by 100, so the height becomes 150. "top_anchor" has no vertical
// scale and keeps a box of zero height at y 892.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeBoundingBox,
    ::testing::Values(
        BoxCase{"plain", {0, 0}, {10, 20}, 1, 1, 0, 0, 0, {10, 20, 100, 50}},
        BoxCase{"centred", {0.5f, 0.5f}, {200, 300}, 1, 1, 0, 0, 0, {150, 275, 100, 50}},
        BoxCase{"scaled", {0.5f, 0.5f}, {200, 300}, 2, 2, 0, 0, 0, {100, 250, 200, 100}},
        BoxCase{"scaled_xy", {0, 0}, {0, 0}, 0.5f, 3, 0, 0, 0, {0, 0, 50, 150}},
        BoxCase{"top_anchor", {0.5f, 1}, {384, 892}, 1, 0, 0, 0, 0, {334, 892, 100, 0}},
        BoxCase{"rotated_90", {0.5f, 0.5f}, {200, 300}, 1, 1, 90, 0, 0, {175, 250, 50, 100}},
        BoxCase{"mirrored", {0.5f, 0.5f}, {200, 300}, -1, 1, 0, 0, 0, {150, 275, 100, 50}},
        BoxCase{"skew_x_45", {0, 0}, {0, 0}, 1, 1, 0, 45, 0, {0, 0, 150, 50}},
        BoxCase{"skew_y_45", {0, 0}, {0, 0}, 1, 1, 0, 0, 45, {0, 0, 100, 150}}),
    [](const ::testing::TestParamInfo<BoxCase>& c) { return std::string(c.param.name); });

TEST(NodeTransform, PositiveRotationTurnsClockwiseOnScreen) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(200, 300));
    node->setRotation(90);
    // The right edge's middle turns down to below the centre.
    const Vec2 p = node->convertToWorldSpace(Vec2(100, 25));
    // The point lies 50 to the right of the anchor. A clockwise quarter turn puts it 50 below, at
    // 300 - 50 = 250; the other direction would give 350.
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 250, 1e-3);
    Director::reset();
}

TEST(NodeTransform, ConvertsBetweenNestedSpacesBothWays) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(Vec2(100, 100));
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(Vec2(10, 5));
    child->setRotation(-45);
    child->setScale(0.5f, 1.5f);
    parent->addChild(child);

    const Vec2 world(321, 123);
    const Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(world));
    // The point passes through the inverse and then the forward mapping in floats, so the
    // tolerance is wider than for the single mappings below.
    EXPECT_NEAR(back.x, world.x, 1e-2);
    EXPECT_NEAR(back.y, world.y, 1e-2);
    // The child's origin sits at its position inside the scaled parent.
    const Vec2 origin = child->convertToWorldSpace(Vec2(0, 0));
    // The child's own rotation and scale leave its origin in place, so only its position counts
    // here.
    const Vec2 viaParent = parent->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(origin.x, viaParent.x, 1e-3);
    EXPECT_NEAR(origin.y, viaParent.y, 1e-3);
    Director::reset();
}

TEST(NodeTransform, ChildrenDoNotEnlargeTheBoundingBox) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(10, 10));
    Node* child = Node::create();
    child->setContentSize(Size(500, 500));
    child->setPosition(Vec2(-100, -100));
    node->addChild(child);
    // A union with the child would start at (-100, -100) and be 500 wide.
    EXPECT_THAT(node->getBoundingBox(), engine::testing::RectNear(Rect(0, 0, 10, 10)));
    Director::reset();
}

TEST(LayerTransform, IgnoresTheAnchorForPositionButPivotsAboutTheCentre) {
    RefPtr<Layer> layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    layer->setPosition(Vec2(0, 0));
    // The anchor is not subtracted from the position; a centre anchor that counted would put this
    // corner at (-384, -512).
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));

    // Collapsed at scale 0 and placed at (0, 1024): everything lands on the
    // centre of where the layer would stand.
    layer->setScale(0);
    layer->setPosition(Vec2(0, 1024));
    const Vec2 p = layer->convertToWorldSpace(Vec2(12, 700));
    // Scale 0 removes the local point and leaves the pivot: half of 768 by 1024 is (384, 512), and
    // adding the position (0, 1024) gives (384, 1536).
    EXPECT_NEAR(p.x, 384, 1e-3);
    EXPECT_NEAR(p.y, 1536, 1e-3);
    Director::reset();
}

TEST(RectTest, EdgesCountAsInsideAndTouchingRectanglesMeet) {
    const Rect r(10, 10, 20, 20);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_TRUE(r.containsPoint(Vec2(30, 30)));
    EXPECT_FALSE(r.containsPoint(Vec2(30.01f, 30)));
    // The two share only the corner (30, 30), and that is enough.
    EXPECT_TRUE(r.intersectsRect(Rect(30, 30, 5, 5)));
    // The rows overlap, but a gap of 0.5 between the columns keeps them apart.
    EXPECT_FALSE(r.intersectsRect(Rect(30.5f, 10, 5, 5)));
}
