/*
 * Checks the palette that joins the canvas, three buttons, two choosers and the drawing mode.
 * Pressing a button opens a chooser or turns on the eraser, choosing an entry sets the mode and
 * closes the chooser, and strokes and stamps then mark the canvas only if the mode allows it. A
 * chooser must stand open before an entry can be chosen, so the tests wait after pressing.
 */
#include "clinics/DecorPalette.h"

#include <gtest/gtest.h>

#include <string>

#include "clinics/PopupLayer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

// The button centres, 195 apart, at the same height of 170 that the fixture passes to
// buildButtons.
const Vec2 kColourButton(100, 170);
const Vec2 kStickerButton(295, 170);
const Vec2 kEraserButton(490, 170);

/// The palette as a decoration scene builds it: the canvas, a panel with the
/// buttons, and the two choosers over the cover.
class DecorPaletteTest : public CoverSceneTest {
protected:
    // The default argument lets the test macros construct the fixture without arguments, while a
    // derived fixture can still pass another shift.
    explicit DecorPaletteTest(Vec2 stickerFrameShift = Vec2(2, 0)) {
        palette.buildCanvas(scene, 0);
        panel = engine::Layer::create();
        scene->addChild(panel, 0);
        palette.buildButtons(panel, 170);
        palette.buildColours(scene, 5, cover);
        palette.buildStickers(scene, 5, cover, stickerFrameShift);
    }

    /// Presses a button and waits until its chooser stands open.
    int pressAndWait(Vec2 button) {
        // The result is kept first, because the chooser is still closed when press returns and
        // needs the following 0.4 s to open.
        const int pressed = palette.press(button);
        harness.runFor(0.4f);
        return pressed;
    }
    Vec2 entryOf(const DecorChooser& chooser, int entry) const {
        // Entries count from 1 but the touch areas from 0, so entry 3 reads index 2.
        return chooser.getParts().Touch_Areas[static_cast<size_t>(entry - 1)]->getPosition();
    }
    bool paintedAt(int x, int y) const {
        // Any alpha other than 0 counts as painted, whatever the colour, so erasing shows as alpha
        // going back to 0.
        return palette.getCanvas().getTarget()->getTexture()->pixelAt(x, y).a != 0;
    }

    DecorPalette palette;
    engine::Layer* panel = nullptr;
};

// The value is what press returns, with 0 for a touch that meets no button. The three flags
// describe the palette once the wait is over.
struct PressCase {
    const char* label;
    Vec2 where;
    int value;
    bool coloursOpen;
    bool stickersOpen;
    bool erasing;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.label;
}

class DecorPaletteButtons : public DecorPaletteTest,
                            public ::testing::WithParamInterface<PressCase> {};

TEST_P(DecorPaletteButtons, EachButtonTapsPressesAndDoesItsJob) {
    const PressCase& c = GetParam();
    EXPECT_EQ(pressAndWait(c.where), c.value);
    // A touch that meets no button must stay silent.
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), c.value != 0 ? 1u : 0u);
    EXPECT_EQ(palette.getColours().getLayer()->getScale(), c.coloursOpen ? 1 : 0);
    EXPECT_EQ(palette.getStickers().getLayer()->getScale(), c.stickersOpen ? 1 : 0);
    EXPECT_EQ(palette.getDrawing().isEraserOn(), c.erasing);
    // Compared with the erasing flag on purpose: on a fresh palette only the eraser starts
    // painting, and merely opening a chooser leaves the drawing idle.
    EXPECT_EQ(palette.getDrawing().paints(), c.erasing);
}

