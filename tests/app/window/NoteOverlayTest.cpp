/*
 * Checks how long an on-screen note lasts, with times passed in as plain seconds, and what its
 * picture looks like, by sorting pixels by brightness and opacity.
 */
#include "engine/platform/sdl/NoteOverlay.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NoteOverlayTest, ANoteShowsForTwoSecondsAndANewerOneTakesItsPlace) {
    NoteOverlay notes;
    EXPECT_EQ(notes.current(0), "");
    notes.show("Photo saved to /a.png", 10.0);
    EXPECT_EQ(notes.current(10.0), "Photo saved to /a.png");
    EXPECT_EQ(notes.current(11.9), "Photo saved to /a.png");
    // The end is exclusive: at exactly two seconds the note is gone.
    EXPECT_EQ(notes.current(12.0), "");

    notes.show("Photo saved to /a.png", 20.0);
    notes.show("Photo saved to /b.png", 21.5);
    // The first note would have ended at 22.0; the newer one lasts until 23.5.
    EXPECT_EQ(notes.current(22.5), "Photo saved to /b.png") << "the newer note starts its own time";
    EXPECT_EQ(notes.current(23.6), "");
}

TEST(NoteOverlayTest, TheNoteIsWhiteTextOnADarkBandNarrowerThanTheFrame) {
    const RgbaImage image = NoteOverlay::draw(
        "Photo saved to /home/someone/Pictures/Tendwell/Tendwell-20260101-120000.png", 768, 1024);
    ASSERT_GT(image.width, 0);
    EXPECT_LE(image.width, 768);
    EXPECT_LT(image.height, 1024 / 3);
    int white = 0;
    int band = 0;
    // Four bytes make a pixel, with red first and alpha last. Pixels in between, such as soft
    // letter edges, count as neither white nor band.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        if (image.pixels[i + 3] == 255 && image.pixels[i] > 240) {
            ++white;
        } else if (image.pixels[i + 3] > 150 && image.pixels[i] < 60) {
            ++band;
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(band, white) << "the band is behind the text";
    // The band's corners are round: the very corner pixel is clear.
    EXPECT_EQ(image.pixels[3], 0);
    EXPECT_EQ(NoteOverlay::draw("", 768, 1024).width, 0);
}

}  // namespace
}  // namespace engine
