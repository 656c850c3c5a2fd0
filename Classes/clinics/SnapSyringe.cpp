/*
 * Takes a syringe through placing, injecting and emptying, with the phase held in its opacity.
 * build comes first, because the other methods work on the nodes it stores. In inject the plunger,
 * the bar and the repeated step run side by side, and only the bar's sequence calls done.
 */
#include "clinics/SnapSyringe.h"

#include "clinics/ToolContact.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void SnapSyringe::build(Sprite* syringe, const Parts& parts) {
    Syringe = syringe;
    Plan = parts;
    const Size size = syringe->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    Bar = ProgressTimer::create(Sprite::create(parts.bar));
    Bar->setType(ProgressTimer::Type::BAR);
    Bar->setMidpoint(Vec2(0, 1));
    Bar->setBarChangeRate(Vec2(0, 1));
    Bar->setPercentage(0);
    Bar->setPosition(centre + parts.barOffset);
    syringe->addChild(Bar, -1);
    // plungerHome reads Syringe and Plan, so both are set before this call.
    Plunger = mHelper::addSprite(syringe, parts.plunger, plungerHome(), -1);
}

Vec2 SnapSyringe::plungerHome() const {
    const Size size = Syringe->getContentSize();
    return Vec2(size.width / 2, size.height / 2) + Plan.plungerOffset;
}

void SnapSyringe::snapTo(const Vec2& point) {
    // With the default offset, a point at (300, 400) puts the syringe at (300, 230).
    Syringe->setPosition(point + Plan.snapOffset);
    Syringe->setOpacity(kPlaced);
}

bool SnapSyringe::isPlaced() const {
    return Syringe->getOpacity() == kPlaced;
}

bool SnapSyringe::isTapped(const Vec2& point) const {
    return isPlaced() && ToolContact::contains(Syringe, point);
}

void SnapSyringe::inject(Node* stepper, const Timing& timing, std::function<void()> step,
                         std::function<void()> done) {
    // Leaving kPlaced makes isTapped false, so the same placing cannot be tapped twice.
    Syringe->setOpacity(kFree);
    Plunger->runAction(MoveBy::create(timing.plungerSeconds, timing.plungerTravel));
    Bar->runAction(Sequence::create(DelayTime::create(0),
                                    ProgressTo::create(timing.fillSeconds, 100),
                                    CallFunc::create(std::move(done))));
    // The step comes before the wait: by default it runs at once and then every 0.1 s, the seventh
    // time at about 0.6 s, well before the bar is full at 1.6 s.
    stepper->runAction(Repeat::create(
        Sequence::create(CallFunc::create(std::move(step)), DelayTime::create(timing.stepSeconds)),
        static_cast<unsigned>(timing.steps)));
}

void SnapSyringe::putAway(const Vec2& place) {
    Syringe->setPosition(place);
    // Stopping the bar also drops a done call that is still pending.
    Bar->stopAllActions();
    Bar->setPercentage(0);
    Plunger->stopAllActions();
    // The plunger moves by a relative amount, so without this reset the travel of each injection
    // would add up.
    Plunger->setPosition(plungerHome());
}
