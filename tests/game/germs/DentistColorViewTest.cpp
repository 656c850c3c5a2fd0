#include <gtest/gtest.h>

#include "core/GameApp.h"
#include "dental/Dentist_Color_View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {
namespace {

using engine::Vec2;

constexpr Vec2 kNextSpot{725, 978};
/// On the camera once it has grown, clear of Next.
constexpr Vec2 kCameraSpot{665, 925};
constexpr Vec2 kPaintToolSpot{257, 100};
constexpr Vec2 kStickerToolSpot{503, 100};
constexpr Vec2 kTeethColorButton{85, 170};
constexpr Vec2 kTeethStickerButton{670, 170};
/// The tips of the two teeth tools, from the finger.
constexpr Vec2 kPaintTip{50, 215};
constexpr Vec2 kStickerTip{-50, 215};

class DentistColorViewTest : public GameTest {
protected:
    void SetUp() override {
        harness.runScene(Dentist_Color_View::createScene());
        view = harness.layer<Dentist_Color_View>();
        ASSERT_NE(view, nullptr);
    }

    Vec2 worldOf(const engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    /// One drag of a teeth tool: picked at `from`, one move putting its tip
    /// on each of `tips`, then let go and flown home.
    void dragTool(Vec2 from, Vec2 tipOffset, std::initializer_list<Vec2> tips) {
        harness.touchDown(from);
        harness.step();
        for (const Vec2& tip : tips) {
            harness.touchMove(tip - tipOffset);
            harness.step();
        }
        harness.touchUp(Vec2(384, 300));
        harness.runFor(1.5f);
    }

    /// Opens a chooser with its button and chooses entry `entry`.
    void choose(Vec2 button, const DecorChooser& chooser, int entry) {
        harness.tap(button);
        harness.runFor(0.6f);
        harness.tap(worldOf(chooser.picture(entry)));
        harness.runFor(1.0f);
    }

    GameApp app;  // the host requests go through it
    Dentist_Color_View* view = nullptr;
};

TEST_F(DentistColorViewTest, TheCameraIsInertBeforeNextAndNextWorksOnce) {
    EXPECT_TRUE(harness.unknownAssets().empty());
    // The camera's very centre lies on Next: the tap is Next's alone.
    harness.tap(view->getCameraButton()->getPosition());
    harness.runFor(0.6f);
    EXPECT_TRUE(effectsPlayed("Camera Flashing.mp3").empty());
    EXPECT_FALSE(view->getPhotoLayer()->isShown());
    EXPECT_TRUE(view->isDecorationStage());
    EXPECT_FLOAT_EQ(view->getNextButton()->getScale(), 0);
    // The teeth tools and their buttons are gone; the decoration's came in.
    EXPECT_FLOAT_EQ(view->getColorTool()->getPositionX(), -300);
    EXPECT_FLOAT_EQ(view->getStickerTool()->getPositionX(), 900);
    EXPECT_EQ(view->getItemButton()->getPosition(), Vec2(670, 170));
    EXPECT_FLOAT_EQ(view->getDrawingButton(0)->getPositionY(), 170);

    // Shrunk away, Next is not hit even at its very centre: no second fade
    // and no second press. The camera, grown over that place, takes the tap.
    const size_t children = view->getChildrenCount();
    harness.tap(view->getNextButton()->getPosition());
    harness.runFor(0.6f);
    EXPECT_EQ(view->getChildrenCount(), children);
    EXPECT_EQ(view->getNextButton()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 1u);
    EXPECT_TRUE(view->getPhotoLayer()->isOpen());
}

TEST_F(DentistColorViewTest, ThePaintToolTintsEachToothOncePerChosenColour) {
    const Vec2 upper = view->targetUp(1)->getPosition();
    dragTool(kPaintToolSpot, kPaintTip, {upper});
    EXPECT_EQ(view->toothUp(1)->getTag(), Dentist_Color_View::kTintedTag);
    EXPECT_EQ(view->toothUp(1)->getColor(), Dentist_Color_View::kTeethColors[0]);
    EXPECT_TRUE(view->colorUp(1)->isVisible());
    EXPECT_FALSE(view->colorUp(2)->isVisible());

    // The near-white colour hides the overlay of a tooth tinted before.
    choose(kTeethColorButton, view->getTeethColors(), Dentist_Color_View::kPlainColor);
    EXPECT_EQ(view->getTeethColorNo(), Dentist_Color_View::kPlainColor);
    EXPECT_EQ(view->toothUp(1)->getTag(), 0);
    dragTool(kPaintToolSpot, kPaintTip, {upper});
    EXPECT_EQ(view->toothUp(1)->getColor(), Dentist_Color_View::kTeethColors[7]);
    EXPECT_FALSE(view->colorUp(1)->isVisible());
}

TEST_F(DentistColorViewTest, AToolNearTheTopMovesOnlySideways) {
    harness.touchDown(kPaintToolSpot);
    harness.step();
    harness.touchMove(Vec2(300, 800));
    harness.touchMove(Vec2(360, 950));
    EXPECT_EQ(view->dragTool(1)->getPosition(), Vec2(360, 800));
    EXPECT_EQ(view->getBrushTip()->getPosition(), Vec2(410, 1015));
    harness.touchUp(Vec2(360, 950));
}

TEST_F(DentistColorViewTest, TheStickerToolPutsOneStickerPerToothAndChoice) {
    const Vec2 lower = view->targetDown(3)->getPosition();
    dragTool(kStickerToolSpot, kStickerTip, {lower});
    EXPECT_TRUE(view->stickerDown(3)->isVisible());
    EXPECT_EQ(view->toothDown(3)->getOpacity(), Dentist_Color_View::kStickeredOpacity);
    EXPECT_EQ(view->stickerDown(3)->getTextureName(), "Char_Stiker_Use_1.png");

    // A new choice, even the same sticker, lets every tooth take one again.
    choose(kTeethStickerButton, view->getTeethStickers(), 4);
    EXPECT_EQ(view->toothDown(3)->getOpacity(), 255);
    dragTool(kStickerToolSpot, kStickerTip, {lower});
    EXPECT_EQ(view->stickerDown(3)->getTextureName(), "Char_Stiker_Use_4.png");
}

TEST_F(DentistColorViewTest, FaceAndHeadOrnamentsAreWornTogether) {
    harness.tap(kNextSpot);
    harness.runFor(0.6f);
    const Vec2 itemButton(670, 170);
    choose(itemButton, view->getItems(), 2);
    EXPECT_TRUE(view->getFaceItem()->isVisible());
    EXPECT_EQ(view->getFaceItem()->getPosition(), Vec2(386.5f, 671.5f));
    EXPECT_EQ(view->getFaceItem()->getTextureName(), "Teeth_clipart_2.png");
    EXPECT_FALSE(view->getItemSprite()->isVisible());

    choose(itemButton, view->getItems(), 5);
    EXPECT_EQ(view->getItemSprite()->getPosition(), Vec2(390.5f, 928.5f));
    EXPECT_EQ(view->getItemSprite()->getTextureName(), "Teeth_clipart_5.png");
    EXPECT_TRUE(view->getItemSprite()->isVisible());
    EXPECT_TRUE(view->getFaceItem()->isVisible());

    choose(itemButton, view->getItems(), 8);
    EXPECT_EQ(view->getItemSprite()->getPosition(), Vec2(363.5f, 918.5f));
    EXPECT_EQ(view->getFaceItem()->getTextureName(), "Teeth_clipart_2.png");

    // The head ornament can be dragged about.
    harness.touchDown(view->getItemSprite()->getPosition());
    harness.touchMove(Vec2(300, 850));
    EXPECT_EQ(view->getItemSprite()->getPosition(), Vec2(300, 850));
    harness.touchUp(Vec2(300, 850));
    EXPECT_EQ(view->getSelectedTool(), 0);
}

TEST_F(DentistColorViewTest, ThePhotoIsSavedAndThenGoesToTheGallery) {
    harness.tap(kNextSpot);
    harness.runFor(0.6f);
    harness.tap(kCameraSpot);
    harness.runFor(0.6f);
    ASSERT_TRUE(view->getPhotoLayer()->isOpen());
    harness.tap(worldOf(view->getSaveButton()));
    harness.runFor(0.5f);
    EXPECT_TRUE(std::filesystem::exists(scratch.path() + "Image_Save.png"));
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 1);
}

}  // namespace
}  // namespace tendwell::testing
