/*
 * Checks where a chooser puts its nine entries, close button and selection frame, and how it
 * answers touches. The parameterised suite builds one chooser per layout case and compares it with
 * places written out by hand. The other suite keeps one fixed layout with a hidden frame and
 * follows the chooser from closed to open and back, since a point finds an entry only while the
 * layer is open.
 */
#include "clinics/DecorChooser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clinics/PopupLayer.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

// Pairs a layout to build with the places expected from it. The expected numbers are spelled out
// rather than computed from the layout, so a wrong default or formula in the chooser shows up as a
// difference.
struct LayoutCase {
    const char* label;
    DecorChooser::Layout layout;
    /// Entry 1, the step to the right, the two row steps down and the close
    /// button, as laid out.
    Vec2 first;
    float column;
    // Both row distances are measured from the first row, not from the row above, because the
    // third row is raised a little and the steps are uneven.
    float secondRowDown;
    float thirdRowDown;
    Vec2 closeButton;
    Vec2 frameAtStart;
};

// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.label;
}

// Fields not set here keep their defaults, so each case below changes only what it is about. The
// patterns are kept as pointers, which is fine for string literals as they live as long as the
// program.
DecorChooser::Layout layout(const char* area, const char* picture) {
    DecorChooser::Layout l;
    l.touchArea = area;
    l.picture = picture;
    return l;
}

/// The board is 640 x 700, the close button 80 x 80, the frame 140 wide.
LayoutCase usual() {
    // The third row lies 350 - 4.3 = 345.7 below the first, which puts entry 9 at x = 200 + 2 *
    // 185 = 570 and y = 665 - 345.7 = 319.3.
    return {"usual",    layout("Draw_Pencle%d.png", "Draw_Pencle%d.png"),
            {200, 665}, 185,
            175,        350 - 4.3f,
            {690, 780}, {200, 665}};
}

LayoutCase fixedColumnAndWiderInset() {
    LayoutCase c{"fixed_column",
                 layout("Bandag_Selecte.png", "tattoothumb%d.png"),
                 {200, 665},
                 180,
                 175,
                 350 - 4.3f,
                 {685, 780},
                 {200, 665}};
    c.layout.column = 180;
    // The wider inset moves the close button left, to x = 685 from the usual 690.
    c.layout.closeInset = 35;
    return c;
}

LayoutCase ownFirstEntryAndRows() {
    LayoutCase c{"own_rows",    layout("Bandag_Selecte.png", "tattoothumb%d.png"),
                 {200, 664.3f}, 185,
                 174,           348 - 4,
                 {690, 780},    {202, 664.3f}};
    c.layout.firstEntry = {200, 664.3f};
    // Two steps of 174 make 348, less the raise of 4, so the third row is 344 down. The frame
    // shift moves only the frame, to x = 202, and leaves the entries at 200.
    c.layout.rowStep = 174;
    c.layout.thirdRowRaise = 4;
    c.layout.frameShift = {2, 0};
    return c;
}

class DecorChooserLayout : public CoverSceneTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DecorChooserLayout, PlacesNineEntriesTheCloseButtonAndTheFrame) {
    const LayoutCase& c = GetParam();
    DecorChooser chooser;
    chooser.build(scene, 5, cover, c.layout);
    const DecorChooser::Parts& parts = chooser.getParts();

    EXPECT_EQ(chooser.getLayer()->getLocalZOrder(), 5);
    EXPECT_EQ(chooser.getLayer()->getScale(), 0);
    EXPECT_EQ(chooser.getLayer()->getPosition(), Vec2(0, 1024));
    EXPECT_EQ(parts.Close_Button->getPosition(), c.closeButton);
    EXPECT_EQ(parts.Selection_Frame->getPosition(), c.frameAtStart);
    EXPECT_TRUE(parts.Selection_Frame->isVisible());

