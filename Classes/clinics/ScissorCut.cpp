/*
 * Cuts hairs with its state kept on the nodes: an action running on the scissors means busy, and
 * the cut tag on a hair means done. canCut is asked first, since cut itself tests nothing.
 */
#include "clinics/ScissorCut.h"

#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void ScissorCut::setup(Sprite* scissors, const Style& style) {
    Scissors = scissors;
    Look = style;
}

bool ScissorCut::isSnipping() const {
    // Any action run on the scissors counts, so a move would block cutting too.
    return Scissors->getNumberOfRunningActions() != 0;
}

bool ScissorCut::isCut(const Node* hair) const {
    return hair->getTag() == Look.cutTag;
}

bool ScissorCut::canCut(const Node* tip, const Node* hair) const {
    if (isSnipping() || isCut(hair) || !hair->isVisible())
        return false;
    if (Look.needsContact && !ToolContact::meets(tip, hair))
        return false;
    return ToolContact::closerThan(tip, hair, Look.reach);
}

void ScissorCut::cut(Sprite* hair) const {
    GameSound::playEffect(kCutSound);
    Scissors->runAction(Animate::create(Animation::create(Look.frames, Look.perFrame)));
    // Tagged before the fall, so canCut already rejects the hair while it is still visible.
    hair->setTag(Look.cutTag);
    hair->runAction(Sequence::create(
        DelayTime::create(Look.fallDelay),
        MoveTo::create(kFallSeconds, Vec2(hair->getPositionX(), kFallY)), Hide::create()));
}
