/*
 * Checks three of the teeth screens in two ways. One suite scripts the random draw so that the
 * teeth card must open a chosen screen; the other opens the same screens directly for patients 1
 * to 4 and asserts that no unknown asset was requested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "dental/Screen5.h"
#include "dental/Screen7.h"
#include "dental/Screen_3.h"
#include "game/dental/DentalFixture.h"
#include "menus/LevelScreen.h"

using tendwell::testing::DentalTest;
using tendwell::testing::ScriptedRandom;

namespace {

struct ToolScreenCase {
    uint32_t number;
    const char* scene;
};

class ToolScreenDraw : public DentalTest, public ::testing::WithParamInterface<ToolScreenCase> {};

TEST_P(ToolScreenDraw, TheTeethCardStartsTheScreen) {
    LevelNo = 6;
    harness.runScene(LevelScreen::createScene());
    // The one scripted value must be in place before GotoPlay, whose draw picks the screen; a 4,
    // for example, has to end in Screen5.
    engine::setRandomSource(
        std::make_unique<ScriptedRandom>(std::vector<uint32_t>{GetParam().number}));
    harness.layer<LevelScreen>()->GotoPlay();
    harness.runFor(0.3f);
    EXPECT_EQ(sceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Dental, ToolScreenDraw,
                         ::testing::Values(ToolScreenCase{2, "Screen_3"},
                                           ToolScreenCase{4, "Screen5"},
                                           ToolScreenCase{6, "Screen7"}));

class ToolScreenPatients : public DentalTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolScreenPatients, EveryPictureAndSoundIsCatalogued) {
    const int patient = GetParam();
    start<Screen_3>(true, patient);
    // The pull brings the patient's own voice.
    pick(Screen_3::Pliers);
    tipTo(Screen_3::Pliers, spotPlace(Screen_3::kLooseTooth));
    release();
    harness.tap(spotPlace(Screen_3::kLooseTooth));
    harness.runFor(0.1f);
    start<Screen5>(true, patient);
    harness.runFor(0.1f);
    start<Screen7>(true, patient);
    harness.runFor(0.1f);
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // names that were not found.
    EXPECT_EQ(harness.unknownAssets(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Dental, ToolScreenPatients, ::testing::Values(1, 2, 3, 4));

}  // namespace
