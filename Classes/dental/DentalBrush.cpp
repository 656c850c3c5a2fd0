/*
 * Switches the brush effects (looping sound, bobbing smoke, flipping pictures) on and off as move
 * events report whether the tip is on the spot. No separate flag is kept: the visibility of the
 * smoke is the scrubbing state, so `start` and `calmDown` must change it together with the
 * actions. `attach` has to run before the first `update`.
 */
#include "dental/DentalBrush.h"

#include <utility>

#include "clinics/LoopingSound.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void DentalBrush::attach(Sprite* drag, Look look) {
    _drag = drag;
    _look = std::move(look);
    _smoke = ParticleSystem::create(_look.smoke);
    // The smoke is a child of `drag`, so its home is in that sprite's own space: a height of 200
    // and an offset of -30 give y 170.
    _smokeHome = Vec2(_look.smokeFromTop.x, drag->getContentSize().height + _look.smokeFromTop.y);
    _smoke->setPosition(_smokeHome);
    _smoke->setScaleX(-1);
    _smoke->setVisible(false);
    drag->addChild(_smoke, -1);
}

bool DentalBrush::isScrubbing() const {
    return _smoke && _smoke->isVisible();
}

void DentalBrush::update(bool onSpot, bool spotClean, LoopingSound& sound) {
    // A clean spot neither starts nor stops anything, so a running scrub goes on.
    if (spotClean)
        return;
    if (onSpot && !isScrubbing())
        start(sound);
    else if (!onSpot && isScrubbing())
        stop(sound);
}

void DentalBrush::start(LoopingSound& sound) {
    sound.start(_look.sound);
    _smoke->setVisible(true);
    _smoke->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)), MoveBy::create(0.2f, Vec2(0, 30)))));
    _drag->runAction(RepeatForever::create(
        Animate::create(Animation::create({_look.restFrame, _look.scrubFrame}, 0.2f))));
}

void DentalBrush::stop(LoopingSound& sound) {
    sound.stop();
    calmDown();
}

void DentalBrush::release() {
    if (_drag)
        calmDown();
}

void DentalBrush::calmDown() {
    // The bob is stopped where it stands: put the smoke back, or it drifts.
    _smoke->stopAllActions();
    _smoke->setPosition(_smokeHome);
    _smoke->setVisible(false);
    _drag->stopAllActions();
    // The flip may have been stopped on the scrub picture, so the rest picture is put back.
    _drag->setTexture(_look.restFrame);
}
