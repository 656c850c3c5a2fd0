/*
 * Gives the teeth screens their short visual and sound signals as free functions that keep no
 * state of their own. Each works directly on the node passed in, and those that take over the hand
 * or the bubble first stop all its running actions.
 */
#include "dental/DentalCues.h"

#include <algorithm>

#include "core/GameSound.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kToolSpeed = 1000;
/// The elastic landing swings a little less than the flight lasts; a short
/// flight lands without swinging.
constexpr float kSwingShorter = 0.05f;

}  // namespace

namespace DentalCues {

void pointAt(Sprite* hand, Vec2 place) {
    hand->stopAllActions();
    // An interrupted pulse can leave the hand squashed, so each new one begins at full size.
    hand->setScale(1);
    hand->setPosition(place);
    hand->setVisible(true);
    hand->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1, 0.8f), ScaleTo::create(0.2f, 1, 1))));
}

void stopPointing(Sprite* hand) {
    hand->stopAllActions();
    hand->setVisible(false);
}

void collapseHint(Sprite* bubble) {
    bubble->stopAllActions();
    // Only the vertical scale goes to zero and the bubble stays visible; showing it again means
    // restoring that scale.
    bubble->setScaleY(0);
    bubble->setRotation(0);
}

void sparkle(Node* parent, Vec2 place, int z) {
    GameSound::playEffect("object_tap_sparkle.mp3");
    ParticleSystem* burst = ParticleSystem::create("Clean.plist");
    burst->setPosition(place);
    parent->addChild(burst, z);
}

float flyHomeElastic(Sprite* sprite, Vec2 home) {
    const float seconds = sprite->getPosition().distance(home) / kToolSpeed;
    // 500 units take 0.5 s with a period of 0.45; 40 units take 0.04 s, and the period is held at
    // 0 instead of going negative.
    const float period = std::max(0.0f, seconds - kSwingShorter);
    sprite->setVisible(true);
    sprite->runAction(Sequence::create(
        EaseElasticOut::create(MoveTo::create(seconds, home), period), Hide::create()));
    return seconds;
}

}  // namespace DentalCues
