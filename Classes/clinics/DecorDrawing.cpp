/*
 * Sets brush, eraser and sticker state together, because `paints` and `stamps` tell colouring from
 * stamping by `Sticker_No` alone while painting is on.
 */
#include "clinics/DecorDrawing.h"

#include <algorithm>

void DecorDrawing::chooseColour(int entry) {
    Sticker_No = 0;
    Paint_On = true;
    Eraser_On = false;
    Color_No = entry;
}

void DecorDrawing::chooseSticker(int entry) {
    Paint_On = true;
    Eraser_On = false;
    Sticker_No = entry;
}

void DecorDrawing::chooseEraser() {
    Sticker_No = 0;
    Paint_On = true;
    Eraser_On = true;
}

void DecorDrawing::chooseAccessory(int entry) {
    Paint_On = false;
    Eraser_On = false;
    Item_No = entry;
}

const engine::Color3B& DecorDrawing::brushColour() const {
    // Clamped before indexing: 0 gives index 0 and 12 gives index 8.
    return kBrushColors[static_cast<size_t>(std::clamp(Color_No, 1, kEntries) - 1)];
}