// The last case touches x 197, about halfway between the buttons at 100 and 295.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DecorPaletteButtons,
    ::testing::Values(
        PressCase{"colours", kColourButton, DecorPalette::kColorPopup, true, false, false},
        PressCase{"stickers", kStickerButton, DecorPalette::kStickerPopup, false, true, false},
        PressCase{"eraser", kEraserButton, DecorPalette::kEraser, false, false, true},
        PressCase{"between_the_buttons", Vec2(197, 170), 0, false, false, false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(DecorPaletteTest, AColourIsChosenOnlyFromTheChooserThatIsOpen) {
    pressAndWait(kColourButton);
    const Vec2 third = entryOf(palette.getColours(), 3);
    // The sticker chooser is closed: nothing of it can be chosen.
    EXPECT_FALSE(palette.chooseAt(DecorPalette::kStickerPopup, third));
    // The right chooser is open here, but the point lies on none of its entries.
    EXPECT_FALSE(palette.chooseAt(DecorPalette::kColorPopup, Vec2(10, 10)));
    ASSERT_TRUE(palette.chooseAt(DecorPalette::kColorPopup, third));

    EXPECT_EQ(palette.getDrawing().getColorNo(), 3);
    EXPECT_TRUE(palette.getDrawing().paints());
    EXPECT_EQ(palette.getColours().getParts().Selection_Frame->getPosition(), third);
    // Choosing also closes the chooser, and this wait lets both the pop-up and its cover finish.
    harness.runFor(0.8f);
    EXPECT_EQ(palette.getColours().getLayer()->getScale(), 0);
    EXPECT_TRUE(palette.getColours().getLayer()->isCoverClear());
}

TEST_F(DecorPaletteTest, AStickerHidesTheColourFrameAndStandsBesideItsOwn) {
    pressAndWait(kStickerButton);
    ASSERT_TRUE(palette.chooseAt(DecorPalette::kStickerPopup, entryOf(palette.getStickers(), 4)));
    EXPECT_TRUE(palette.getDrawing().stamps());
    EXPECT_EQ(palette.getDrawing().getStickerNo(), 4);
    // Only the chooser used last shows its frame, so choosing a sticker hides the one around the
    // colour.
    EXPECT_FALSE(palette.getColours().getParts().Selection_Frame->isVisible());
    EXPECT_EQ(palette.getStickers().getParts().Selection_Frame->getPosition(),
              entryOf(palette.getStickers(), 4) + Vec2(2, 0));
}

// Builds the same palette with a sticker frame shift of zero, so the frame and the sticker share
// one position.
class DecorPaletteUnshiftedStickers : public DecorPaletteTest {
protected:
    DecorPaletteUnshiftedStickers() : DecorPaletteTest(Vec2()) {}
};

TEST_F(DecorPaletteUnshiftedStickers, TheStickerFrameSitsExactlyOnTheSticker) {
    const Sprite* frame = palette.getStickers().getParts().Selection_Frame;
    // Before any choice the frame already stands on sticker 1.
    EXPECT_EQ(frame->getPosition(), entryOf(palette.getStickers(), 1));
    pressAndWait(kStickerButton);
    ASSERT_TRUE(palette.chooseAt(DecorPalette::kStickerPopup, entryOf(palette.getStickers(), 8)));
    EXPECT_EQ(frame->getPosition(), entryOf(palette.getStickers(), 8));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(DecorPaletteTest, CloseButtonsAreTriedStickersFirst) {
    pressAndWait(kColourButton);
    const Sprite* stickersClose = palette.getStickers().getParts().Close_Button;
    const Sprite* coloursClose = palette.getColours().getParts().Close_Button;
    // The check of closeAt below rests on this: with both buttons at one place, only the open
    // state can tell the choosers apart.
    ASSERT_EQ(stickersClose->getPosition(), coloursClose->getPosition());
    EXPECT_FALSE(palette.closeAt(Vec2(10, 10)));
    // Only the open chooser's button answers, though both stand there.
    EXPECT_TRUE(palette.closeAt(coloursClose->getPosition()));
    harness.runFor(0.4f);
    EXPECT_EQ(palette.getColours().getLayer()->getScale(), 0);
    EXPECT_EQ(palette.getStickers().getLayer()->getScale(), 0);
}

TEST_F(DecorPaletteTest, StrokesAndStampsFollowTheMode) {
    // Nothing is chosen yet, so neither call may leave a mark. The stroke runs from x 100 to 200
    // and is probed at its middle, 150.
    palette.strokeTo(Vec2(200, 300), Vec2(100, 300));
    palette.stampAt(Vec2(500, 500));
    EXPECT_FALSE(paintedAt(150, 300));
    EXPECT_FALSE(paintedAt(500, 500));

    pressAndWait(kStickerButton);
    palette.chooseAt(DecorPalette::kStickerPopup, entryOf(palette.getStickers(), 1));
    // While stamping, the same stroke is ignored and only the stamp lands.
    palette.strokeTo(Vec2(200, 300), Vec2(100, 300));
    palette.stampAt(Vec2(500, 500));
    EXPECT_FALSE(paintedAt(150, 300));
    EXPECT_TRUE(paintedAt(500, 500));

    // A plain press is enough, since the eraser takes effect at once and has no chooser to wait
    // for.
    palette.press(kEraserButton);
    // The stroke spans x 480 to 520 and so passes over the stamp at 500, which must vanish.
    palette.strokeTo(Vec2(520, 500), Vec2(480, 500));
    palette.stampAt(Vec2(300, 600));
    EXPECT_FALSE(paintedAt(500, 500));
    EXPECT_FALSE(paintedAt(300, 600));
}

TEST_F(DecorPaletteTest, RestartingClearsTheCanvasAndGoesBackToColourOne) {
    pressAndWait(kColourButton);
    palette.chooseAt(DecorPalette::kColorPopup, entryOf(palette.getColours(), 5));
    palette.strokeTo(Vec2(200, 300), Vec2(100, 300));
    ASSERT_TRUE(paintedAt(150, 300));
    // Restarting changes the colour number and the canvas but not the mode, so the drawing still
    // paints. The selection frame is left alone too: the number is 1 while the frame stands on
    // entry 5.
    palette.restart();
    EXPECT_FALSE(paintedAt(150, 300));
    EXPECT_EQ(palette.getDrawing().getColorNo(), 1);
    EXPECT_TRUE(palette.getDrawing().paints());
    // The frame stays on the colour chosen last.
    EXPECT_EQ(palette.getColours().getParts().Selection_Frame->getPosition(),
              entryOf(palette.getColours(), 5));
}

}  // namespace
