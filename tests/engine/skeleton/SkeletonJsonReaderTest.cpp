// Reading skeleton JSON: the setup pose, both skin forms, meshes, the
// timeline kinds and curve spellings, and the durations of animations.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::RectNear;
using testing::Vec2Near;

// Passes a null atlas, so most tests here look at geometry and timelines without region lookups;
// the missing-region test calls the reader itself. "test.json" is the name that the reader's log
// messages begin with.
std::shared_ptr<SkeletonData> readJson(const std::string& json, float scale = 1) {
    return SkeletonJsonReader::read(json, "test.json", nullptr, scale);
}

// The skeleton posed by `animation` at `time`, world transforms updated.
Skeleton posedAt(const std::shared_ptr<SkeletonData>& data, const std::string& animation,
                 float time) {
    // A new skeleton starts from the setup pose on each call, so a result never depends on a time
    // posed earlier.
    Skeleton skeleton(data);
    const AnimationClip* found = data->findAnimation(animation);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one. The null check below therefore has to guard the call
    // itself.
    EXPECT_TRUE(found) << animation;
    if (found)
        found->apply(skeleton, time, false);
    skeleton.updateWorldTransform();
    return skeleton;
}

// The three child bones spell their inheritance in three ways: "transform" with a mode name, the
// boolean "inheritRotation", and "inherit" with a mode name. Each must end up in the same
// `inherit` field. The argument after the JSON is a load scale of 2.
TEST(SkeletonJsonReaderTest, ReadsBonesAndSlotsOfTheSetupPose) {
    const auto data = readJson(R"({
      "bones": [
        { "name": "root" },
        { "name": "hip", "parent": "root", "length": 12, "x": 3, "y": 4, "rotation": 30,
          "scaleX": 2, "scaleY": 0.5, "shearX": 5, "shearY": -5, "transform": "noScale" },
        { "name": "old", "parent": "hip", "inheritRotation": false },
        { "name": "new", "parent": "hip", "inherit": "onlyTranslation" }
      ],
      "slots": [
        { "name": "torso", "bone": "hip", "color": "ff800040", "attachment": "torso", "blend": "additive" },
        { "name": "empty", "bone": "root", "attachment": null }
      ]
    })",
                               2);
    ASSERT_FALSE(data->isEmpty());
    // Fatal, since the lines below index bones 1 to 3 directly.
    ASSERT_EQ(data->getBones().size(), 4u);
    const BoneData& hip = data->getBones()[1];
    // Parents are stored as indices into the bone list, so "root", the first bone, is 0.
    EXPECT_EQ(hip.parentIndex, 0);
    EXPECT_FLOAT_EQ(hip.length, 24);  // lengths and positions follow the scale
    EXPECT_FLOAT_EQ(hip.setup.x, 6);
    EXPECT_FLOAT_EQ(hip.setup.y, 8);
    EXPECT_FLOAT_EQ(hip.setup.rotation, 30);  // angles and scales do not
    EXPECT_FLOAT_EQ(hip.setup.scaleX, 2);
    EXPECT_FLOAT_EQ(hip.setup.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(hip.setup.shearX, 5);
    EXPECT_FLOAT_EQ(hip.setup.shearY, -5);
    EXPECT_EQ(hip.inherit, BoneInherit::NoScale);
    // `"inheritRotation": false` has no mode name of its own; it must map to the mode that drops
    // rotation and reflection.
    EXPECT_EQ(data->getBones()[2].inherit, BoneInherit::NoRotationOrReflection);
    EXPECT_EQ(data->getBones()[3].inherit, BoneInherit::OnlyTranslation);

    ASSERT_EQ(data->getSlots().size(), 2u);
    const SlotData& torso = data->getSlots()[0];
    EXPECT_EQ(torso.boneIndex, 1);
    EXPECT_FLOAT_EQ(torso.color.r, 1);
    // Colours are hex digits in the order red, green, blue, alpha: in "ff800040" green is 80 hex =
    // 128 and alpha is 40 hex = 64, each divided by 255.
    EXPECT_NEAR(torso.color.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(torso.color.b, 0);
    EXPECT_NEAR(torso.color.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(torso.attachmentName, "torso");
    EXPECT_EQ(torso.blend, SlotBlend::Additive);
    EXPECT_EQ(data->getSlots()[1].attachmentName, "");
    EXPECT_EQ(data->findSlotIndex("empty"), 1);
    // Slot names are case-sensitive, and an unknown name gives -1 rather than a valid index.
    EXPECT_EQ(data->findSlotIndex("Empty"), -1);
}

// The object form: a skin's name is its key, and its value maps slot names straight to
// attachments. The content must stay the same as in the array form below, because one test body
// checks both.
constexpr const char* kObjectSkins = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "s", "bone": "root", "attachment": "a" } ],
  "skins": { "default": { "s": {
    "a": { "x": 5, "width": 10, "height": 4 },
    "b": { "name": "b-name", "width": 2, "height": 2, "rotation": 90 } } },
    "other": { "s": { "a": { "width": 1, "height": 1 } } } }
})";

