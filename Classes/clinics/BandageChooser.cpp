/*
 * Builds a pop-up grid of pictures on a PopupLayer and turns a tap into the number of the picture
 * under it. `build` must run first: it creates the sprites the other methods use and keeps the
 * layout whose motions `open` and `choose` play later. A scene then asks `choiceAt` for a design
 * and passes a result other than 0 on to `choose`.
 */
#include "clinics/BandageChooser.h"

#include "clinics/ToolContact.h"
#include "core/mHelper.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

BandageChooser::Layout BandageChooser::onCentredPopup(PopupLayer::Motion opening) {
    // The caller's own travel is overwritten; only the rest of `opening` is taken over.
    opening.travel = PopupLayer::Travel::Stay;
    return {.background = "Popup.png",
            .backgroundPlace = Vec2(384, 512),
            .columns = {200, 383, 566},
            .rows = {665, 492, 319},
            .framePlace = Vec2(200, 665),
            .opening = opening,
            .closing = {.seconds = 0.3f, .coverSeconds = 0.2f, .travel = PopupLayer::Travel::Stay}};
}

void BandageChooser::build(Node* parent, int z, Node* cover, const Layout& layout) {
    Plan = layout;
    Popup = PopupLayer::create(cover, layout.openPlace, layout.closedPlace);
    parent->addChild(Popup, z);
    mHelper::addSprite(Popup, layout.background, layout.backgroundPlace);
    Frame = mHelper::addSprite(Popup, layout.framePicture, layout.framePlace);
    Frame->setVisible(layout.frameShown);
    for (size_t i = 0; i < Designs.size(); ++i) {
        // Index 4, for example, is column 1 and row 1, so design 5 lands at (383, 492) in the
        // centred layout.
        const Vec2 place(layout.columns[i % 3], layout.rows[i / 3]);
        Designs[i] = mHelper::addSprite(
            Popup, mHelper::numbered(layout.designPicture.c_str(), static_cast<int>(i) + 1), place);
    }
}

void BandageChooser::open() {
    Popup->open(Plan.opening);
}

bool BandageChooser::isReady() const {
    return Popup->isShown() && Popup->isOpen() && !Popup->isBusy();
}

bool BandageChooser::isShown() const {
    // The cover has its own closing time, so it is tested apart from the pop-up.
    return Popup->isShown() || !Popup->isCoverClear();
}

int BandageChooser::choiceAt(const Vec2& worldPoint) const {
    // The designs are children of the pop-up, so the tap is compared in its space.
    Vec2 point;
    if (!isReady() || !Popup->pointIn(worldPoint, point))
        return 0;
    for (size_t i = 0; i < Designs.size(); ++i) {
        if (ToolContact::contains(Designs[i], point))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void BandageChooser::choose(int design) {
    Frame->setPosition(getDesign(design)->getPosition());
    Popup->close(Plan.closing);
}

Sprite* BandageChooser::getDesign(int design) const {
    return Designs[static_cast<size_t>(design - 1)];
}
