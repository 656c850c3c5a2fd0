// The way on to the germ hunt once it is there. A program of its own: it
// puts a stand-in under the germ hunt's name into the scene registry, which
// the other teeth tests must not see.

#include <gtest/gtest.h>

#include <string>

#include "core/SceneRegistry.h"
#include "dental/PlayArea.h"
#include "dental/Screen4.h"
#include "dental/Screen_2.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/dental/DentalFixture.h"

using tendwell::testing::DentalTest;
using tendwell::testing::kLastToolOnMouth;
using tendwell::testing::kNextSpot;

namespace {

engine::Scene* germHuntStandIn() {
    engine::Scene* scene = engine::Scene::create();
    scene->setSceneName("Germs_View");
    return scene;
}

struct ExitCase {
    const char* screen;
    float fade;
};

class GermsExit : public DentalTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    void SetUp() override {
        // The real germ hunt, once built, stays; so does an earlier stand-in.
        SceneRegistry::add("Germs_View", &germHuntStandIn, SceneVariants::none());
    }

    void startScreen(const std::string& name) {
        if (name == "PlayArea")
            start<PlayArea>();
        else if (name == "Screen_2")
            start<Screen_2>();
        else
            start<Screen4>();
    }
};

TEST_P(GermsExit, TheLastToolOnTheMouthFadesToTheGermHuntOnce) {
    startScreen(GetParam().screen);
    cleanCounted();
    harness.tap(kNextSpot);
    harness.runFor(0.5f);
    harness.touchDown(scene->getLastTool()->getPosition() + engine::Vec2(-10, -40));
    harness.step();
    harness.touchMove(kLastToolOnMouth);
    EXPECT_EQ(scene->getSelectedTool(), 0);
    // Further moves of the same touch ask for nothing more.
    harness.touchMove(kLastToolOnMouth + engine::Vec2(1, 0));
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), GetParam().fade);
    EXPECT_EQ(fade->getInScene()->getSceneName(), "Germs_View");
    harness.runFor(GetParam().fade + 0.1f);
    EXPECT_EQ(sceneName(), "Germs_View");
    EXPECT_FALSE(harness.logged("scene Germs_View is not built yet"));
}

INSTANTIATE_TEST_SUITE_P(Dental, GermsExit,
                         ::testing::Values(ExitCase{"PlayArea", 0.1f}, ExitCase{"Screen_2", 0.5f},
                                           ExitCase{"Screen4", 0.5f}),
                         [](const auto& param) { return std::string(param.param.screen); });

}  // namespace