// The array form: each skin is an object that carries its own "name" and keeps the slot map one
// level deeper, under "attachments".
constexpr const char* kArraySkins = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "s", "bone": "root", "attachment": "a" } ],
  "skins": [
    { "name": "default", "attachments": { "s": {
      "a": { "x": 5, "width": 10, "height": 4 },
      "b": { "name": "b-name", "width": 2, "height": 2, "rotation": 90 } } } },
    { "name": "other", "attachments": { "s": { "a": { "width": 1, "height": 1 } } } }
  ]
})";

// The parameter is the whole JSON document, so the test body cannot tell which form it is reading.
class SkinFormTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinFormTest, BothFormsGiveTheSameAttachments) {
    const auto data = readJson(GetParam());
    ASSERT_EQ(data->getSkins().size(), 2u);
    EXPECT_EQ(data->getDefaultSkin()->getName(), "default");
    // No animation is applied, so slot 0 shows the attachment "a" named by its setup pose.
    const Skeleton skeleton(data);
    const Attachment* shown = skeleton.getSlots()[0].getAttachment();
    ASSERT_TRUE(shown);
    // Checked before the static_cast below, which does not verify the type itself.
    ASSERT_EQ(shown->getType(), AttachmentType::Region);
    // A 10 x 4 quad centred at (5, 0).
    const auto& corners = static_cast<const RegionAttachment*>(shown)->getCorners();
    // Half the size on each side of the centre: x runs from 5 - 5 = 0 to 5 + 5 = 10 and y from -2
    // to 2. Corners 0 and 2 are opposite, so these two fix the whole rectangle.
    EXPECT_EQ(corners[0], Vec2(0, -2));
    EXPECT_EQ(corners[2], Vec2(10, 2));
    // Stored under its key; named by "name".
    const Attachment* other = skeleton.getAttachment(0, "b");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getName(), "b-name");
    // The "name" value renames the attachment but is no second key for looking it up.
    EXPECT_FALSE(skeleton.getAttachment(0, "b-name"));
}

INSTANTIATE_TEST_SUITE_P(Forms, SkinFormTest, ::testing::Values(kObjectSkins, kArraySkins));

