// Bad skeleton files: each is reported with the file name and what was
// wrong, and gives an empty skeleton with no animations, never a crash.

#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace engine {
namespace {

using testing::kTwoBoneJson;
using testing::kTwoColorAtlas;
using testing::SkeletonFilesTest;

// Runs whole loads through SkeletonAnimation::createWithJsonFile on files written by the fixture
// and checks the resulting node and the captured log. The first table breaks the JSON beside a
// readable atlas; its helpers wrap a fragment in layers, so that a case spells out little beyond
// its fault: around supplies bones and slots, and meshWith and animationWith build on it. The
// second table keeps the JSON good and breaks the atlas. The last two tests mark the limits: an
// atlas that is absent does not empty the skeleton, and repeated loads of a failed file log
// nothing more.
struct BadFile {
    const char* label;
    std::string json;
    // Text that must be logged exactly once; where it names the bone, slot or key, it also checks
    // that the message points at the right place.
    const char* complaint;
};

// A minimal valid file around `part`: bones root and arm, slots s (on root)
// and t, the rest from `part`.
std::string around(const std::string& part) {
    // The text stops after the slots with the outer object still open, so a non-empty part has to
    // begin with a comma; the last brace is added here.
    return R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
      "slots": [ { "name": "s", "bone": "root" }, { "name": "t", "bone": "arm" } ])" +
           part + "}";
}

// Puts one mesh m on slot s of the default skin. The fields follow the comma after the type, so
// they must not begin with one, and the four braces close m, s, default and skins.
std::string meshWith(const std::string& fields) {
    return around(R"(, "skins": { "default": { "s": { "m": { "type": "mesh", )" + fields +
                  " } } } }");
}

// content is the complete animation object with its own braces. The name go is the one the test
// later tries to play.
std::string animationWith(const std::string& content) {
    return around(R"(, "animations": { "go": )" + content + " }");
}

// Gives count bones, b0 to b(count - 1), without parents. The first is written outside the loop,
// so a count of 0 still gives one.
std::string manyBones(size_t count) {
    std::string json = R"({ "bones": [ { "name": "b0" })";
    for (size_t i = 1; i < count; ++i)
        json += R"(, { "name": "b)" + std::to_string(i) + R"(" })";
    return json + "] }";
}

// Adds the parameter through WithParamInterface because SkeletonFilesTest is already a test
// fixture; TestWithParam would bring in a second ::testing::Test base.
class MalformedSkeletonTest : public SkeletonFilesTest,
                              public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedSkeletonTest, GivesAnEmptySkeletonAndOneLineWithTheReason) {
    files.write("bad.json", GetParam().json);
    // A readable atlas with one page and no regions, so that the complaint can come only from the
    // JSON.
    files.write("bad.atlas", "page.png\nsize: 4,4\n");
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("bad.json", "bad.atlas", 1));
    EXPECT_TRUE(node->getSkeletonData()->isEmpty());
    EXPECT_TRUE(node->getSkeletonData()->getAnimations().empty());
    EXPECT_EQ(log.count("bad.json: "), 1);
    // Falls back to fixed text when nothing was logged, since back() on an empty list is
    // undefined.
    EXPECT_EQ(log.count(GetParam().complaint), 1)
        << (log.lines().empty() ? std::string("(nothing logged)") : log.lines().back());
    // The node is still usable.
    EXPECT_FALSE(node->setAnimation(0, "go", true));
    // With no animation and no bones there is nothing to advance or clear; both calls must simply
    // return.
    node->update(0.1f);
    node->clearTracks();
}

