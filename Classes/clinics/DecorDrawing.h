#pragma once

#include <array>

#include "engine/base/Types.h"

/// The drawing mode of a decoration scene: idle at first; then colouring,
/// stamping or erasing, which the choosers and the eraser button switch
/// between; choosing an accessory ends all three.
class DecorDrawing {
public:
    /// Entries in each chooser: nine colours, stickers and accessories.
    static constexpr int kEntries = 9;
    /// The painting colours, `Color_No` 1 to 9.
    static constexpr std::array<engine::Color3B, kEntries> kBrushColors{{
        {253, 0, 32},
        {254, 0, 176},
        {181, 43, 245},
        {0, 43, 218},
        {8, 224, 16},
        {0, 205, 221},
        {205, 181, 2},
        {36, 36, 36},
        {185, 185, 185},
    }};

    void chooseColour(int entry);
    void chooseSticker(int entry);
    void chooseEraser();
    void chooseAccessory(int entry);
    /// Back to colour 1 (a fresh side of the picture); the mode stays.
    void resetColour() { Color_No = 1; }

    /// A move paints (or erases).
    bool paints() const { return Paint_On && Sticker_No == 0; }
    /// A touch stamps the chosen sticker where it begins.
    bool stamps() const { return Paint_On && Sticker_No >= 1; }
    const engine::Color3B& brushColour() const;

    int getColorNo() const { return Color_No; }
    int getStickerNo() const { return Sticker_No; }
    int getItemNo() const { return Item_No; }
    bool isPaintOn() const { return Paint_On; }
    bool isEraserOn() const { return Eraser_On; }

private:
    int Color_No = 1;
    int Sticker_No = 0;
    int Item_No = 0;
    bool Paint_On = false;
    bool Eraser_On = false;
};