// Each weighted vertex is a bone count followed by bone index, x, y and weight for each bone. The
// rows below therefore hold 5, 9 and 5 numbers: 19 in all for three vertices, where an unweighted
// mesh would have 6. A wrong count shifts every vertex after it.
TEST(SkeletonJsonReaderTest, WeightedMeshVerticesBlendTheirBones) {
    // Vertex 0 follows "a" alone; vertex 1 sits half on "a", half on "b".
    const auto data = readJson(R"({
      "bones": [ { "name": "a" }, { "name": "b", "x": 100 } ],
      "slots": [ { "name": "s", "bone": "a", "attachment": "m" } ],
      "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh",
        "uvs": [ 0, 0, 1, 0, 1, 1 ],
        "triangles": [ 0, 1, 2 ],
        "vertices": [ 1, 0, 10, 20, 1,
                      2, 0, 0, 0, 0.5, 1, 0, 40, 0.5,
                      1, 1, 0, 0, 1 ] } } } } ]
    })");
    ASSERT_FALSE(data->isEmpty());
    const Skeleton skeleton(data);
    const auto* mesh = static_cast<const MeshAttachment*>(skeleton.getSlots()[0].getAttachment());
    // A null pointer stays null through the static_cast, so checking after the cast still catches
    // a slot without an attachment.
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->isWeighted());
    // Fatal, because `world` below has room for exactly three vertices.
    ASSERT_EQ(mesh->getVertexCount(), 3u);
    Vec2 world[3];
    mesh->computeWorldVertices(skeleton.getBones(), 0, world);
    EXPECT_THAT(world[0], Vec2Near(Vec2(10, 20)));
    // Bone b sits at x = 100, so its point (0, 40) is (100, 40) in the world; 0.5 * (0, 0) + 0.5 *
    // (100, 40) = (50, 20).
    EXPECT_THAT(world[1], Vec2Near(Vec2(50, 20)));  // (0, 0) on a and (0, 40) on b, halved
    EXPECT_THAT(world[2], Vec2Near(Vec2(100, 0)));
}

// The skin "extra" comes before "default" in the file, so its link names a mesh that has not been
// read yet. Links can only be resolved once the skins are all loaded; resolving them on sight
// would leave this one without geometry. The second link leaves out "skin" and refers to a mesh
// beside it.
TEST(SkeletonJsonReaderTest, LinkedMeshTakesItsParentsGeometry) {
    const auto data = readJson(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "copy" } ],
      "skins": [
        { "name": "extra", "attachments": { "s": { "copy": { "type": "linkedmesh", "parent": "m", "skin": "default" } } } },
        { "name": "default", "attachments": { "s": {
          "m": { "type": "mesh", "uvs": [ 0, 0, 1, 0, 1, 1 ], "triangles": [ 0, 1, 2 ], "vertices": [ 0, 0, 8, 0, 8, 8 ] },
          "copy": { "type": "linkedmesh", "parent": "m" } } } }
      ]
    })");
    ASSERT_FALSE(data->isEmpty());
    // Takes the copy from "extra", the link that points forward in the file.
    const auto* copy =
        static_cast<const MeshAttachment*>(data->findSkin("extra")->getAttachment(0, "copy"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getVertexCount(), 3u);
    // The link has no triangles of its own in the JSON, so these can only come from "m".
    EXPECT_EQ(copy->getTriangles(), (std::vector<uint16_t>{0, 1, 2}));
}

