#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/GameState.h"
#include "engine/base/Random.h"
#include "game/dental/DentalFixture.h"
#include "menus/LevelScreen.h"

namespace {

using namespace tendwell::testing;

// The teeth card over many seeds: every draw starts its screen, and each of
// the eight comes up.
TEST_F(DentalTest, EveryDrawOfTheTeethCardStartsATeethScreen) {
    std::set<std::string> teeth;
    for (int draw = 0; draw < LevelScreen::kTeethScenes; ++draw)
        teeth.insert(LevelScreen::teethSceneName(draw));
    std::set<std::string> started;
    for (uint64_t seed = 1; seed <= 48; ++seed) {
        LevelNo = 6;
        harness.runScene(LevelScreen::createScene());
        engine::setRandomSource(std::make_unique<engine::SeededRandom>(seed));
        harness.layer<LevelScreen>()->GotoPlay();
        harness.runFor(0.3f);
        const std::string name = sceneName();
        EXPECT_EQ(teeth.count(name), 1u) << "seed " << seed << ": " << name;
        started.insert(name);
    }
    EXPECT_EQ(started, teeth);
    for (const std::string& line : harness.logLines())
        EXPECT_EQ(line.find("not built yet"), std::string::npos) << line;
    // Each screen asks only for names the catalog knows.
    EXPECT_TRUE(harness.unknownAssets().empty());
}

}  // namespace
