/*
 * Turns touches on the drawing tools into mode changes and canvas strokes. `press` opens a chooser
 * or starts erasing, `chooseAt` hands the picked entry to `Drawing`, and later touches go through
 * `strokeTo` and `stampAt`, which ask `Drawing` whether they apply. The canvas, both choosers and
 * the buttons must be built before touches are passed on.
 */
#include "clinics/DecorPalette.h"

#include "clinics/DecorPopup.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/SceneBase.h"
#include "core/mHelper.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

/// The drawing buttons, left to right, and their x in the panel.
constexpr std::array<const char*, 3> kButtons{
    "Drawing_Pencilcolorbutton.png", "Drawing_Stickers button.png", "Drawing_Earaser button.png"};
constexpr std::array<float, 3> kButtonXs{100, 295, 490};

constexpr const char* kSticker = "Drawing_stickers_Use_%d.png";

}  // namespace

void DecorPalette::buildCanvas(Node* parent, int z) {
    Canvas.build(parent, z);
}

void DecorPalette::buildColours(Node* parent, int z, Node* cover) {
    DecorChooser::Layout colours;
    colours.touchArea = "Draw_Pencle%d.png";
    colours.picture = "Draw_Pencle%d.png";
    Colours.build(parent, z, cover, colours);
}

void DecorPalette::buildStickers(Node* parent, int z, Node* cover, const Vec2& frameShift) {
    // Kept because `chooseSticker` has to offset the frame by the same amount at each later
    // choice.
    Sticker_Frame_Shift = frameShift;
    DecorChooser::Layout stickers;
    stickers.touchArea = "Bandag_Selecte.png";
    stickers.picture = "Drawing_stickers_Thumb%d.png";
    stickers.rowStep = 174;
    stickers.frameShift = frameShift;
    Stickers.build(parent, z, cover, stickers);
}

void DecorPalette::buildButtons(Node* panel, float y) {
    for (size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i] = mHelper::addSprite(panel, kButtons[i], Vec2(kButtonXs[i], y));
}

int DecorPalette::press(const Vec2& panelPoint) {
    int pressed = 0;
    // No early exit: overlapping buttons both respond, and the rightmost one hit gives the
    // returned value.
    for (size_t i = 0; i < Buttons.size(); ++i) {
        if (!ToolContact::contains(Buttons[i], panelPoint))
            continue;
        GameSound::playTap();
        SceneBase::runPressPulse(Buttons[i], 0.8f);
        // Index 0, 1, 2 becomes 3, 4, 5, so the button order must match the order of the popup
        // constants.
        pressed = kColorPopup + static_cast<int>(i);
        switch (pressed) {
            case kColorPopup:
                DecorPopup::open(Colours.getLayer());
                break;
            case kStickerPopup:
                DecorPopup::open(Stickers.getLayer());
                break;
            default:
                Drawing.chooseEraser();
                break;
        }
    }
    return pressed;
}

bool DecorPalette::closeAt(const Vec2& worldPoint) {
    // The short circuit lets one tap close one chooser at most.
    return Stickers.closeAt(worldPoint) || Colours.closeAt(worldPoint);
}

bool DecorPalette::chooseAt(int openPopup, const Vec2& worldPoint) {
    if (openPopup == kColorPopup) {
        // Entry 0 means that nothing was hit, so the touch falls through to false.
        if (const int entry = Colours.entryAt(worldPoint)) {
            chooseColour(entry);
            return true;
        }
    } else if (openPopup == kStickerPopup) {
        if (const int entry = Stickers.entryAt(worldPoint)) {
            chooseSticker(entry);
            return true;
        }
    }
    return false;
}

void DecorPalette::chooseColour(int entry) {
    Drawing.chooseColour(entry);
    GameSound::playTap();
    Colours.moveFrameTo(entry);
    // The colours press their choice for half the usual time.
    DecorPopup::closeAfterChoice(Colours.getLayer(), Colours.picture(entry), 0.1f);
}

void DecorPalette::chooseSticker(int entry) {
    Drawing.chooseSticker(entry);
    // A stamp does not use the brush colour, so no colour stays framed; `Color_No` itself is kept.
    Colours.showFrame(false);
    Stickers.moveFrameTo(entry, Sticker_Frame_Shift);
    Stickers.showFrame(true);
    GameSound::playTap();
    DecorPopup::closeAfterChoice(Stickers.getLayer(), Stickers.picture(entry), 0.2f);
}

void DecorPalette::strokeTo(const Vec2& current, const Vec2& previous) {
    // False while a sticker is chosen or an accessory has ended painting, so moves then leave the
    // canvas alone.
    if (!Drawing.paints())
        return;
    if (Drawing.isEraserOn())
        Canvas.erase(current, previous);
    else
        Canvas.paint(current, previous, Drawing.brushColour());
}

void DecorPalette::stampAt(const Vec2& point) {
    if (Drawing.stamps())
        Canvas.stamp(mHelper::numbered(kSticker, Drawing.getStickerNo()), point);
}

void DecorPalette::restart() {
    Canvas.clear();
    // Eraser and sticker modes survive a restart; only the colour number goes back.
    Drawing.resetColour();
}
