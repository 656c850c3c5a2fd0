/*
 * Plays one drop from a tipped bottle; `setup` must come first, since `dropOn` and `putAway` use
 * the stored nodes and style without a check.
 */
#include "clinics/DropBottle.h"

#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void DropBottle::setup(Sprite* bottle, Node* dropParent, const Style& style) {
    Bottle = bottle;
    Drop_Parent = dropParent;
    Look = style;
}

void DropBottle::dropOn(const Vec2& spot, std::function<void()> landed) {
    Bottle->setPosition(spot + Look.bottleOffset);
    Bottle->setRotation(Look.tippedRotation);

    Sprite* drop =
        mHelper::addSprite(Drop_Parent, Look.dropPicture, spot + Look.dropOffset, Look.dropZ);
    drop->setAnchorPoint(Look.dropAnchor);
    drop->setScale(0);
    drop->runAction(Sequence::create(ScaleTo::create(Look.growSeconds, 1),
                                     MoveBy::create(Look.fallSeconds, Look.fall),
                                     FadeTo::create(Look.fadeSeconds, 0), RemoveSelf::create()));
    // Runs on the parent because the drop removes itself. With the default style, 0.38 s is 0.18 s
    // of growing plus 0.2 s of falling, so `landed` runs as the fade starts.
    Drop_Parent->runAction(
        Sequence::create(DelayTime::create(Look.landSeconds), CallFunc::create(std::move(landed))));
}

void DropBottle::putAway(const Vec2& place) {
    Bottle->setRotation(0);
    Bottle->setPosition(place);
}