// Bezier and step curves, in each spelling: the value of a key 0 -> 100
// (over 1 s unless said) at a time where the curve is known exactly. The
// control points (0, 1) and (0, 1) give x = s^3, y = 1 - (1 - s)^3, so at
// time 0.125 (s = 0.5) the value is 87.5.
struct CurveCase {
    // Also becomes the test's name, with every character that is not a letter or digit turned into
    // an underscore, so labels must still differ after that.
    const char* label;
    // Written as the file's "spine" version, which changes how the same pair of keys is read: 350
    // to 10 passes through 360 under 3.8.99 and through 180 under 4.0.64.
    const char* version;
    // A JSON array of rotate keys, pasted into the document as it stands.
    const char* keys;
    float time;
    float expected;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, GivesTheValueOfTheCurveAtTheTime) {
    // Only the version and the keys vary between cases. The root bone has no setup rotation, so
    // the posed rotation equals the value of the curve.
    const std::string json = std::string(R"({ "skeleton": { "spine": ")") + GetParam().version +
                             R"(" }, "bones": [ { "name": "root" } ], "animations": { "a": {
        "bones": { "root": { "rotate": )" +
                             GetParam().keys + R"( } } } } })";
    const auto data = readJson(json);
    ASSERT_FALSE(data->isEmpty()) << GetParam().label;
    const Skeleton skeleton = posedAt(data, "a", GetParam().time);
    // The rotation is compared without wrapping, so 360 and 0 count as different results.
    EXPECT_NEAR(skeleton.getBones()[0].getPose().rotation, GetParam().expected, 0.01f);
}

// The 3.x cases key "angle" and give control points as fractions of the span; the 4.x cases key
// "value" and give them in seconds and degrees. In "seconds and values" the span is 2 s, so x = 2
// * s^3 and time 0.25 is again s = 0.5, value 87.5. The symmetric curve passes through its middle,
// 50 at 0.5. From 350 to 10 the short way is +20, half of it 360; the long way is -340, half of it
// 180. A key without "time" is at 0.
INSTANTIATE_TEST_SUITE_P(
    Spellings, CurveTest,
    ::testing::Values(
        CurveCase{"linear", "3.8.99",
                  R"([ { "time": 0, "angle": 0 }, { "time": 1, "angle": 100 } ])", 0.25f, 25},
        CurveCase{
            "stepped holds", "3.8.99",
            R"([ { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 100 } ])",
            0.99f, 0},
        CurveCase{
            "stepped arrives", "3.8.99",
            R"([ { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 100 } ])", 1,
            100},
        CurveCase{
            "older array", "3.6.53",
            R"([ { "time": 0, "angle": 0, "curve": [ 0, 1, 0, 1 ] }, { "time": 1, "angle": 100 } ])",
            0.125f, 87.5f},
        CurveCase{
            "older array, symmetric", "3.6.53",
            R"([ { "time": 0, "angle": 0, "curve": [ 0.25, 0, 0.75, 1 ] }, { "time": 1, "angle": 100 } ])",
            0.5f, 50},
        CurveCase{
            "number and c2 to c4", "3.8.99",
            R"([ { "time": 0, "angle": 0, "curve": 0, "c2": 1, "c3": 0, "c4": 1 }, { "time": 1, "angle": 100 } ])",
            0.125f, 87.5f},
        CurveCase{"seconds and values", "4.1.20",
                  R"([ { "value": 0, "curve": [ 0, 100, 0, 100 ] }, { "time": 2, "value": 100 } ])",
                  0.25f, 87.5f},
        CurveCase{"after the last key", "4.1.20",
                  R"([ { "value": 0 }, { "time": 2, "value": 100 } ])", 5, 100},
        // Older files turn the short way between keys; newer ones do not.
        CurveCase{"older short way", "3.8.99",
                  R"([ { "time": 0, "angle": 350 }, { "time": 1, "angle": 10 } ])", 0.5f, 360},
        CurveCase{"newer long way", "4.0.64", R"([ { "value": 350 }, { "time": 1, "value": 10 } ])",
                  0.5f, 180}),
    testing::LabelName());

// The eight curve numbers are four for x followed by four for y. If both channels shared the first
// four, y would come out as 87.5 too.
TEST(SkeletonJsonReaderTest, NewerCurvesShapeEachChannelOnItsOwn) {
    // x takes the fast curve of the cases above; y a Bezier on the straight line.
    const auto data = readJson(R"({ "skeleton": { "spine": "4.1.20" },
      "bones": [ { "name": "root", "x": 1000 } ],
      "animations": { "a": { "bones": { "root": { "translate": [
        { "x": 0, "y": 0, "curve": [ 0, 100, 0, 100, 0.3333333, 33.333333, 0.6666667, 66.666667 ] },
        { "time": 1, "x": 100, "y": 100 } ] } } } } })");
    const Skeleton skeleton = posedAt(data, "a", 0.125f);
    EXPECT_NEAR(skeleton.getBones()[0].getPose().x, 1087.5f, 0.01f);  // relative to the setup x
    // Control points at one third and two thirds of both time and value keep the two in step, so
    // an eighth of the time gives an eighth of 100.
    EXPECT_NEAR(skeleton.getBones()[0].getPose().y, 12.5f, 0.01f);
}

// Every timeline has one key without a time, which puts it at 0, where the pose is taken. The load
// scale is 2 again.
TEST(SkeletonJsonReaderTest, BoneTimelinesAddToOrScaleTheSetupPose) {
    const auto data = readJson(R"({ "skeleton": { "spine": "4.1.20" },
      "bones": [ { "name": "root", "x": 10, "rotation": 20, "scaleX": 2, "scaleY": 3, "shearX": 1 } ],
      "animations": { "a": { "bones": { "root": {
        "rotate": [ { "value": 5 } ],
        "translatey": [ { "value": 7 } ],
        "scale": [ { "x": 1.5 } ],
        "shearx": [ { "value": 4 } ] } } } } })",
                               2);
    // Copied, not bound to a reference: the skeleton returned by posedAt is a temporary that is
    // destroyed at the end of this statement.
    const BonePose pose = posedAt(data, "a", 0).getBones()[0].getPose();
    // Rotation and shear are offsets added to the setup value: 20 + 5 here, 1 + 4 for shearX
    // below.
    EXPECT_FLOAT_EQ(pose.rotation, 25);
    EXPECT_FLOAT_EQ(pose.x, 20);  // untouched by a timeline on y
    EXPECT_FLOAT_EQ(pose.y, 14);  // translations follow the load scale
    // Scale keys multiply: 2 * 1.5 = 3, where adding would give 3.5.
    EXPECT_FLOAT_EQ(pose.scaleX, 3);
    EXPECT_FLOAT_EQ(pose.scaleY, 3);  // y defaults to 1
    EXPECT_FLOAT_EQ(pose.shearX, 5);
}

