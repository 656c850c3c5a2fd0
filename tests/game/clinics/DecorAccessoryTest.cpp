/*
 * Runs an accessory's button and nine-entry chooser as a player would: press the button, let the
 * opening motion run, choose an entry, let the chooser close. The fixture's constructor builds
 * both parts on the base's scene and cover, which exist by then because base constructors run
 * first. Each test gets a fresh fixture, so tap counts start from nothing.
 */
#include "clinics/DecorAccessory.h"

#include <gtest/gtest.h>

#include "clinics/PopupLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

const Vec2 kButton(670, 170);

class DecorAccessoryTest : public CoverSceneTest {
protected:
    DecorAccessoryTest() {
        panel = engine::Layer::create();
        scene->addChild(panel, 0);
        accessory.buildButton(panel, "tattoo.png", kButton);
        accessory.buildChooser(scene, 5, cover, "tattoothumb%d.png");
    }

    // Entries count from 1 but the array from 0, so entry 4 reads Touch_Areas[3]. Passing 0 would
    // wrap to a huge index.
    Vec2 entryPlace(int entry) const {
        return accessory.getChooser()
            .getParts()
            .Touch_Areas[static_cast<size_t>(entry - 1)]
            ->getPosition();
    }

    engine::Layer* panel = nullptr;
    DecorAccessory accessory;
};

TEST_F(DecorAccessoryTest, TheButtonOpensTheChooserWithItsFrameHidden) {
    EXPECT_FALSE(accessory.pressAt(kButton + Vec2(0, 100)));
    EXPECT_TRUE(effectsPlayed("tap.mp3").empty());
    ASSERT_TRUE(accessory.pressAt(kButton));
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    harness.runFor(0.4f);
    EXPECT_TRUE(accessory.getChooser().getLayer()->isOpen());
    EXPECT_FALSE(accessory.getChooser().getParts().Selection_Frame->isVisible());
}

TEST_F(DecorAccessoryTest, AChoiceShowsTheFrameOnItAndClosesTheChooser) {
    // The chooser is still closed here, so the very point that gives 4 below gives 0 now.
    EXPECT_EQ(accessory.chooseAt(entryPlace(4)), 0);
    accessory.pressAt(kButton);
    harness.runFor(0.4f);
    EXPECT_EQ(accessory.chooseAt(Vec2(10, 10)), 0);
    EXPECT_EQ(accessory.chooseAt(entryPlace(4)), 4);
    // One tap comes from the button and one from the choice; the two calls that returned 0 added
    // none.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 2u);
    const engine::Sprite* frame = accessory.getChooser().getParts().Selection_Frame;
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->getPosition(), entryPlace(4));
    harness.runFor(0.8f);
    EXPECT_EQ(accessory.getChooser().getLayer()->getScale(), 0);
    EXPECT_TRUE(accessory.getChooser().getLayer()->isCoverClear());
}

TEST_F(DecorAccessoryTest, ItsChooserCanShowItsFrameOnEntryOneFromTheStart) {
    DecorAccessory shown;
    // The last argument asks for the frame to be visible from the start, unlike the fixture's own
    // chooser.
    shown.buildChooser(scene, 5, cover, "tattoothumb%d.png", true);
    const DecorChooser::Parts& parts = shown.getChooser().getParts();
    EXPECT_TRUE(parts.Selection_Frame->isVisible());
    EXPECT_EQ(parts.Selection_Frame->getPosition(), parts.Pictures[0]->getPosition());
}

}  // namespace
