// World transforms of bones under each way of inheriting the parent's.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {
namespace {

struct Axes {
    float rotation;  // of the x axis, degrees counter-clockwise
    float xLength;
    float yLength;
    float determinant;
};

Axes axesOf(const Bone& bone) {
    const AffineTransform& m = bone.getWorldTransform();
    return {bone.getWorldRotationX(), std::hypot(m.a, m.b), std::hypot(m.c, m.d),
            m.a * m.d - m.c * m.b};
}

struct InheritCase {
    const char* inherit;
    float parentScaleX;
    Axes expected;
};

class BoneInheritTest : public ::testing::TestWithParam<InheritCase> {};

TEST_P(BoneInheritTest, ChildAxesTakeWhatTheModeInherits) {
    // The parent is turned a quarter (x axis up) and stretched along its x
    // axis, so along world y; the child sits 10 along the parent's x axis.
    const std::string json =
        R"({ "bones": [ { "name": "parent", "rotation": 90, "scaleX": )" +
        std::to_string(GetParam().parentScaleX) +
        R"( }, { "name": "child", "parent": "parent", "x": 10, "transform": ")" +
        GetParam().inherit + R"(" } ] })";
    Skeleton skeleton(SkeletonJsonReader::read(json, "test.json", nullptr, 1));
    ASSERT_EQ(skeleton.getBones().size(), 2u);
    skeleton.updateWorldTransform();
    const Bone& child = skeleton.getBones()[1];
    // The position always follows the whole parent transform.
    const Vec2 position = child.getWorldPosition();
    EXPECT_NEAR(position.x, 0, 1e-4);
    EXPECT_NEAR(position.y, 10 * GetParam().parentScaleX, 1e-4);

    const Axes axes = axesOf(child);
    const Axes& expected = GetParam().expected;
    EXPECT_NEAR(axes.rotation, expected.rotation, 1e-3);
    EXPECT_NEAR(axes.xLength, expected.xLength, 1e-4);
    EXPECT_NEAR(axes.yLength, expected.yLength, 1e-4);
    EXPECT_NEAR(axes.determinant, expected.determinant, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BoneInheritTest,
    ::testing::Values(
        // Everything: turned and stretched like the parent.
        InheritCase{"normal", 2, {90, 2, 1, 2}},
        // Nothing but the position.
        InheritCase{"onlyTranslation", 2, {0, 1, 1, 1}},
        // The parent's stretch along world y stays, its turn does not.
        InheritCase{"noRotationOrReflection", 2, {0, 1, 2, 2}},
        // The turn stays, the stretch does not.
        InheritCase{"noScale", 2, {90, 1, 1, 1}},
        InheritCase{"noScaleOrReflection", 2, {90, 1, 1, 1}},
        // A mirrored parent: noScale mirrors the child too, the other does not.
        InheritCase{"noScale", -2, {-90, 1, 1, -1}},
        InheritCase{"noScaleOrReflection", -2, {-90, 1, 1, 1}}));

TEST(BoneTransformTest, ShearTurnsTheYAxisOnly) {
    Skeleton skeleton(SkeletonJsonReader::read(
        R"({ "bones": [ { "name": "b", "shearY": 30, "x": 3, "y": 4 } ] })", "test.json", nullptr,
        1));
    skeleton.updateWorldTransform();
    const AffineTransform& m = skeleton.getBones()[0].getWorldTransform();
    EXPECT_NEAR(m.a, 1, 1e-6);
    EXPECT_NEAR(m.b, 0, 1e-6);
    // The y axis, normally straight up, leans 30 degrees towards -x.
    EXPECT_NEAR(m.c, -0.5f, 1e-6);
    EXPECT_NEAR(m.d, std::sqrt(3.0f) / 2, 1e-6);
    EXPECT_EQ(skeleton.getBones()[0].getWorldPosition(), Vec2(3, 4));
}

}  // namespace
}  // namespace engine