// The attachment keys lie at 0.5 and 1, so the three poses at 0.25, 0.75 and 1 fall before the
// first key, between the keys, and exactly on the last. The colour keys have no time and hold from
// 0.
TEST(SkeletonJsonReaderTest, SlotTimelinesSetColourAttachmentAndDrawOrder) {
    const auto data = readJson(R"({ "skeleton": { "spine": "4.1.20" },
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "a", "bone": "root", "attachment": "one" },
                 { "name": "b", "bone": "root", "color": "336699ff" },
                 { "name": "c", "bone": "root" } ],
      "skins": [ { "name": "default", "attachments": { "a": {
        "one": { "width": 1, "height": 1 }, "two": { "width": 2, "height": 2 } } } } ],
      "animations": { "a": {
        "slots": {
          "a": { "attachment": [ { "time": 0.5, "name": "two" }, { "time": 1, "name": null } ],
                 "rgba": [ { "color": "ff000080" } ] },
          "b": { "alpha": [ { "value": 0.25 } ] } },
        "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "a", "offset": 2 } ] }, { "time": 1 } ] } } })");
    ASSERT_FALSE(data->isEmpty());
    const Skeleton early = posedAt(data, "a", 0.25f);
    EXPECT_EQ(early.getSlots()[0].getAttachment()->getName(), "one");  // setup before the first key
    EXPECT_EQ(early.getDrawOrder(), (std::vector<int>{0, 1, 2}));
    const Color4F a = early.getSlots()[0].getColor();
    EXPECT_FLOAT_EQ(a.g, 0);
    EXPECT_NEAR(a.a, 128 / 255.0f, 1e-6);
    const Color4F b = early.getSlots()[1].getColor();
    EXPECT_NEAR(b.r, 0x33 / 255.0f, 1e-6);  // an alpha timeline keeps the colour
    EXPECT_FLOAT_EQ(b.a, 0.25f);

    const Skeleton middle = posedAt(data, "a", 0.75f);
    EXPECT_EQ(middle.getSlots()[0].getAttachment()->getName(), "two");
    // An offset of 2 moves slot 0 from place 0 to place 2; the slots that are not named fill the
    // free places in their setup order, giving 1, 2, 0.
    EXPECT_EQ(middle.getDrawOrder(), (std::vector<int>{1, 2, 0}));

    const Skeleton late = posedAt(data, "a", 1);
    // A key whose name is null clears the slot, and a key already counts at its own time.
    EXPECT_FALSE(late.getSlots()[0].getAttachment());
    // The draw order key at 1 has no offsets, which restores the setup order instead of keeping
    // the previous one.
    EXPECT_EQ(late.getDrawOrder(), (std::vector<int>{0, 1, 2}));
}

struct DurationCase {
    const char* label;
    // The JSON value of the one animation, pasted in after its key.
    const char* animation;
    float duration;
};

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

