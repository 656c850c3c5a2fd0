/*
 * Checks the pieces a soak run is built from: the seeded generator of input events, the text
 * record those events are read back from, and the plan of scenes to run. Events come from one
 * generator through stream(), so a test can compare whole streams or scan thousands of lines. Two
 * of the tests put the lines through ReplayScript and judge the parsed commands, not the text. The
 * seeds are fixed, so the counts in the statistical test repeat from run to run.
 */
#include "app/SoakInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "app/ReplayScript.h"
#include "app/SoakCaseRun.h"
#include "app/SoakPlan.h"
#include "core/SceneRegistry.h"

namespace tendwell::app {
namespace {

using engine::Vec2;

const engine::Size kArea{768, 1024};

// Every call starts a fresh generator, so two calls with one seed begin in the same state and can
// be compared event by event.
std::vector<SoakEvent> stream(uint64_t seed, int count, const std::vector<Vec2>& targets) {
    SoakInput input(seed, kArea);
    std::vector<SoakEvent> events;
    for (int i = 0; i < count; ++i) {
        events.push_back(input.next(targets));
    }
    return events;
}

TEST(SoakInputTest, TheSameSeedGivesTheSameStreamAndAnotherSeedAnother) {
    const std::vector<Vec2> targets = {Vec2(100, 100), Vec2(600, 900)};
    EXPECT_EQ(stream(5, 300, targets), stream(5, 300, targets));
    EXPECT_NE(stream(5, 300, targets), stream(6, 300, targets));
}

TEST(SoakInputTest, EveryLineIsAReplayLineInsideTheDesignAreaAndEveryKindComes) {
    std::set<ScriptCommand::Kind> kinds;
    // The targets are two opposite corners of kArea, so an offset added around either of them
    // would leave the area unless it is held inside.
    for (const SoakEvent& event : stream(1, 2000, {Vec2(0, 0), Vec2(768, 1024)})) {
        ASSERT_FALSE(event.empty());
        for (const std::string& line : event) {
            ReplayScript script;
            std::string error;
            ASSERT_TRUE(script.parse(line, error)) << line << ": " << error;
            ASSERT_EQ(script.getCommands().size(), 1u) << line;
            const ScriptCommand& command = script.getCommands().front();
            kinds.insert(command.kind);
            // Both points are checked for every kind, so a command that needs no point must still
            // leave them inside the area, as zeros do.
            for (const Vec2 p : {command.point, command.to}) {
                EXPECT_TRUE(p.x >= 0 && p.x <= kArea.width && p.y >= 0 && p.y <= kArea.height)
                    << line;
            }
        }
    }
    using Kind = ScriptCommand::Kind;
    EXPECT_EQ(kinds, (std::set<Kind>{Kind::Wait, Kind::Tap, Kind::Down, Kind::Up, Kind::Drag,
                                     Kind::BackKey, Kind::Background, Kind::Foreground}));
}

TEST(SoakInputTest, MostTouchesGoWhereSomethingIs) {
    const Vec2 target(300, 400);
    int taps = 0;
    int near = 0;
    for (const SoakEvent& event : stream(3, 2000, {target})) {
        for (const std::string& line : event) {
            ReplayScript script;
            std::string error;
            ASSERT_TRUE(script.parse(line, error));
            const ScriptCommand& command = script.getCommands().front();
            if (command.kind != ScriptCommand::Kind::Tap) {
                continue;
            }
            ++taps;
            // The condition adds 0 or 1. For the target (300, 400) a tap counts as near from 279
            // to 321 across and 379 to 421 up.
            near += std::abs(command.point.x - target.x) <= 21 &&
                    std::abs(command.point.y - target.y) <= 21;
        }
    }
    ASSERT_GT(taps, 500);
    // With 1000 taps, between 701 and 899 of them must be near.
    EXPECT_GT(near, taps * 7 / 10);
    EXPECT_LT(near, taps * 9 / 10) << "some go anywhere";
}

TEST(SoakInputTest, ARecordReadsBackAsItsEvents) {
    // The second event has three lines, so the test also shows that lines stay together until the
    // next "# event" mark.
    const std::vector<SoakEvent> events = {{"tap 1 2"}, {"background", "wait 0.5", "foreground"}};
    std::ostringstream record;
    record << "# soak: a comment first\n";
    for (const SoakEvent& event : events) {
        record << "# event\n";
        for (const std::string& line : event) {
            record << line << "\n";
        }
    }
    EXPECT_EQ(SoakCaseRun::readRecord(record.str()), events);
}

TEST(SoakPlanTest, EveryStartableSceneComesWithEachPatientAndTheDecorationInEachVariant) {
    const std::vector<SoakCase> cases = SoakPlan::cases();
    std::set<std::string> scenes;
    for (const SoakCase& soakCase : cases) {
        scenes.insert(soakCase.scene);
        EXPECT_GE(soakCase.patient, 1);
        EXPECT_LE(soakCase.patient, SoakPlan::kPatients);
    }
    const std::vector<std::string> names = SceneRegistry::names();
    // Comparing sets catches both a registered scene the plan leaves out and a planned scene
    // nobody registered.
    EXPECT_EQ(scenes, std::set<std::string>(names.begin(), names.end()));

    const std::vector<SoakCase> decoration = SoakPlan::cases("Color_View");
    std::set<int> levels;
    for (const SoakCase& soakCase : decoration) {
        levels.insert(soakCase.level);
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 5}));
    // Sixteen cases are four levels times four patients.
    EXPECT_EQ(decoration.size(), 16u);
    // A menu shows no patient: one case; a clinic one for each patient.
    EXPECT_EQ(SoakPlan::cases("Main_Screen").size(), 1u);
    EXPECT_EQ(SoakPlan::cases("Hand_Viwe").size(), 4u);
    EXPECT_TRUE(SoakPlan::cases("No_Such_View").empty());
}

}  // namespace
}  // namespace tendwell::app