// A vertices list longer than the uvs is read as weighted: a bone count, then bone, x, y and
// weight for each bone. So 1, 7, 0, 0, 1 asks for bone 7 of a skeleton with bones 0 and 1; 1, 0,
// 0, 0, 1, 2, 0 promises two bones for its second vertex and then stops; and a trailing 5, 5
// belongs to no vertex. In the draw order an offset moves a slot from its own index: s at 0 with
// offset 1 and t at 1 with offset 0 both claim place 1 and collide.
INSTANTIATE_TEST_SUITE_P(
    Json, MalformedSkeletonTest,
    ::testing::Values(
        BadFile{"empty", "", "not valid JSON"},
        BadFile{"truncated", R"({ "bones": [ { "name": "root" } )", "not valid JSON"},
        BadFile{"not_an_object", "[]", "the file is not an object"},
        BadFile{"no_bones", "{}", "no bones"},
        BadFile{"bones_not_a_list", R"({ "bones": { "name": "root" } })",
                "'bones' is not an array"},
        BadFile{"bone_without_name", R"({ "bones": [ { "x": 1 } ] })", "bone 0: no name"},
        BadFile{"bone_named_twice", R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })",
                "bone 1: 'a': named twice"},
        BadFile{"missing_parent", R"({ "bones": [ { "name": "a", "parent": "zz" } ] })",
                "parent 'zz' not found"},
        BadFile{"parent_after_child",
                R"({ "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })",
                "parent 'b' not found"},
        BadFile{"number_as_text", R"({ "bones": [ { "name": "a", "x": "1" } ] })",
                "'x' is not a number"},
        BadFile{"number_beyond_float", R"({ "bones": [ { "name": "a", "x": 1e39 } ] })",
                "'x' is out of range"},
        BadFile{"odd_inheritance", R"({ "bones": [ { "name": "a", "transform": "sideways" } ] })",
                "unknown inheritance 'sideways'"},
        BadFile{"absurd_bone_count", manyBones(100001), "100001 entries"},
        BadFile{
            "slot_on_missing_bone",
            R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "leg" } ] })",
            "slot 0: 's': bone 'leg' not found"},
        BadFile{
            "bad_colour",
            R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "ffzz00ff" } ] })",
            "not hexadecimal"},
        BadFile{
            "bad_blend",
            R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "blend": "glow" } ] })",
            "unknown blend 'glow'"},
        BadFile{"skin_for_missing_slot", around(R"(, "skins": { "default": { "zz": {} } })"),
                "skin 'default': slot 'zz' not found"},
        BadFile{"unknown_attachment_type",
                around(R"(, "skins": { "default": { "s": { "a": { "type": "sprite" } } } })"),
                "unknown type 'sprite'"},
        BadFile{"mesh_without_triangles", meshWith(R"("uvs": [ 0, 0 ], "vertices": [ 0, 0 ])"),
                "needs uvs, triangles and vertices"},
        BadFile{
            "mesh_index_beyond_vertices",
            meshWith(
                R"("uvs": [ 0, 0, 1, 0, 1, 1 ], "triangles": [ 0, 1, 3 ], "vertices": [ 0, 0, 1, 0, 1, 1 ])"),
            "triangle index 3.000000 is out of range"},
        BadFile{"mesh_odd_uvs",
                meshWith(R"("uvs": [ 0, 0, 1 ], "triangles": [], "vertices": [ 0, 0, 1 ])"),
                "odd number of uvs"},
        BadFile{
            "mesh_triangles_not_in_threes",
            meshWith(R"("uvs": [ 0, 0, 1, 0 ], "triangles": [ 0, 1 ], "vertices": [ 0, 0, 1, 0 ])"),
            "not in threes"},
        BadFile{"weighted_vertex_on_missing_bone",
                meshWith(R"("uvs": [ 0, 0 ], "triangles": [], "vertices": [ 1, 7, 0, 0, 1 ])"),
                "names a bone that does not exist"},
        BadFile{
            "weighted_vertices_cut_short",
            meshWith(
                R"("uvs": [ 0, 0, 1, 1 ], "triangles": [], "vertices": [ 1, 0, 0, 0, 1, 2, 0 ])"),
            "vertices end early"},
        BadFile{
            "weighted_vertices_left_over",
            meshWith(R"("uvs": [ 0, 0 ], "triangles": [], "vertices": [ 1, 0, 0, 0, 1, 5, 5 ])"),
            "vertices do not match the uvs"},
        BadFile{"absurd_mesh",
                meshWith(R"("uvs": [ )" +
                         [] {
                             // The lambda is called on the spot to build the list inside the
                             // table: one 0 and then 139999 more make the 140000 entries the
                             // complaint names.
                             std::string uvs = "0";
                             for (int i = 1; i < 140000; ++i)
                                 uvs += ",0";
                             return uvs;
                         }() +
                         R"( ], "triangles": [], "vertices": [] )"),
                "140000 entries"},
        BadFile{
            "linked_mesh_without_parent",
            around(
                R"(, "skins": { "default": { "s": { "l": { "type": "linkedmesh", "parent": "gone" } } } })"),
            "parent mesh 'gone' not found"},
        BadFile{"animation_of_missing_bone",
                animationWith(R"({ "bones": { "leg": { "rotate": [ { "time": 0 } ] } } })"),
                "animation 'go': bone 'leg' not found"},
        BadFile{"animation_of_missing_slot",
                animationWith(R"({ "slots": { "zz": { "color": [ { "time": 0 } ] } } })"),
                "slot 'zz' not found"},
        BadFile{"keys_out_of_order",
                animationWith(
                    R"({ "bones": { "arm": { "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } })"),
                "bone 'arm': rotate: key 1: keys out of time order"},
        BadFile{"negative_time",
                animationWith(R"({ "bones": { "arm": { "translate": [ { "time": -1 } ] } } })"),
                "negative time"},
        BadFile{
            "curve_of_the_wrong_length",
            "{ \"skeleton\": { \"spine\": \"4.1.20\" }, " +
                animationWith(
                    R"({ "bones": { "arm": { "translate": [ { "curve": [ 0, 0, 1, 1 ] }, { "time": 1 } ] } } })")
                    .substr(1),
            "needs 8 numbers, has 4"},
        BadFile{
            "unknown_curve",
            animationWith(
                R"({ "bones": { "arm": { "rotate": [ { "curve": "wobbly" }, { "time": 1 } ] } } })"),
            "unknown curve 'wobbly'"},
        BadFile{"draw_order_of_missing_slot",
                animationWith(
                    R"({ "drawOrder": [ { "offsets": [ { "slot": "zz", "offset": 1 } ] } ] })"),
                "draw order: slot 'zz' not found"},
        BadFile{"draw_order_beyond_the_slots",
                animationWith(
                    R"({ "drawOrder": [ { "offsets": [ { "slot": "t", "offset": 5 } ] } ] })"),
                "out of range"},
        BadFile{
            "draw_order_offsets_unsorted",
            animationWith(
                R"({ "drawOrder": [ { "offsets": [ { "slot": "t", "offset": -1 }, { "slot": "s", "offset": 1 } ] } ] })"),
            "not in slot order"},
        BadFile{
            "draw_order_collision",
            animationWith(
                R"({ "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 1 }, { "slot": "t", "offset": 0 } ] } ] })"),
            "out of range"}),
    testing::LabelName());

