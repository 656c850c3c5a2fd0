/*
 * Joins the gaps and the pop-up into one exchange: `openOver` remembers the gap under the tool and
 * opens the pop-up, and `choose` later puts the touched design on that remembered gap.
 */
#include "dental/DentalDesigner.h"

#include "core/GameSound.h"
#include "dental/DentalCues.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kToolSpeed = 1000;

}  // namespace

bool DentalDesigner::openOver(const Rect& tip, Sprite* hintBubble, Sprite* tool, Sprite* holder) {
    // Only a gap that needs a design opens the pop-up: a stale one from an
    // earlier opening cannot be designed twice.
    const int gap = Gaps.gapUnder(tip);
    if (gap < 0 || Popup.isUp())
        return false;
    Selected_Gap = gap;
    Gaps.hideRings();
    DentalCues::collapseHint(hintBubble);
    Popup.open();
    const Vec2 home = holder->getPosition();
    // At 1000 units a second, a tool 350 units away takes 0.35 s. The holder waits equally long,
    // so it appears just as the tool hides.
    const float seconds = tool->getPosition().distance(home) / kToolSpeed;
    tool->stopAllActions();
    tool->runAction(Sequence::create(MoveTo::create(seconds, home), Hide::create()));
    holder->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
    return true;
}

int DentalDesigner::choose(Vec2 worldPoint) {
    const int design = Popup.choiceAt(worldPoint);
    // Once a design is applied the gap no longer needs one, so a second touch cannot be counted
    // again.
    if (design == 0 || Selected_Gap < 0 || !Gaps.needsDesign(Selected_Gap))
        return 0;
    GameSound::playTap();
    Popup.closeAfter(design);
    Gaps.applyDesign(Selected_Gap, design);
    ++Design_Count;
    return design;
}