    const float downs[] = {0, c.secondRowDown, c.thirdRowDown};
    for (int i = 0; i < DecorChooser::kEntries; ++i) {
        // Entries run left to right, then down: i % 3 is the column and i / 3 the row. For i = 5,
        // entry 6, the usual case gives x = 200 + 2 * 185 = 570 and y = 665 - 175 = 490.
        const Vec2 place(c.first.x + c.column * static_cast<float>(i % 3),
                         c.first.y - downs[i / 3]);
        char area[64];
        char picture[64];
        // File numbers start at 1. A pattern without %d ignores the extra argument, so all nine
        // touch areas then share one picture.
        std::snprintf(area, sizeof area, c.layout.touchArea, i + 1);
        std::snprintf(picture, sizeof picture, c.layout.picture, i + 1);
        EXPECT_EQ(parts.Touch_Areas[i]->getTextureName(), area) << i;
        EXPECT_EQ(parts.Touch_Areas[i]->getOpacity(), 0) << i;
        // Compared with a tolerance because row distances such as 350 - 4.3f are not exact in
        // floating point.
        EXPECT_NEAR(parts.Touch_Areas[i]->getPositionX(), place.x, 1e-3f) << i;
        EXPECT_NEAR(parts.Touch_Areas[i]->getPositionY(), place.y, 1e-3f) << i;
        EXPECT_EQ(parts.Pictures[i]->getTextureName(), picture) << i;
        EXPECT_EQ(parts.Pictures[i]->getPosition(), parts.Touch_Areas[i]->getPosition()) << i;
        EXPECT_EQ(chooser.picture(i + 1), parts.Pictures[i]) << i;
    }
    EXPECT_TRUE(harness.unknownAssets().empty());
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, DecorChooserLayout,
                         ::testing::Values(usual(), fixedColumnAndWiderInset(),
                                           ownFirstEntryAndRows()),
                         [](const auto& p) { return std::string(p.param.label); });

class DecorChooserTest : public CoverSceneTest {
protected:
    DecorChooserTest() {
        DecorChooser::Layout l = layout("Draw_Pencle%d.png", "tattoothumb%d.png");
        l.frameShown = false;
        chooser.build(scene, 5, cover, l);
    }

    // Touches count only once the layer is open, so the motion gets 0.3 s to run before a test
    // goes on.
    void openAndWait() {
        PopupLayer::Motion motion;
        chooser.getLayer()->open(motion);
        harness.runFor(0.3f);
    }
    Vec2 entryPlace(int entry) const {
        return chooser.getParts().Touch_Areas[static_cast<size_t>(entry - 1)]->getPosition();
    }

    DecorChooser chooser;
};

TEST_F(DecorChooserTest, AHiddenFrameStartsOnEntryOneAndMovesWithoutShowing) {
    Sprite* frame = chooser.getParts().Selection_Frame;
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->getPosition(), entryPlace(1));
    // The shift is added to the entry's place, and moving leaves visibility alone; only showFrame
    // changes it.
    chooser.moveFrameTo(6, Vec2(2, 0));
    EXPECT_EQ(frame->getPosition(), entryPlace(6) + Vec2(2, 0));
    EXPECT_FALSE(frame->isVisible());
    chooser.showFrame(true);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(DecorChooserTest, AClosedChooserHasNoEntryUnderAnyPoint) {
    // Parked at the open place, yet collapsed: nothing can be hit.
    chooser.getLayer()->setPosition(0, 0);
    EXPECT_EQ(chooser.entryAt(entryPlace(5)), 0);
    EXPECT_FALSE(chooser.closeAt(chooser.getParts().Close_Button->getPosition()));
    EXPECT_TRUE(effectsPlayed("tap.mp3").empty());
}

// Neighbouring touch areas reach 60 to each side of their centres, so the gap after entry 1 runs
// from 60 to 185 - 60 = 125 to its right, and 92 falls about in its middle.
TEST_F(DecorChooserTest, AnOpenChooserFindsTheEntryUnderThePoint) {
    openAndWait();
    for (int entry : {1, 5, 9})
        EXPECT_EQ(chooser.entryAt(entryPlace(entry)), entry);
    // Between two entries of a row (120 wide, 185 apart).
    EXPECT_EQ(chooser.entryAt(entryPlace(1) + Vec2(92, 0)), 0);
    EXPECT_EQ(chooser.entryAt(Vec2(10, 10)), 0);
}

TEST_F(DecorChooserTest, ItsCloseButtonClosesItWithATap) {
    openAndWait();
    // A miss must stay silent, or the count of one tap below would not hold.
    EXPECT_FALSE(chooser.closeAt(entryPlace(1)));
    EXPECT_TRUE(chooser.closeAt(chooser.getParts().Close_Button->getPosition()));
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    // Once the closing motion has run, the layer is back at the scale and place it was built with,
    // and the cover is clear again.
    harness.runFor(0.4f);
    EXPECT_EQ(chooser.getLayer()->getScale(), 0);
    EXPECT_EQ(chooser.getLayer()->getPosition(), Vec2(0, 1024));
    EXPECT_TRUE(chooser.getLayer()->isCoverClear());
}

}  // namespace
