/*
 * Supplies skeleton germs to the hunt. A table gives each site its files, scale and reaction, and
 * addGerm builds the germ from its row. catchGerm then counts pinches in the germ's own tag until
 * finishGerm plays the reaction, hides the germ and reports it as cleared. leaveHunt goes on to
 * the teeth decoration.
 */
#include "dental/Germs_View.h"

#include "core/GameSound.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

REGISTER_SCENE(Germs_View, SceneVariants::none());

namespace {

struct Germ_Look {
    const char* json;
    const char* atlas;
    float scale;
    bool idles;
    const char* reaction;
};

const Germ_Look kGermLooks[GermHunt::kSites] = {
    {"Germs_2.json", "Germs_2.atlas", 1, true, "Tap"},
    {"Germs_3.json", "Germs_3.atlas", 1, false, "Tap"},
    {"Germs_1.json", "Germs_1.atlas", 0.2f, true, "Tap2"},
};

/// The idles queued at start, each chosen by a fresh random bit.
constexpr int kIdleQueue = 400;
constexpr float kPinchStep = 0.005f;
constexpr float kReactionSeconds = 2.0f;

}  // namespace

Scene* Germs_View::createScene() {
    return createSceneOf<Germs_View>("Germs_View");
}

Germs_View* Germs_View::create() {
    return createLayer<Germs_View>();
}

SkeletonAnimation* Germs_View::germSkeleton(int site) const {
    // The cast holds because addGerm creates its germs as SkeletonAnimation and returns them as
    // plain nodes.
    return static_cast<SkeletonAnimation*>(germ(site));
}

Node* Germs_View::addGerm(int site) {
    const Germ_Look& look = kGermLooks[slot(site)];
    SkeletonAnimation* germ = mHelper::createAnimation(look.json, look.atlas, 1);
    germ->setScale(look.scale);
    germ->setPosition(germPlace(site));
    addChild(germ, 1);
    runGermMovement(germ, site);
    if (look.idles) {
        // The clips do not loop, so variety comes from queueing them one after another on track 0.
        // A germ whose row has idles off gets nothing queued here.
        for (int i = 0; i < kIdleQueue; ++i)
            germ->addAnimation(0, engine::random().next() % 2 == 0 ? "Idle_EB" : "Idle", false);
    }
    return germ;
}

void Germs_View::dressCatcher(Sprite* drag) {
    Sprite* cap = Sprite::create("Germs_Use_3.png");
    const Size size = drag->getContentSize();
    // The cap's lower edge overlaps the top of the drag sprite by 13: with a sprite 100 high and a
    // cap 40 high the centre lands at 107, the edge at 87.
    cap->setPosition(
        Vec2(size.width / 2 + 18, size.height + cap->getContentSize().height / 2 - 13));
    drag->addChild(cap);
}

void Germs_View::catchGerm(int site) {
    Node* germ = Germs[slot(site)];
    Target_Rings[slot(site)]->setVisible(false);
    // The target is taken from the scale at this moment, so a germ resting at 0.2 shrinks to
    // 0.195.
    germ->runAction(ScaleTo::create(0.2f, germ->getScale() - kPinchStep));
    germ->setTag(germ->getTag() + 1);
    if (germ->getTag() >= kCaughtTag)
        finishGerm(site);
}

void Germs_View::finishGerm(int site) {
    SkeletonAnimation* germ = germSkeleton(site);
    GameSound::playEffect("jums.mp3");
    // This also ends the shrink catchGerm has just started, and it must come before the hiding
    // sequence below, which it would otherwise cancel.
    germ->stopAllActions();
    germ->setTag(kGoneTag);
    // Without this the reaction would wait on track 0 behind the idles still queued there.
    germ->clearTracks();
    germ->addAnimation(0, kGermLooks[slot(site)].reaction, false);
    germ->runAction(Sequence::create(DelayTime::create(kReactionSeconds), Hide::create()));
    sparkleAt(germ->getPosition());
    countCleared(3);
}

bool Germs_View::leaveHunt() {
    return replaceAtOnce("Dentist_Color_View");
}
