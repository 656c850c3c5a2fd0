/*
 * Gives the decoration pop-ups one shared timing by filling a `PopupLayer::Motion` and passing it
 * to the layer, which does the moving.
 */
#include "clinics/DecorPopup.h"

#include "clinics/PopupLayer.h"
#include "core/GameSound.h"
#include "core/SceneBase.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

PopupLayer::Motion afterAWait(float wait) {
    PopupLayer::Motion motion;
    motion.wait = wait;
    motion.coverWait = wait;
    return motion;
}

}  // namespace

Vec2 DecorPopup::closeButtonPlace(const Sprite* board, const Sprite* button, float inset) {
    const Size b = board->getContentSize();
    const Size c = button->getContentSize();
    // A board 600 wide with a button 60 wide and an inset of 30 gives x = 630.
    return Vec2(b.width + c.width - inset, b.height + c.height);
}

void DecorPopup::open(PopupLayer* popup) {
    popup->open(afterAWait(0.15f));
}

void DecorPopup::closeWithButton(PopupLayer* popup, Sprite* closeButton) {
    GameSound::playTap();
    SceneBase::runPressPulse(closeButton, 0.8f);
    popup->close(afterAWait(0.15f));
}

void DecorPopup::closeAfterChoice(PopupLayer* popup, Sprite* chosen, float pulseSeconds,
                                  float coverWait, float coverBusy) {
    chosen->runAction(
        Sequence::create(ScaleTo::create(pulseSeconds, 0.8f), ScaleTo::create(pulseSeconds, 1.0f)));
    // 0.4 s lets a pulse of up to 0.2 s each way finish before the pop-up shrinks; the cover's own
    // wait then replaces the shared one.
    PopupLayer::Motion motion = afterAWait(0.4f);
    motion.coverWait = coverWait;
    motion.coverBusy = coverBusy;
    popup->close(motion);
}