struct BadAtlas {
    const char* label;
    // Has no complaint beside it: the test asks only that the message name a line of the atlas.
    const char* atlas;
};

class MalformedAtlasFileTest : public SkeletonFilesTest,
                               public ::testing::WithParamInterface<BadAtlas> {};

TEST_P(MalformedAtlasFileTest, LeavesTheSkeletonEmptyAndNamesBothFiles) {
    // Good JSON, so what empties the skeleton is the atlas.
    files.write("bad.json", kTwoBoneJson);
    files.write("bad.atlas", GetParam().atlas);
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("bad.json", "bad.atlas", 1));
    EXPECT_TRUE(node->getSkeletonData()->isEmpty());
    // Two messages are expected, one about the atlas with the line and one about the skeleton that
    // wanted it.
    EXPECT_EQ(log.count("bad.atlas: line "), 1);
    EXPECT_EQ(log.count("bad.json: its atlas bad.atlas is malformed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Atlas, MalformedAtlasFileTest,
                         ::testing::Values(BadAtlas{"empty", ""},
                                           BadAtlas{"truncated",
                                                    "parts.png\nsize: 16,8\nred\n  xy: 0,"},
                                           BadAtlas{"garbage", "\x01\x02:\x03\n\xff"}),
                         testing::LabelName());

// Unlike a malformed atlas, an absent one costs only the pictures: the attachment is still there
// and its texture is null.
TEST_F(SkeletonFilesTest, AMissingAtlasStillGivesBonesAndAnimations) {
    files.write("lonely.json", kTwoBoneJson);
    RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("lonely.json", "lonely.atlas", 1));
    EXPECT_EQ(log.count("lonely.json: atlas lonely.atlas not found"), 1);
    EXPECT_EQ(node->getSkeletonData()->getAnimations().size(), 2u);
    EXPECT_FALSE(node->findSlot("body")->getAttachment()->getTexture());
}

TEST_F(SkeletonFilesTest, AFailedLoadIsReportedOncePerProcess) {
    files.write("bad.json", "{");
    RefPtr<SkeletonAnimation> first(
        SkeletonAnimation::createWithJsonFile("bad.json", "bad.atlas", 1));
    // The first load sets the number to compare with, and the check for at least one line keeps
    // the last comparison from passing as 0 against 0.
    const int reported = log.count("bad.json: ");
    EXPECT_GE(reported, 1);
    for (int i = 0; i < 3; ++i) {
        RefPtr<SkeletonAnimation> again(
            SkeletonAnimation::createWithJsonFile("bad.json", "bad.atlas", 1));
        EXPECT_TRUE(again->getSkeletonData()->isEmpty());
    }
    EXPECT_EQ(log.count("bad.json: "), reported);
}

}  // namespace
}  // namespace engine
