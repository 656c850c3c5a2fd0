#pragma once

#include <array>

#include "clinics/DecorCanvas.h"
#include "clinics/DecorChooser.h"
#include "clinics/DecorDrawing.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The drawing tools every decoration scene offers: the canvas, the colour
/// and sticker choosers, and the three drawing buttons (colour, sticker,
/// eraser) with the drawing mode they switch. The scene builds each part
/// where its layout puts it and asks whether its cover lets a touch draw.
class DecorPalette {
public:
    /// What was opened or chosen last (a scene's `Open_Popup`): the value of
    /// the colour chooser, and one more for each button to its right (the
    /// sticker chooser, then the eraser).
    static constexpr int kColorPopup = 3;
    static constexpr int kStickerPopup = 4;
    static constexpr int kEraser = 5;

    void buildCanvas(engine::Node* parent, int z);
    void buildColours(engine::Node* parent, int z, engine::Node* cover);
    /// The sticker chooser's frame stands `frameShift` off the chosen sticker
    /// (sticker 1 at start).
    void buildStickers(engine::Node* parent, int z, engine::Node* cover,
                       const engine::Vec2& frameShift = engine::Vec2(2, 0));
    /// The three buttons, side by side in `panel` at height `y`.
    void buildButtons(engine::Node* panel, float y);

    /// A tap at `panelPoint` (in the buttons' space): every button under it
    /// plays the tap and presses; the colour and sticker buttons open their
    /// choosers, the eraser starts erasing. The value of the last one hit,
    /// or 0.
    int press(const engine::Vec2& panelPoint);
    /// A tap on the close button of the sticker or the colour chooser (tested
    /// in that order) closes it; false when neither holds `worldPoint`.
    bool closeAt(const engine::Vec2& worldPoint);
    /// The touch ending at `worldPoint` over an entry of the chooser named by
    /// `openPopup` chooses it: the tap, the chooser's frame moves onto it and
    /// the chooser closes after the choice. False when it chose nothing.
    bool chooseAt(int openPopup, const engine::Vec2& worldPoint);
    /// The accessory chosen ends painting and stamping.
    void chooseAccessory(int entry) { Drawing.chooseAccessory(entry); }

    /// A move from `previous` to `current` paints or erases, as the mode says.
    void strokeTo(const engine::Vec2& current, const engine::Vec2& previous);
    /// A touch beginning at `point` stamps the chosen sticker, when stamping.
    void stampAt(const engine::Vec2& point);
    /// A fresh picture: the canvas cleared and colour 1 again (the colour
    /// chooser's frame stays where it was).
    void restart();

    const DecorDrawing& getDrawing() const { return Drawing; }
    const DecorCanvas& getCanvas() const { return Canvas; }
    const DecorChooser& getColours() const { return Colours; }
    const DecorChooser& getStickers() const { return Stickers; }
    engine::Sprite* getButton(int index) const { return Buttons[static_cast<size_t>(index)]; }
    const std::array<engine::Sprite*, 3>& getButtons() const { return Buttons; }

private:
    void chooseColour(int entry);
    void chooseSticker(int entry);

    DecorCanvas Canvas;
    DecorDrawing Drawing;
    DecorChooser Colours;
    DecorChooser Stickers;
    std::array<engine::Sprite*, 3> Buttons{};
    engine::Vec2 Sticker_Frame_Shift;
};
