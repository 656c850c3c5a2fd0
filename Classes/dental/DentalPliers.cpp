/*
 * Holds a tooth between two calls: grip() parks the pliers on it and remembers it, and pull()
 * forgets it and starts separate action chains for the pliers, the thumbnail and the tooth. The
 * held tooth is the state that links them, so touchesTooth() is false and pull() does nothing
 * before a grip or after a pull. attach() has to come first, since the sprites are used unchecked.
 */
#include "dental/DentalPliers.h"

#include <utility>

#include "dental/DentalCues.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kHopSeconds = 0.4f;
constexpr float kHopHeight = 20;
constexpr float kBackSeconds = 0.3f;
/// The thumbnail shows again once the pliers are home.
constexpr float kHolderSeconds = 0.7f;
constexpr float kDropSeconds = 0.8f;
constexpr float kDropToY = -300;

}  // namespace

void DentalPliers::attach(Sprite* pliers, Sprite* holder, Sprite* pointer) {
    _pliers = pliers;
    _holder = holder;
    _pointer = pointer;
}

void DentalPliers::grip(Sprite* tooth, const Grip& grip) {
    _tooth = tooth;
    _pliers->stopAllActions();
    _pliers->setPosition(grip.place);
    _pliers->setRotation(grip.rotation);
    DentalCues::pointAt(_pointer, grip.pointer);
}

bool DentalPliers::touchesTooth(Vec2 point) const {
    return _tooth && _tooth->getBoundingBox().containsPoint(point);
}

void DentalPliers::pull(std::function<void()> holderBack) {
    if (!_tooth)
        return;
    // A local copy, because the member is cleared at once: a second tap during the animation then
    // finds no tooth to pull.
    Sprite* tooth = _tooth;
    _tooth = nullptr;
    DentalCues::stopPointing(_pointer);

    const Vec2 home = _holder->getPosition();
    _pliers->runAction(Sequence::create(JumpBy::create(kHopSeconds, Vec2(0, 0), kHopHeight, 1),
                                        RotateTo::create(0, 0), MoveTo::create(kBackSeconds, home),
                                        Hide::create()));
    Sprite* holder = _holder;
    holder->runAction(Sequence::create(DelayTime::create(kHolderSeconds), Show::create(),
                                       CallFunc::create(std::move(holderBack))));
    tooth->runAction(Sequence::create(
        JumpBy::create(kHopSeconds, Vec2(0, 0), kHopHeight, 1),
        MoveTo::create(kDropSeconds, Vec2(tooth->getPositionX(), kDropToY)), Hide::create()));
}
