/*
 * Replays recorded input against the colouring scene and checks that the registry can build that
 * scene by name. A script is read from disk and parsed into commands, and a runner feeds them
 * through an adapter into the headless harness one frame at a time. The level and patient are
 * globals the scene reads while it is built, so each test sets them before calling the factory.
 */
#include <string>

#include "app/ReplayScript.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "clinics/Color_View.h"
#include "core/GameApp.h"
#include "core/SceneRegistry.h"
#include "game/core/GameFixture.h"

using tendwell::testing::GameTest;
using tendwell::testing::Harness;

namespace {

/// Script input into the test's headless engine.
class HarnessTarget : public tendwell::app::ScriptTarget {
public:
    // Keeps a reference only, so the harness must outlive the target.
    explicit HarnessTarget(Harness& harness) : _harness(harness) {}

    void touchDown(engine::Vec2 point) override { _harness.touchDown(point); }
    void touchMove(engine::Vec2 point) override { _harness.touchMove(point); }
    void touchUp(engine::Vec2 point) override { _harness.touchUp(point); }
    void backKey() override { _harness.keyBack(); }
    // Background and foreground steps have no effect here, so a script cannot test pausing through
    // this target.
    void enterBackground() override {}
    void enterForeground() override {}
    bool advanceFrame() override {
        _harness.step();
        return true;
    }

private:
    Harness& _harness;
};

using ColorViewReplay = GameTest;

TEST_F(ColorViewReplay, TheRegistryBuildsTheSceneForTheLevelItIsGiven) {
    const SceneRegistry::Entry* entry = SceneRegistry::find("Color_View");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->variants.level, nullptr);
    *entry->variants.level = 3;
    harness.runScene(entry->factory());
    EXPECT_EQ(sceneName(), "Color_View");
    ASSERT_NE(harness.layer<Color_View>(), nullptr);
    EXPECT_EQ(harness.layer<Color_View>()->getVariant(), Color_View::Variant::Ear);
    // A near miss in spelling yields null rather than the closest scene.
    EXPECT_EQ(SceneRegistry::find("Colour_View"), nullptr);
}

// The script the program replays with `--scene Color_View --level 2
// --patient 1` still fits the scene's layout.
TEST_F(ColorViewReplay, TheHandScriptRunsToTheEnd) {
    std::string text;
    ASSERT_TRUE(engine::FileUtils::readTextFile(
        std::string(TENDWELL_SOURCE_DIR) + "/tests/replays/color_view_hand.replay", text));
    tendwell::app::ReplayScript script;
    std::string error;
    // A failed parse ends the test here with the parser's message, before a scene is built.
    ASSERT_TRUE(script.parse(text, error)) << error;

    GameApp app;
    const SceneRegistry::Entry* entry = SceneRegistry::find("Color_View");
    ASSERT_NE(entry, nullptr);
    *entry->variants.level = 2;
    Selected_Charater = 1;
    harness.runScene(entry->factory());

    HarnessTarget target(harness);
    tendwell::app::ScriptRunner runner(target, scratch.path());
    const tendwell::app::ScriptOutcome outcome = runner.run(script.getCommands());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;

    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 1u);
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 1);
    // The scene logs the side it is leaving, so finding both lines shows that the script flipped
    // there and back.
    EXPECT_TRUE(harness.logged("mode no 1"));
    EXPECT_TRUE(harness.logged("mode no 2"));
    EXPECT_TRUE(harness.unknownAssets().empty());
}

}  // namespace
