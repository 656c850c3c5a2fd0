/*
 * Checks the arithmetic that fits a 768 x 1024 frame into a window of another shape, centres it,
 * and maps points between the two. The last test covers the related sum that shrinks a window to
 * fit the screen.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/Letterbox.h"

namespace engine {
namespace {

TEST(LetterboxTest, ThePortraitFrameFillsOneSideOfAnyWindowAndIsCentredOnTheOther) {
    struct Case {
        Size window;
        Rect viewport;
    };
    // For 1000 x 500 the scale is 500 / 1024, so the frame is 375 wide; half of the 625 left over
    // is 312.5, cut to 312.
    const Case cases[] = {
        {Size(768, 1024), Rect(0, 0, 768, 1024)},
        {Size(1000, 500), Rect(312, 0, 375, 500)},   // wide: bars left and right
        {Size(600, 1600), Rect(0, 400, 600, 800)},   // tall: bars above and below
        {Size(1536, 2048), Rect(0, 0, 1536, 2048)},  // a dense screen: twice the frame
    };
    for (const Case& c : cases) {
        const Letterbox box(Size(768, 1024), c.window);
        EXPECT_EQ(box.getViewport(), c.viewport) << c.window.width << "x" << c.window.height;
    }
}

TEST(LetterboxTest, WindowCornersMapToTheFrameCornersOrBeyondThemOnTheBars) {
    struct Case {
        Size window;
        Vec2 topLeft;
        Vec2 bottomRight;
    };
    // The left bar of 312 pixels is 312 / (500 / 1024) = 638.98 frame units wide, so the window's
    // left edge lies at -638.98.
    const Case cases[] = {
        {Size(384, 512), Vec2(0, 0), Vec2(768, 1024)},
        {Size(1000, 500), Vec2(-638.98f, 0), Vec2(1409.02f, 1024)},
        {Size(600, 1600), Vec2(0, -512), Vec2(768, 1024 + 512)},
    };
    for (const Case& c : cases) {
        const Letterbox box(Size(768, 1024), c.window);
        const Vec2 topLeft = box.windowToFrame(Vec2(0, 0));
        const Vec2 bottomRight = box.windowToFrame(Vec2(c.window.width, c.window.height));
        EXPECT_NEAR(topLeft.x, c.topLeft.x, 0.01f) << c.window.width;
        EXPECT_NEAR(topLeft.y, c.topLeft.y, 0.01f) << c.window.width;
        EXPECT_NEAR(bottomRight.x, c.bottomRight.x, 0.01f) << c.window.width;
        EXPECT_NEAR(bottomRight.y, c.bottomRight.y, 0.01f) << c.window.width;
        // And back: the script injector relies on the round trip.
        const Vec2 back = box.frameToWindow(box.windowToFrame(Vec2(123, 77)));
        EXPECT_NEAR(back.x, 123, 0.01f);
        EXPECT_NEAR(back.y, 77, 0.01f);
    }
}

TEST(LetterboxTest, AWindowTooLargeForTheScreenShrinksKeepingItsShape) {
    EXPECT_EQ(Letterbox::shrinkToFit(Size(768, 1024), Size(1920, 1040)), Size(768, 1024));
    // The height decides: 728 / 1024 of 768 is 546. In the next line the width decides and halves
    // both sides.
    EXPECT_EQ(Letterbox::shrinkToFit(Size(768, 1024), Size(1366, 728)), Size(546, 728));
    EXPECT_EQ(Letterbox::shrinkToFit(Size(2000, 500), Size(1000, 1000)), Size(1000, 250));
}

}  // namespace
}  // namespace engine
