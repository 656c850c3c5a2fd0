/*
 * Lays out nine design pictures on a sliding layer above a dark cover and translates touches into
 * design numbers. `build` must come first, since the other methods use the layer it makes. Opening
 * and closing share the same timing, and touches count only while the layer is open and at rest.
 */
#include "dental/DentalDesignPopup.h"

#include "clinics/PopupLayer.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr Vec2 kOpenPlace{0, 0};
constexpr Vec2 kClosedPlace{0, 1024};
constexpr std::array<float, 3> kColumns{200, 380, 560};
constexpr std::array<float, 3> kRows{665, 495, 325};
constexpr float kPressSeconds = 0.2f;

PopupLayer::Motion motion() {
    PopupLayer::Motion step;
    step.wait = 0.15f;
    step.seconds = 0.2f;
    step.coverWait = 0.15f;
    step.coverSeconds = 0.2f;
    step.travel = PopupLayer::Travel::Glide;
    return step;
}

}  // namespace

void DentalDesignPopup::build(Node* scene) {
    Sprite* cover = mHelper::addSprite(scene, "bg_black.png", Vec2(384, 512), 4);
    // The cover starts transparent, and its z order of 4 keeps it below the pop-up at 5.
    cover->setOpacity(0);
    Layer = PopupLayer::create(cover, kOpenPlace, kClosedPlace);
    scene->addChild(Layer, 5);
    mHelper::addSprite(Layer, "Popup.png", Vec2(384, 512));
    for (int k = 0; k < kDesigns; ++k) {
        // Pictures fill the grid row by row: k = 5 gives column 2 and row 1, so design 6 sits at
        // (560, 495).
        const Vec2 place(kColumns[static_cast<size_t>(k % 3)], kRows[static_cast<size_t>(k / 3)]);
        Choices[static_cast<size_t>(k)] =
            mHelper::addSprite(Layer, mHelper::numbered("Design_teeth_%d.png", k + 1), place);
    }
}

void DentalDesignPopup::open() {
    Layer->open(motion());
}

bool DentalDesignPopup::isOpen() const {
    return Layer->isOpen() && !Layer->isBusy();
}

bool DentalDesignPopup::isUp() const {
    // Wider than `isOpen`: it also holds while the layer moves or the cover has not cleared yet,
    // which keeps a new opening from starting too early.
    return !Layer->isCoverClear() || Layer->isBusy() || Layer->isShown();
}

int DentalDesignPopup::choiceAt(Vec2 worldPoint) const {
    if (!isOpen())
        return 0;
    for (int k = 0; k < kDesigns; ++k) {
        if (Layer->hits(Choices[static_cast<size_t>(k)], worldPoint))
            return k + 1;
    }
    return 0;
}

void DentalDesignPopup::closeAfter(int design) {
    choice(design)->runAction(Sequence::create(ScaleTo::create(kPressSeconds, 0.8f),
                                               ScaleTo::create(kPressSeconds, 1.0f)));
    // The close is ordered at once, so it overlaps the press, which takes 0.4 s in all.
    Layer->close(motion());
}

Node* DentalDesignPopup::cover() const {
    return Layer->getCover();
}

Sprite* DentalDesignPopup::choice(int design) const {
    // Designs count from 1, so the 0 that `choiceAt` returns for no hit must not be passed here.
    return Choices[static_cast<size_t>(design - 1)];
}
