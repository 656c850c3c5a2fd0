/*
 * Animates a syringe made of a barrel with a liquid and a plunger as its children. The barrel's
 * tag holds the placed state: place sets it, push clears it, canPush asks for it. Call attach
 * first, since the other methods use the sprites it stores.
 */
#include "dental/DentalSyringe.h"

#include <utility>

#include "core/SceneBase.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void DentalSyringe::attach(Sprite* barrel, const Parts& parts) {
    _barrel = barrel;
    _plungerOffset = parts.plungerOffset;
    const Size size = barrel->getContentSize();
    _liquid = mHelper::addSprite(barrel, parts.liquid,
                                 Vec2(size.width / 2, size.height) + parts.liquidOffset, -1);
    // The top edge stays fixed, so the growing y scale extends the liquid downward from there.
    _liquid->setAnchorPoint(Vec2(0.5f, 1));
    _liquid->setScale(1, 0);
    _plunger = mHelper::addSprite(barrel, parts.plunger, plungerHome(), -1);
}

Vec2 DentalSyringe::plungerHome() const {
    const Size size = _barrel->getContentSize();
    return Vec2(size.width / 2, size.height / 2) + _plungerOffset;
}

void DentalSyringe::place(Vec2 where) {
    _barrel->setPosition(where);
    _barrel->setTag(kPlacedTag);
}

bool DentalSyringe::isPlaced() const {
    return _barrel->getTag() == kPlacedTag;
}

bool DentalSyringe::isPushing() const {
    // The delay belongs to the plunger's sequence, so the wait before it moves already counts as
    // pushing.
    return !SceneBase::runsNoAction(_plunger);
}

bool DentalSyringe::canPush(Vec2 point) const {
    return isPlaced() && !isPushing() && _barrel->getBoundingBox().containsPoint(point);
}

void DentalSyringe::push(const Push& push, std::function<void()> done) {
    _barrel->setTag(0);
    _liquid->runAction(Sequence::create(DelayTime::create(push.delay),
                                        ScaleTo::create(push.seconds, 1, push.liquidScaleY)));
    // The move is relative: without refill, another push would start where this one ended.
    _plunger->runAction(Sequence::create(DelayTime::create(push.delay),
                                         MoveBy::create(push.seconds, push.plungerBy),
                                         done ? CallFunc::create(std::move(done)) : nullptr));
}

void DentalSyringe::refill() {
    _plunger->setPosition(plungerHome());
    _liquid->setScale(1, 0);
}
