/*
 * Checks how the choices made while decorating move a DecorDrawing between painting, stamping,
 * erasing and idle. The table test applies a list of choices in order to a fresh drawing and then
 * compares three mode flags and three chosen numbers. A separate test follows the brush colour.
 */
#include "clinics/DecorDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Choice = std::function<void(DecorDrawing&)>;

// Captures the entry by value, since the choice is stored in the table and runs long after this
// call has returned.
Choice colour(int entry) {
    return [entry](DecorDrawing& d) { d.chooseColour(entry); };
}
Choice sticker(int entry) {
    return [entry](DecorDrawing& d) { d.chooseSticker(entry); };
}
Choice eraser() {
    return [](DecorDrawing& d) { d.chooseEraser(); };
}
Choice accessory(int entry) {
    return [entry](DecorDrawing& d) { d.chooseAccessory(entry); };
}
Choice freshSide() {
    return [](DecorDrawing& d) { d.resetColour(); };
}

// One row: the choices to apply and the state expected after the last. Erasing counts as painting,
// so an eraser row expects both paints and erasing to be true.
struct ModeCase {
    const char* label;
    std::vector<Choice> choices;
    bool paints;
    bool stamps;
    bool erasing;
    int colour;
    int sticker;
    int item;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.label;
}

class DecorDrawingModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DecorDrawingModes, EachChoiceSwitchesTheMode) {
    const ModeCase& c = GetParam();
    DecorDrawing drawing;
    // Order decides the outcome: sticker 2 then colour 6 ends painting with sticker 0, while
    // colour 4 then sticker 2 ends stamping and keeps colour 4.
    for (const Choice& choice : c.choices)
        choice(drawing);
    EXPECT_EQ(drawing.paints(), c.paints);
    EXPECT_EQ(drawing.stamps(), c.stamps);
    EXPECT_EQ(drawing.isEraserOn(), c.erasing);
    EXPECT_EQ(drawing.getColorNo(), c.colour);
    EXPECT_EQ(drawing.getStickerNo(), c.sticker);
    EXPECT_EQ(drawing.getItemNo(), c.item);
}

// The labels become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, DecorDrawingModes,
    ::testing::Values(
        ModeCase{"idle_at_start", {}, false, false, false, 1, 0, 0},
        ModeCase{"a_colour_paints", {colour(4)}, true, false, false, 4, 0, 0},
        ModeCase{"a_sticker_stamps_instead", {colour(4), sticker(2)}, false, true, false, 4, 2, 0},
        ModeCase{"a_colour_ends_stamping", {sticker(2), colour(6)}, true, false, false, 6, 0, 0},
        ModeCase{"the_eraser_ends_stamping", {sticker(2), eraser()}, true, false, true, 1, 0, 0},
        ModeCase{"a_colour_ends_erasing", {eraser(), colour(3)}, true, false, false, 3, 0, 0},
        ModeCase{"a_sticker_ends_erasing", {eraser(), sticker(9)}, false, true, false, 1, 9, 0},
        ModeCase{
            "an_accessory_ends_painting", {colour(2), accessory(7)}, false, false, false, 2, 0, 7},
        ModeCase{
            "an_accessory_ends_erasing", {eraser(), accessory(1)}, false, false, false, 1, 0, 1},
        ModeCase{"an_accessory_ends_stamping_but_keeps_the_sticker",
                 {sticker(5), accessory(3)},
                 false,
                 false,
                 false,
                 1,
                 5,
                 3},
        ModeCase{
            "a_fresh_side_keeps_the_mode", {colour(8), freshSide()}, true, false, false, 1, 0, 0}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(DecorDrawingTest, TheBrushTakesTheChosenColour) {
    DecorDrawing drawing;
    // Nothing is chosen yet, so this is the brush of colour 1, the starting number.
    EXPECT_EQ(drawing.brushColour(), (engine::Color3B{253, 0, 32}));
    drawing.chooseColour(9);
    EXPECT_EQ(drawing.brushColour(), (engine::Color3B{185, 185, 185}));
    drawing.chooseColour(4);
    EXPECT_EQ(drawing.brushColour(), (engine::Color3B{0, 43, 218}));
}

}  // namespace
