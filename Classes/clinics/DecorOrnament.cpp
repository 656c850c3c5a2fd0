/*
 * Runs a drag from a successful `grab` to `release`; outside that span `follow` and `release` do
 * nothing, which also covers the time before a sprite is set.
 */
#include "clinics/DecorOrnament.h"

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool DecorOrnament::grab(const Vec2& point) {
    if (!Sprite || !Sprite->isVisible() || !Sprite->getBoundingBox().containsPoint(point))
        return false;
    Dragged = true;
    return true;
}

void DecorOrnament::follow(const Vec2& point) {
    if (Dragged)
        Sprite->setPosition(point);
}

void DecorOrnament::release() {
    if (!Dragged)
        return;
    Dragged = false;
    // Three eased steps of 0.2 s: tall, flat, then exactly scale 1.
    Sprite->runAction(
        Sequence::create(EaseCubicActionInOut::create(ScaleTo::create(0.2f, 0.9f, 1.1f)),
                         EaseCubicActionInOut::create(ScaleTo::create(0.2f, 1.1f, 0.85f)),
                         EaseCubicActionInOut::create(ScaleTo::create(0.2f, 1.0f, 1.0f))));
}
