/*
 * Builds a pop-up grid of nine entries and tells which one a touch hits. Everything hangs on one
 * `PopupLayer`, which holds the open state and turns world points into its own space, so both hit
 * tests go through it. Entry numbers run from 1 to 9 outside and from 0 to 8 in the arrays; 0
 * means no entry.
 */
#include "clinics/DecorChooser.h"

#include <string>

#include "clinics/DecorPopup.h"
#include "clinics/PopupLayer.h"
#include "core/mHelper.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const Vec2 kCentre(384, 512);
constexpr float kEntryGap = 45;
constexpr const char* kFrame = "Bandag_Selecte.png";

}  // namespace

void DecorChooser::build(Node* parent, int z, Node* cover, const Layout& layout) {
    Layer = PopupLayer::create(cover, Vec2(0, 0), Vec2(0, DecorPopup::kParkedY));
    parent->addChild(Layer, z);

    Parts& parts = Chooser_Parts;
    parts.Board = mHelper::addSprite(Layer, "Popup.png", kCentre);
    parts.Close_Button = Sprite::create("Pop_close.png");
    parts.Close_Button->setPosition(
        DecorPopup::closeButtonPlace(parts.Board, parts.Close_Button, layout.closeInset));
    Layer->addChild(parts.Close_Button, 5);
    parts.Selection_Frame = mHelper::addSprite(Layer, kFrame, layout.firstEntry);

    // The frame has to exist by now, as its width sets the default step: a frame 100 wide gives
    // columns 145 apart.
    const float column = layout.column > 0
                             ? layout.column
                             : kEntryGap + parts.Selection_Frame->getContentSize().width;
    for (int i = 0; i < kEntries; ++i) {
        const int row = i / 3;
        Vec2 place(layout.firstEntry.x + column * static_cast<float>(i % 3),
                   layout.firstEntry.y - layout.rowStep * static_cast<float>(row));
        // With the default layout, entry 8 (`i` = 7) is in row 2, column 1: its y is 665 - 350 +
        // 4.3 = 319.3.
        if (row == 2)
            place.y += layout.thirdRowRaise;
        parts.Touch_Areas[i] =
            mHelper::addSprite(Layer, mHelper::numbered(layout.touchArea, i + 1), place);
        // The area serves only through its bounding box in `entryAt`, so it need not be seen.
        parts.Touch_Areas[i]->setOpacity(0);
        parts.Pictures[i] =
            mHelper::addSprite(Layer, mHelper::numbered(layout.picture, i + 1), place);
    }

    if (layout.frameShown)
        parts.Selection_Frame->setPosition(parts.Pictures[0]->getPosition() + layout.frameShift);
    else
        parts.Selection_Frame->setVisible(false);
}

int DecorChooser::entryAt(const Vec2& worldPoint) const {
    Vec2 point;
    // On success `point` is in the layer's space, the same space as the bounding boxes of its
    // children below.
    if (!Layer->pointIn(worldPoint, point))
        return 0;
    for (int i = 0; i < kEntries; ++i) {
        if (Chooser_Parts.Touch_Areas[i]->getBoundingBox().containsPoint(point))
            return i + 1;
    }
    return 0;
}

bool DecorChooser::closeAt(const Vec2& worldPoint) {
    if (!Layer->hits(Chooser_Parts.Close_Button, worldPoint))
        return false;
    DecorPopup::closeWithButton(Layer, Chooser_Parts.Close_Button);
    return true;
}

Sprite* DecorChooser::picture(int entry) const {
    // `entry` must be 1 to 9: the 0 that `entryAt` returns for a miss would index outside the
    // array, so callers filter it out first.
    return Chooser_Parts.Pictures[static_cast<size_t>(entry - 1)];
}

void DecorChooser::moveFrameTo(int entry, const Vec2& shift) {
    Chooser_Parts.Selection_Frame->setPosition(picture(entry)->getPosition() + shift);
}

void DecorChooser::showFrame(bool shown) {
    Chooser_Parts.Selection_Frame->setVisible(shown);
}