// The duration is the latest key over all timelines of the animation, whatever their kind, not the
// length of the first or last one listed.
TEST_P(DurationTest, IsTheTimeOfTheLastKey) {
    const std::string json = std::string(R"({ "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "animations": { "a": )") +
                             GetParam().animation + "} }";
    const auto data = readJson(json);
    // Fatal, since the next line reads the first animation.
    ASSERT_EQ(data->getAnimations().size(), 1u) << GetParam().label;
    EXPECT_FLOAT_EQ(data->getAnimations()[0].getDuration(), GetParam().duration);
}

// Keys count even where nothing can be posed from them: the document declares no constraint "leg",
// no mesh "m" and no event "step", yet their times set the duration. In "bones" the two timelines
// end at 0.5 and 1.25, so the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Timelines, DurationTest,
    ::testing::Values(
        DurationCase{"nothing", "{}", 0},
        DurationCase{
            "bones",
            R"({ "bones": { "root": { "rotate": [ { "time": 0.5 } ], "scale": [ { "time": 1.25 } ] } } })",
            1.25f},
        DurationCase{
            "slots",
            R"({ "slots": { "s": { "color": [ { "time": 2 } ], "attachment": [ { "time": 0.5, "name": null } ] } } })",
            2},
        DurationCase{"draw order", R"({ "drawOrder": [ { "time": 3 } ] })", 3},
        DurationCase{
            "events",
            R"({ "bones": { "root": { "rotate": [ { "time": 1 } ] } }, "events": [ { "time": 2.5, "name": "step" } ] })",
            2.5f},
        DurationCase{"constraints", R"({ "ik": { "leg": [ { "time": 0.75 } ] } })", 0.75f},
        DurationCase{"deformations",
                     R"({ "deform": { "default": { "s": { "m": [ { "time": 1.5 } ] } } } })", 1.5f},
        DurationCase{"unplayed bone timeline",
                     R"({ "bones": { "root": { "inherit": [ { "time": 4 } ] } } })", 4}),
    testing::LabelName());

// The names are deliberately out of alphabetical order; a container sorted by name would return
// Another, Idle, Walk.
TEST(SkeletonJsonReaderTest, KeepsAnimationsInTheFilesOrder) {
    const auto data = readJson(R"({ "bones": [ { "name": "root" } ], "animations": {
      "Walk": {}, "Idle": {}, "Another": {} } })");
    std::vector<std::string> names;
    for (const AnimationClip& animation : data->getAnimations())
        names.push_back(animation.getName());
    EXPECT_EQ(names, (std::vector<std::string>{"Walk", "Idle", "Another"}));
}

TEST(SkeletonJsonReaderTest, MissingRegionIsReportedAndDrawsNothing) {
    // Must exist before the read, or the message would be logged before anyone listens.
    LogCapture log;
    // An atlas with a name but no regions, so that each lookup fails and the message can say where
    // it looked.
    const auto atlas = std::make_shared<Atlas>("parts.atlas");
    const auto data = SkeletonJsonReader::read(R"({ "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "gone" } ],
      "skins": { "default": { "s": { "gone": { "width": 4, "height": 4 } } } } })",
                                               "test.json", atlas, 1);
    ASSERT_FALSE(data->isEmpty());
    // Exactly one report. The attachment gives no path of its own, so the region is looked up
    // under the attachment's key and "gone" appears twice.
    EXPECT_EQ(log.count("test.json: attachment 'gone': region 'gone' is not in parts.atlas"), 1);
    const Skeleton skeleton(data);
    // The attachment is kept without a texture, not dropped. Its 4 x 4 size centred on the origin
    // gives the bounds from -2 to 2 below.
    ASSERT_TRUE(skeleton.getSlots()[0].getAttachment());
    EXPECT_FALSE(skeleton.getSlots()[0].getAttachment()->getTexture());
    // It still counts for the setup bounds.
    EXPECT_THAT(data->getSetupBounds(), RectNear(Rect(-2, -2, 4, 4)));
}

}  // namespace
}  // namespace engine
