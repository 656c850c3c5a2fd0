/*
 * Tests the table that maps scene names to factories, and the starts derived from it. Preparing a
 * start checks the name and the patient first and only then writes the game globals that the scene
 * reads, so a refused start leaves them as they were. The list of all starts is checked for
 * coverage and duplicates, and then serves as the parameter list of a test that builds and runs
 * each one. The expected values lean on the fixture's initial globals.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/SceneRegistry.h"
#include "engine/scene/Scene.h"
#include "game/core/GameFixture.h"

using tendwell::testing::GameTest;
using ::testing::HasSubstr;

namespace {

using SceneRegistryTest = GameTest;

// A usable, non-null factory, so that the add below can be refused only because the name is taken.
engine::Scene* noScene() {
    return nullptr;
}

TEST_F(SceneRegistryTest, TheBuiltScenesAreRegisteredUnderTheirClassNames) {
    for (const char* name :
         {"Main_Screen", "ChareterSelection", "LevelScreen",    "Hand_Viwe",
          "Color_View",  "PlayArea",          "Screen_2",       "Screen4",
          "Eye_View",    "Germs_View",        "Ear_Germs_View", "Dentist_Color_View",
          "Foot_View",   "Ear_View",          "Screen_3",       "Screen5",
          "Screen6",     "Screen7",           "Screen8",        "Nose_View"}) {
        const SceneRegistry::Entry* entry = SceneRegistry::find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->name, name);
        EXPECT_NE(entry->factory, nullptr) << name;
    }
    EXPECT_EQ(SceneRegistry::find("No_Such_View"), nullptr);
    // Names must match exactly: the registered spelling is "Color_View", and a near miss finds
    // nothing.
    EXPECT_EQ(SceneRegistry::factoryOf("Colour_View"), nullptr);
}

TEST_F(SceneRegistryTest, ANameIsTakenOnceAndAFactoryIsRequired) {
    // Remembered so that the refused second registration can be shown to leave the original
    // factory in place.
    const SceneFactory first = SceneRegistry::factoryOf("Main_Screen");
    EXPECT_FALSE(SceneRegistry::add("Main_Screen", &noScene, SceneVariants::none()));
    EXPECT_EQ(SceneRegistry::factoryOf("Main_Screen"), first);
    EXPECT_TRUE(harness.logged("scene Main_Screen registered twice; the first one stays"));

    // The name is free this time, so the refusal comes from the null factory, and it must not
    // leave a half-filled entry behind.
    EXPECT_FALSE(SceneRegistry::add("Half_Built_View", nullptr, SceneVariants::none()));
    EXPECT_EQ(SceneRegistry::find("Half_Built_View"), nullptr);
}

TEST_F(SceneRegistryTest, NamesComeInOrder) {
    const std::vector<std::string> names = SceneRegistry::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Equal sizes make the indexing below valid, and the loop then shows that entries() has the
    // same order as names().
    ASSERT_EQ(names.size(), SceneRegistry::entries().size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(SceneRegistry::entries()[i]->name, names[i]);
}

struct PrepareCase {
    const char* label;
    SceneRegistry::Start start;
    // What the globals hold afterwards (the fixture starts them at 1, 1, 2).
    int levelNo;
    int currentLavel;
    int selected;
};

class SceneRegistryPrepare : public GameTest, public ::testing::WithParamInterface<PrepareCase> {};

// The scene decides which global takes the level: Current_Lavel for "Color_View", LevelNo for
// "LevelScreen", neither for "Main_Screen". The patient goes to Selected_Charater whichever scene
// is named.
TEST_P(SceneRegistryPrepare, WritesTheLevelIntoTheScenesGlobalAndThePatient) {
    const PrepareCase& c = GetParam();
    std::string error;
    const SceneFactory factory = SceneRegistry::prepare(c.start, error);
    EXPECT_EQ(factory, SceneRegistry::factoryOf(c.start.name));
    EXPECT_EQ(error, "");
    EXPECT_EQ(LevelNo, c.levelNo);
    EXPECT_EQ(Current_Lavel, c.currentLavel);
    EXPECT_EQ(Selected_Charater, c.selected);
}

// For {"Color_View", 3, 4} the level 3 lands in Current_Lavel, LevelNo keeps its 1 and the patient
// becomes 4. Fields left out, or a patient of -1, keep what the global holds: {"Color_View"} ends
// at 1, 2, 1 and {"LevelScreen", 5, -1} at 5, 2, 1. "Main_Screen" drops its level 4 but still
// takes patient 3.
INSTANTIATE_TEST_SUITE_P(
    Starts, SceneRegistryPrepare,
    ::testing::Values(PrepareCase{"decorationLevel", {"Color_View", 3, 4}, 1, 3, 4},
                      PrepareCase{"decorationKeeps", {"Color_View"}, 1, 2, 1},
                      PrepareCase{"clinicSelection", {"LevelScreen", 5, -1}, 5, 2, 1},
                      PrepareCase{"clinic", {"Hand_Viwe", 1, 2}, 1, 2, 2},
                      PrepareCase{"menuIgnoresLevel", {"Main_Screen", 4, 3}, 1, 2, 3}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SceneRegistryTest, AnUnknownSceneOrPatientIsRefusedAndWritesNothing) {
    std::string error;
    EXPECT_EQ(SceneRegistry::prepare({"Colour_View", 3, 2}, error), nullptr);
    EXPECT_THAT(error, HasSubstr("no scene \"Colour_View\"; known scenes:"));
    EXPECT_THAT(error, HasSubstr(" Color_View"));
    EXPECT_THAT(error, HasSubstr(" Main_Screen"));

    // The values just outside the accepted range of 1 to 4. The scene is a known one, so only the
    // patient can cause the refusal.
    for (int patient : {0, 5}) {
        error.clear();
        EXPECT_EQ(SceneRegistry::prepare({"Color_View", 3, patient}, error), nullptr);
        EXPECT_EQ(error, "--patient takes 1 to 4");
    }
    // The refused starts asked for level 3 and other patients, so the fixture's 2 and 1 show that
    // nothing was written before the checks failed.
    EXPECT_EQ(Current_Lavel, 2);
    EXPECT_EQ(Selected_Charater, 1);

    // Has no error string to fill, so the reason goes to the log instead.
    EXPECT_EQ(SceneRegistry::create("No_Such_View"), nullptr);
    EXPECT_THAT(harness.logLines(),
                ::testing::Contains(HasSubstr("cannot start a scene: no scene \"No_Such_View\"")));
}

TEST_F(SceneRegistryTest, EveryStartCoversEachLevelAndEachPatientOfAScene) {
    const std::vector<SceneRegistry::Start> starts = SceneRegistry::everyStart();
    // Counts exact matches of all three fields, so a result of 1 means the start is listed and not
    // repeated.
    auto count = [&starts](const std::string& name, int level, int patient) {
        return std::count_if(starts.begin(), starts.end(), [&](const SceneRegistry::Start& s) {
            return s.name == name && s.level == level && s.patient == patient;
        });
    };
    for (int patient = 1; patient <= 4; ++patient) {
        for (int level : {1, 2, 3, 5})
            EXPECT_EQ(count("Color_View", level, patient), 1) << level << " " << patient;
        // "Color_View" skips level 4: its levels are 1, 2, 3 and 5, each combined with all four
        // patients.
        EXPECT_EQ(count("Color_View", 4, patient), 0);
        EXPECT_EQ(count("Hand_Viwe", 1, patient), 1) << patient;
        EXPECT_EQ(count("Eye_View", 3, patient), 1) << patient;
        EXPECT_EQ(count("Dentist_Color_View", 6, patient), 1) << patient;
        EXPECT_EQ(count("Foot_View", 2, patient), 1) << patient;
        EXPECT_EQ(count("Ear_View", 4, patient), 1) << patient;
        EXPECT_EQ(count("Nose_View", 5, patient), 1) << patient;
    }
    // Scenes that depend on neither a level nor a patient are listed once, with kKeep in both
    // fields.
    EXPECT_EQ(count("Germs_View", SceneRegistry::kKeep, SceneRegistry::kKeep), 1);
    EXPECT_EQ(count("Ear_Germs_View", SceneRegistry::kKeep, SceneRegistry::kKeep), 1);
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(count("LevelScreen", level, SceneRegistry::kKeep), 1) << level;
    EXPECT_EQ(count("Main_Screen", SceneRegistry::kKeep, SceneRegistry::kKeep), 1);
    EXPECT_EQ(count("ChareterSelection", SceneRegistry::kKeep, SceneRegistry::kKeep), 1);
    // No start is listed twice.
    std::set<std::tuple<std::string, int, int>> distinct;
    for (const SceneRegistry::Start& s : starts)
        distinct.emplace(s.name, s.level, s.patient);
    // A set drops repeats, so equal sizes mean that no name, level and patient combination occurs
    // twice.
    EXPECT_EQ(distinct.size(), starts.size());
}

// Every way a soak can start a scene builds it and runs it for a while,
// asking for no asset the catalog lacks.
class EveryRegisteredStart : public GameTest,
                             public ::testing::WithParamInterface<SceneRegistry::Start> {};

TEST_P(EveryRegisteredStart, BuildsAndRuns) {
    const SceneRegistry::Start& start = GetParam();
    engine::Scene* scene = SceneRegistry::create(start);
    ASSERT_NE(scene, nullptr);
    harness.runScene(scene);
    harness.runFor(1.0f);
    // With no input for a second, the scene must still be the running one and not have moved on by
    // itself.
    EXPECT_EQ(sceneName(), start.name);
    EXPECT_EQ(harness.unknownAssets(), std::vector<std::string>{});
}

// Leaves out kept fields, so level 3 with patient 4 reads "Color_View_level3_patient4" while a
// start that keeps both is just "Main_Screen". As gtest needs unique names, this relies on the
// list having no duplicates.
std::string startLabel(const ::testing::TestParamInfo<SceneRegistry::Start>& info) {
    std::string label = info.param.name;
    if (info.param.level != SceneRegistry::kKeep)
        label += "_level" + std::to_string(info.param.level);
    if (info.param.patient != SceneRegistry::kKeep)
        label += "_patient" + std::to_string(info.param.patient);
    return label;
}

// gtest evaluates the list in InitGoogleTest, after static initialisation, so scenes registered
// during that phase get their tests without being named here.
INSTANTIATE_TEST_SUITE_P(Registry, EveryRegisteredStart,
                         ::testing::ValuesIn(SceneRegistry::everyStart()), startLabel);

}  // namespace
