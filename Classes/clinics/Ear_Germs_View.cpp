/*
 * Adapts the shared germ hunt to the ear, mainly by giving tool 3 its own tweezers pictures and
 * its own way of catching. A germ moves from `addGerm` until `catchGerm` stops it, tags it as gone
 * and sends it to the bottom of the screen. Opacity and running actions carry state: a dimmed
 * thumbnail cannot be picked, and tweezers still playing their grip cannot catch.
 */
#include "clinics/Ear_Germs_View.h"

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Ear_Germs_View, SceneVariants::none());

namespace {

constexpr const char* kClosedTweezers = "Ear_t5close.png";
constexpr const char* kOpenTweezers = "Ear_t5open.png";
constexpr float kGermScale = 0.45f;
/// The decoration scene's ear variant.
constexpr int kEarDecoration = 3;

}  // namespace

Scene* Ear_Germs_View::createScene() {
    return createSceneOf<Ear_Germs_View>("Ear_Germs_View");
}

Ear_Germs_View* Ear_Germs_View::create() {
    return createLayer<Ear_Germs_View>();
}

Node* Ear_Germs_View::addGerm(int site) {
    Sprite* germ =
        mHelper::addSprite(this, mHelper::numbered("Ear_Germs_%d.png", site), germPlace(site), 1);
    germ->setScale(kGermScale);
    runGermMovement(germ, site);
    return germ;
}

std::string Ear_Germs_View::thumbPicture(int tool) const {
    return tool == 3 ? kClosedTweezers : GermHunt::thumbPicture(tool);
}

std::string Ear_Germs_View::dragPicture(int tool) const {
    return tool == 3 ? kOpenTweezers : GermHunt::dragPicture(tool);
}

std::string Ear_Germs_View::hintPicture(int tool) const {
    return tool == 3 ? "earhint10.png" : GermHunt::hintPicture(tool);
}

bool Ear_Germs_View::canPick(int tool) const {
    // A done tool is dimmed and stays in the panel.
    return panelTool(tool)->getOpacity() == 255;
}

bool Ear_Germs_View::catcherReady() const {
    // One grip finishes before the next can start.
    return dragTool(3)->getNumberOfRunningActions() == 0;
}

void Ear_Germs_View::catchGerm(int site) {
    Node* germ = Germs[slot(site)];
    Target_Rings[slot(site)]->setVisible(false);
    GameSound::playEffect("jums.mp3");
    countCleared(3);
    // Ends the movement started in `addGerm`, which would otherwise go on during the fall.
    germ->stopAllActions();
    germ->setTag(kGoneTag);
    // This short animation is also what `catcherReady` waits for.
    dragTool(3)->runAction(
        Animate::create(Animation::create({kClosedTweezers, kOpenTweezers}, 0.1f)));
    // Straight down: x is kept and only y goes to 30.
    germ->runAction(Sequence::create(DelayTime::create(0.1f),
                                     MoveTo::create(0.8f, Vec2(germ->getPositionX(), 30)),
                                     Hide::create()));
    sparkleAt(germ->getPosition());
}

void Ear_Germs_View::showToolDone(int tool) {
    // 180 is below the 255 that `canPick` asks for, so dimming also locks the tool.
    panelTool(tool)->setOpacity(kDoneOpacity);
    toolDone(tool)->setTag(kDoneTag);
}

bool Ear_Germs_View::leaveHunt() {
    // Set before the switch, so that the ear variant is already in place when `Color_View` starts.
    Current_Lavel = kEarDecoration;
    return replaceAtOnce("Color_View");
}
