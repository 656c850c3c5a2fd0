/*
 * Opens and closes a pop-up by running two independent actions, one on the layer for scale and
 * place, one on the shared cover for opacity. No open or closed flag is stored: the queries read
 * the cover's opacity, the layer's scale and whether actions still run. Hit tests go through
 * pointIn, which turns them down at scale 0.
 */
#include "clinics/PopupLayer.h"

#include "clinics/BusyGuard.h"
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

/// `action`, after a wait when there is one.
FiniteTimeAction* after(float wait, FiniteTimeAction* action) {
    if (wait <= 0)
        return action;
    return Sequence::create(DelayTime::create(wait), action);
}

}  // namespace

PopupLayer* PopupLayer::create(Node* cover, const Vec2& openPlace, const Vec2& closedPlace) {
    auto* popup = new PopupLayer();
    popup->init();
    popup->autorelease();
    popup->Cover = cover;
    popup->Open_Place = openPlace;
    popup->Closed_Place = closedPlace;
    popup->setPosition(closedPlace);
    popup->setScale(0);
    return popup;
}

void PopupLayer::open(const Motion& motion) {
    fadeCover(motion, kCoverUp);
    move(motion, 1.0f, Open_Place);
}

void PopupLayer::close(const Motion& motion) {
    fadeCover(motion, 0);
    move(motion, 0.0f, Closed_Place);
}

void PopupLayer::move(const Motion& motion, float scale, const Vec2& place) {
    FiniteTimeAction* scaling = ScaleTo::create(motion.seconds, scale);
    FiniteTimeAction* action = scaling;
    switch (motion.travel) {
        case Travel::Stay:
            break;
        case Travel::Glide:
            action = Spawn::create(scaling, MoveTo::create(motion.seconds, place));
            break;
        // Opening jumps at once, even before the wait, while the layer is still collapsed. Closing
        // moves only after the shrink, so the pop-up does not leap away in view.
        case Travel::Jump:
            if (scale > 0)
                setPosition(place);
            else
                action = Sequence::create(scaling, Place::create(place));
            break;
    }
    runAction(after(motion.wait, action));
}

void PopupLayer::fadeCover(const Motion& motion, uint8_t opacity) {
    FiniteTimeAction* fade = after(motion.coverWait, FadeTo::create(motion.coverSeconds, opacity));
    // The spawn lasts as long as its longer part. With coverBusy 1, no coverWait and coverSeconds
    // 0.2, the cover is dark at 0.2 s but isOpen stays false until 1 s.
    if (motion.coverBusy > 0)
        fade = Spawn::create(DelayTime::create(motion.coverBusy), fade);
    Cover->runAction(fade);
}

bool PopupLayer::isOpen() const {
    return Cover->getOpacity() == kCoverUp && !BusyGuard::isBusy(Cover);
}

bool PopupLayer::isCoverClear() const {
    return Cover->getOpacity() == 0 && !BusyGuard::isBusy(Cover);
}

bool PopupLayer::isBusy() const {
    return BusyGuard::isBusy(this) || BusyGuard::isBusy(Cover);
}

bool PopupLayer::isShown() const {
    return getScaleX() != 0 && getScaleY() != 0;
}

bool PopupLayer::pointIn(const Vec2& worldPoint, Vec2& local) const {
    // A scale of 0 cannot be inverted to map the point; `local` is left unchanged here.
    if (!isShown())
        return false;
    local = convertToNodeSpace(worldPoint);
    return true;
}

bool PopupLayer::hits(const Node* child, const Vec2& worldPoint) const {
    Vec2 local;
    // The bounding box is in the parent's space, so only direct children can be compared with
    // `local`, which pointIn must fill first.
    return child && child->getParent() == this && pointIn(worldPoint, local) &&
           child->getBoundingBox().containsPoint(local);
}
