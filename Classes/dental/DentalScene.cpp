/*
 * Runs a treatment screen from a table of tools. A touch lights the lamp, later ones pick a
 * thumbnail, and its drag sprite and the brush tip follow the finger; moves test the tip's box
 * against dirt spots or the water. Finished spots are counted per tool, and once the counted tools
 * are done the next button wakes and brings in the last tool, which leads to the next scene.
 * Selected_Tool links the touch handlers: 0 is an empty hand, a table index plus one is a table
 * tool, kLastTool the last tool. The per-tool vectors share the table's indices.
 */
#include "dental/DentalScene.h"

#include <algorithm>
#include <array>

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/HitDetectHelper.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

constexpr int kTeethCount = 10;
constexpr float kRingScale = 0.5f;
constexpr float kToolSpeed = 1000;
constexpr float kFallToY = -120;
constexpr float kPanelOutY = -550;
constexpr float kWaterClamp = 600;
constexpr const char* kCleanSound = "object_tap_sparkle.mp3";
constexpr const char* kCleanBurst = "Clean.plist";
constexpr const char* kFoamBurst = "effect_yayi_paomo1.plist";
constexpr const char* kSuctionSound = "vakuumCleaner.mp3";

// Fill / suction, fall, return at once, pulse, last-tool x, fade, white,
// hint rocks, voices.
const std::array<Dental_Values, 8> kScreenValues{{
    {2, 2, 0.4f, true, 0.25f, 95.57f, 0.1f, true, false, false},    // PlayArea
    {1.5f, 1.5f, 1, false, 0.2f, 35.57f, 0.5f, false, true, true},  // Screen_2
    {2, 2, 0, false, 0.2f, 35.57f, 0.5f, false, true, true},        // Screen_3
    {2, 1.5f, 1, false, 0.2f, 35.57f, 0.5f, false, true, true},     // Screen4
    {1.5f, 1.5f, 0, false, 0.2f, 35.57f, 0.5f, false, true, true},  // Screen5
    {2, 1.5f, 0, false, 0.2f, 35.57f, 0.5f, false, true, true},     // Screen6
    {1.5f, 1.5f, 0, false, 0.2f, 35.57f, 0.5f, false, true, true},  // Screen7
    {2, 1.5f, 0.4f, false, 0.2f, 35.57f, 0.5f, false, true, true},  // Screen8
}};

struct Patient_Place {
    const char* json;
    const char* atlas;
    Vec2 place;
};

// Index = `Selected_Charater` - 1.
const std::array<Patient_Place, 4> kPatients{{
    {"Girl_1D.json", "Girl_1D.atlas", {393.5f, -788}},
    {"Girl_2.json", "Girl_2.atlas", {421.5f, -727}},
    {"Boy_1.json", "Boy_1.atlas", {385.5f, -105.5f}},
    {"Boy_2.json", "Boy_2.atlas", {388, -11.5f}},
}};

/// A node that shrank to nothing (a button that vanished) is not there to be
/// touched, even though a zero-size box still holds its own
/// point.
bool isShown(const Node* node) {
    return node->isVisible() && node->getScaleX() != 0 && node->getScaleY() != 0;
}

// With `fromTop` the y counts from the parent's top edge, so a negative y lies below that edge: a
// parent 200 high and y -30 give 170.
Vec2 extraPlace(const Sprite* parent, const Dental_Extra& extra) {
    if (!extra.fromTop)
        return extra.place;
    return {extra.place.x, parent->getContentSize().height + extra.place.y};
}

Sprite* addExtra(Sprite* parent, const Dental_Extra& extra) {
    Sprite* sprite = mHelper::addSprite(parent, extra.picture, extraPlace(parent, extra), extra.z);
    sprite->setAnchorPoint(extra.anchor);
    return sprite;
}

// Clamped so that a selection outside 1 to 4 still gives a valid index into kPatients: 0 gives
// index 0, 7 gives index 3.
int patientIndex() {
    return std::clamp(Selected_Charater, 1, 4) - 1;
}

}  // namespace

// The enumerator is used as the row number without a check, so the order of Dental_Screen and the
// rows of kScreenValues have to change together.
const Dental_Values& DentalScene::valuesOf(Dental_Screen screen) {
    return kScreenValues[static_cast<size_t>(screen)];
}

// --- building ------------------------------------------------------------------

bool DentalScene::initDental(Screen_Setup setup) {
    if (!Layer::init())
        return false;
    // Setup, Values and Table are filled before any node is built, because addMouth(), addTools()
    // and addLastTool() read them.
    Setup = std::move(setup);
    Values = valuesOf(Setup.screen);
    Table = Setup.tools;

    addSettingsPanel(15);
    Background = mHelper::addSprite(this, "Play_Background.png", Vec2(384, 512));
    mHelper::addSprite(this, "Nose_chair.png", Vec2(388.5f, 363));

    const Patient_Place& patient = kPatients[static_cast<size_t>(patientIndex())];
    Char_Skeleton = mHelper::createAnimation(patient.json, patient.atlas, 1);
    Char_Skeleton->setPosition(patient.place);
    addChild(Char_Skeleton);
    mHelper::printAllAnimation(Char_Skeleton);
    Mood = PatientMood(Char_Skeleton, Body_Patient::Family::Front);

    addMouth();

    Light_Beam = mHelper::addSprite(this, "Play_Light_Ras.png", Vec2(277, 649));
    // Opacity 0 also means that the lamp is still off: onTouchBegan() tests it to decide whether a
    // touch lights the lamp.
    Light_Beam->setOpacity(0);
    Lamp = mHelper::addSprite(this, "Play_Light.png", Vec2(77, 949));
    Hand_Hint = mHelper::addSprite(this, "Inidication_hand.png", Vec2(147.39f, 843.46f), 10);
    Hand_Hint->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1, 0.8f), ScaleTo::create(0.2f, 1, 1))));

    addTools();

    addHintBubble("Hint_thumb_19.png", Vec2(110, 900), Vec2(0.5f, 0.95f), 100);
    addNextButton("View_Next.png", Vec2(725, 978), Setup.nextZ);
    Next_Button->setScale(0.8f);
    // The dimmed opacity is the button's lock. onTouchBegan() accepts the button at kActive, which
    // Complet() sets once the counted tools are done.
    Next_Button->setOpacity(kDimmed);
    addLastTool();
    addBrushTip("Brush_1.png", 20);

    addScreenNodes();
    if (Setup.idleAtStart)
        Char_idel();
    addInputListeners();
    return true;
}

void DentalScene::addMouth() {
    const int patient = patientIndex() + 1;
    Mouth_Back = mHelper::addSprite(this, mHelper::numbered("Open_mouth_%d.png", patient),
                                    Vec2(383, 484.5f));
    Char_Water = mHelper::addSprite(this, "Char_Water.png", Vec2(378, 421.5f));
    // The scale stands for the water level: 0 is empty, and workWater() grows it towards 1 or
    // shrinks it back towards 0.
    Char_Water->setScale(0);
    for (int i = 1; i <= kTeethCount; ++i) {
        Teeth_Down.push_back(mHelper::addSprite(this, mHelper::numbered("Char_Down_teeth%d.png", i),
                                                Vec2(382.5f, 485)));
        Teeth_Up.push_back(mHelper::addSprite(this, mHelper::numbered("Char_Up_teeth%d.png", i),
                                              Vec2(382.5f, 484.5f)));
    }
    Mouth_Front = mHelper::addSprite(this, mHelper::numbered("Open_mouth_front_%d.png", patient),
                                     Mouth_Back->getPosition());

    for (size_t i = 0; i < Setup.dustPlaces.size(); ++i) {
        // The z list may be shorter than the list of places; spots beyond its end get 0. With five
        // places and two z values, spots 2 to 4 (counted from 0) get z 0.
        const int z = i < Setup.dustZ.size() ? Setup.dustZ[i] : 0;
        Char_dust.push_back(mHelper::addSprite(
            this, mHelper::numbered(Setup.dustPicture.c_str(), static_cast<int>(i) + 1),
            Setup.dustPlaces[i], z));
    }
    // One ring per spot in the same order, so that a spot number finds both its sprite in
    // Char_dust and its ring in Dust_Ring.
    for (Sprite* spot : Char_dust) {
        ParticleSystem* ring = RingHints::createRing(this, spot->getPosition(), Setup.dustRingZ);
        ring->setScale(kRingScale);
        Dust_Ring.push_back(ring);
    }
    Water_Ring = RingHints::createRing(this, Char_Water->getPosition(), 2);
    Water_Ring->setScale(kRingScale);
}

void DentalScene::addTools() {
    Tool_Panel = Layer::create();
    addChild(Tool_Panel);
    mHelper::addSprite(Tool_Panel, "Com_Panel.png", Setup.panelBackground);
    // The vectors get their full size first, because addToolNodes() writes into them by index
    // instead of appending.
    Panel_Tools.assign(Table.size(), nullptr);
    Drag_Tools.assign(Table.size(), nullptr);
    Tool_Done.assign(Table.size(), nullptr);
    Thumb_Home_Y.assign(Table.size(), 0);
    Cleaned.assign(Table.size(), 0);
    for (size_t i = 0; i < Table.size(); ++i)
        addToolNodes(static_cast<int>(i));
}

void DentalScene::addToolNodes(int index) {
    const size_t k = static_cast<size_t>(index);
    const Dental_Tool& row = Table[k];
    Sprite* thumb = mHelper::addSprite(Tool_Panel, row.thumb, row.thumbPlace);
    thumb->setAnchorPoint(row.thumbAnchor);
    thumb->setRotation(row.thumbRotation);
    for (const Dental_Extra& extra : row.thumbExtras)
        addExtra(thumb, extra);
    // Tool_Done stays null for a tool that is not counted, so `counted` has to be checked before
    // the entry is used, as countCleaned() and Complet() do.
    if (row.counted) {
        Sprite* done = mHelper::addSprite(
            thumb, "Right_complet.png",
            Vec2(thumb->getContentSize().width / 2, thumb->getContentSize().height / 2));
        done->setVisible(false);
        Tool_Done[k] = done;
    }
    // The height from the table is saved before the thumbnail moves to its start height. In the
    // other order lightUp() would have no home height to slide it to.
    Thumb_Home_Y[k] = thumb->getPositionY();
    thumb->setPositionY(Setup.thumbStartY);
    Panel_Tools[k] = thumb;

    // A row without a drag picture is dragged with its thumbnail's picture. The sprite is a child
    // of this layer and not of the panel, so it can take TouchPoint as its position directly.
    Sprite* drag =
        mHelper::addSprite(this, row.drag.empty() ? row.thumb : row.drag, row.dragWait, row.dragZ);
    drag->setAnchorPoint(row.dragAnchor);
    drag->setVisible(false);
    Drag_Tools[k] = drag;
    addCommonToolParts(index);
}

void DentalScene::addCommonToolParts(int index) {
    const Dental_Tool& row = dentalTool(index);
    Sprite* drag = dragSprite(index);
    const float height = drag->getContentSize().height;
    // The moving parts are chosen by the thumbnail picture, not by the row's kind of work: a Fill
    // or Suction row with another thumbnail gets no shower or flow here.
    if (row.thumb == kWaterThumb) {
        ParticleSystem* shower = ParticleSystem::create("Tool1_Particle.plist");
        shower->setPosition(Vec2(295, height - 25));
        drag->addChild(shower, -1);
    } else if (row.thumb == kSuctionThumb) {
        Sprite* flow =
            mHelper::addSprite(drag, "LastFlow_Animation1.png", Vec2(3.56f, height - 90));
        flow->runAction(RepeatForever::create(Animate::create(Animation::create(
            {"LastFlow_Animation1.png", "LastFlow_Animation2.png", "LastFlow_Animation3.png"},
            0.2f))));
    }
}

void DentalScene::addLastTool() {
    // Waits far to the left at x -450, at its home height, until pressNextButton() slides it in to
    // Values.lastToolX.
    Last_Tool = mHelper::addSprite(this, "Latst_Tool.png", Vec2(-450, lastToolHome().y), 10);
    Last_Tool->setAnchorPoint(Setup.lastToolAnchor);
    Last_Ring = RingHints::createRing(this, lastRingPoint(), 1);
    Last_Ring->setScale(kRingScale);
}

// Tooth numbers count from 1, and a number outside the row falls on the nearest end: 0 gives tooth
// 1, 12 gives tooth 10. The rows must have been filled by addMouth().
Sprite* DentalScene::toothOverlay(bool upper, int number) const {
    const std::vector<Sprite*>& row = upper ? Teeth_Up : Teeth_Down;
    return row[static_cast<size_t>(std::clamp(number, 1, kTeethCount) - 1)];
}

// --- touch began -------------------------------------------------------------------

bool DentalScene::onTouchBegan(Touch* touch, Event*) {
    // The order of the tests decides who gets the touch: the awake next button, then the last
    // tool, then the unlit lamp, and the panel at the end.
    updateTouchPoint(touch);
    if (Next_Button->getOpacity() == kActive && isShown(Next_Button) &&
        Next_Button->getBoundingBox().containsPoint(TouchPoint)) {
        pressNextButton();
        return Setup.nextTakesTouch;
    }
    if (Last_Tool->getBoundingBox().containsPoint(TouchPoint)) {
        Last_Ring->setVisible(true);
        GameSound::playTap();
        Selected_Tool = kLastTool;
        return true;
    }
    // The touch that lights the lamp is used up here and picks no tool. The action test is needed
    // because the opacity can still be 0 when the fade has just been started, and a second touch
    // must not start it again.
    if (Light_Beam->getOpacity() == 0 && runsNoAction(Light_Beam)) {
        lightUp();
        return true;
    }
    pickFromPanel();
    return true;
}

void DentalScene::lightUp() {
    Hand_Hint->stopAllActions();
    Hand_Hint->setVisible(false);
    GameSound::playTap();
    Light_Beam->runAction(FadeTo::create(0.5f, 255));
    // Each thumbnail slides to its own saved height. canPick() refuses it until the slide ends,
    // since it runs an action for that time.
    for (size_t k = 0; k < Panel_Tools.size(); ++k) {
        Sprite* thumb = Panel_Tools[k];
        thumb->runAction(MoveTo::create(0.3f, Vec2(thumb->getPositionX(), Thumb_Home_Y[k])));
    }
}

bool DentalScene::pickFromPanel() {
    if (!panelOpen())
        return false;
    // TouchPoint is in this layer's space, so it goes through world space into the panel's. The
    // thumbnails are then tried in table order, and where two overlap the one with the lower index
    // is taken.
    const Vec2 panelPoint = Tool_Panel->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    for (size_t k = 0; k < Panel_Tools.size(); ++k) {
        if (canPick(static_cast<int>(k), panelPoint)) {
            pick(static_cast<int>(k));
            return true;
        }
    }
    return false;
}

bool DentalScene::canPick(int index, const Vec2& panelPoint) const {
    Sprite* thumb = Panel_Tools[static_cast<size_t>(index)];
    // A thumbnail that slides or is dimmed cannot be taken.
    if (!thumb->isVisible() || thumb->getOpacity() != kActive || !runsNoAction(thumb))
        return false;
    // The same point goes on into the thumbnail's own space, so the hit test works on the picture
    // itself and not on the wider box around a rotated thumbnail.
    return HitDetectHelper::hitTest(
        thumb, thumb->convertToNodeSpace(Tool_Panel->convertToWorldSpace(panelPoint)));
}

void DentalScene::pick(int index) {
    const Dental_Tool& row = dentalTool(index);
    GameSound::playTap();
    Sprite* drag = dragSprite(index);
    // A tool taken again while it still flies home stays in the hand.
    drag->stopAllActions();
    if (!row.staysInHolder)
        thumb(index)->setVisible(false);
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
    if (row.pickFace) {
        // Reacted stays false, so the first contact may still change this face. releaseTool()
        // brings the patient back to idle because Expression is not 0.
        Expression = 3;
        Char_expetion();
    }
    if (!row.pickSound.empty())
        Tool_Sound.start(row.pickSound);
    onToolPicked(index);
    // Has to be set before SetHint(), which reads the tool from it. The plus one keeps 0 free for
    // an empty hand; onToolPicked() still runs with the old value.
    Selected_Tool = index + 1;
    SetHint();
}

void DentalScene::pressNextButton() {
    // The endless pulse has to stop first, or it would scale the button up again. At scale 0
    // isShown() refuses further presses, while the opacity stays at kActive, so Complet() does not
    // wake the button a second time.
    Next_Button->stopAllActions();
    Next_Button->setScale(0);
    GameSound::playTap();
    for (Sprite* thumb : Panel_Tools) {
        thumb->runAction(
            Sequence::create(MoveTo::create(0.3f, Vec2(thumb->getPositionX(), kPanelOutY)),
                             CallFunc::create([thumb] { thumb->setScale(0); })));
    }
    Last_Tool->runAction(MoveTo::create(0.35f, Vec2(Values.lastToolX, lastToolHome().y)));
    Hand_Hint->stopAllActions();
    Hand_Hint->setVisible(false);
    Light_Beam->runAction(FadeTo::create(0.5f, 255));
}

// --- touch moved -------------------------------------------------------------------

void DentalScene::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Selected_Tool == kLastTool) {
        dragLastTool();
        return;
    }
    if (Selected_Tool < 1 || Selected_Tool > static_cast<int>(Table.size()))
        return;
    const int index = Selected_Tool - 1;
    // The tip has to move before the work is judged, because work() tests the tip's box; in the
    // other order it would test the finger's previous place.
    followFinger(index);
    work(index);
    // A tool that finished and left the hand has no rules of its own left.
    if (Selected_Tool == index + 1)
        afterWork(index);
}

void DentalScene::dragLastTool() {
    Last_Tool->setPosition(TouchPoint);
    Brush_Tip->setPosition(TouchPoint + lastToolTip());
    if (!Brush_Tip->getBoundingBox().containsPoint(lastRingPoint()))
        return;
    // Cleared before leaving, so further moves of the same touch do not ask for the scene again.
    // The release then skips releaseLastTool() as well.
    Selected_Tool = 0;
    leaveForGerms();
}

void DentalScene::leaveForGerms() {
    const SceneFactory factory = SceneRegistry::factoryOf(kNextScene);
    if (!factory) {
        // The germ hunt may not be built yet: the screen stays playable.
        if (!Told_Not_Built)
            engine::log("scene %s is not built yet", kNextScene);
        Told_Not_Built = true;
        return;
    }
    Scene* next = factory();
    if (!next)
        return;
    const Color3B colour = Values.fadeWhite ? Color3B::WHITE : Color3B::BLACK;
    Director::getInstance()->replaceScene(TransitionFade::create(Values.fadeSeconds, next, colour));
}

void DentalScene::followFinger(int index) {
    const Dental_Tool& row = dentalTool(index);
    Sprite* drag = dragSprite(index);
    // A limit of 0 or less switches the clamp off. With a limit of 600, a finger at y 650 moves
    // tool and tip sideways while they keep the height they had; below 600 they follow it fully
    // again.
    const bool clamped = row.clampBelowY > 0 && TouchPoint.y >= row.clampBelowY;
    if (clamped) {
        drag->setPositionX(TouchPoint.x);
        Brush_Tip->setPositionX(TouchPoint.x + row.tipOffset.x);
        return;
    }
    drag->setPosition(TouchPoint);
    Brush_Tip->setPosition(TouchPoint + row.tipOffset);
}

void DentalScene::work(int index) {
    const Dental_Tool& row = dentalTool(index);
    switch (row.work) {
        case Dental_Work::Fill:
            workWater(index, fillZone(), 1, Values.fillSeconds);
            break;
        case Dental_Work::Suction:
            workWater(index, suctionZone(), 0, Values.suctionSeconds);
            break;
        case Dental_Work::Wipe:
        case Dental_Work::Wear:
        case Dental_Work::Foam:
            workSpots(index);
            break;
        // Nothing happens here for such a tool, but onTouchMoved() still calls afterWork() for it.
        case Dental_Work::Custom:
            break;
    }
}

void DentalScene::workWater(int index, const Rect& zone, float scale, float seconds) {
    const bool inside = Brush_Tip->getBoundingBox().intersectsRect(zone);
    const bool suction = dentalTool(index).work == Dental_Work::Suction;
    // The sound is settled before the early return below, so that it is also judged again on a
    // move that takes the tip out of the zone.
    if (suction) {
        if (suctionHeard(inside))
            Tool_Sound.startUnlessPlaying(kSuctionSound);
        else
            Tool_Sound.stop();
    }
    if (!inside) {
        // The water keeps the size it reached; coming back goes on from there.
        Char_Water->stopAllActions();
        return;
    }
    if (suction)
        reactOnce(dentalTool(index).reaction);
    // The opacity is a lock: it becomes kWaterSettled when the scaling ends, and releaseTool()
    // sets kWaterFree again. The action test keeps the many moves inside the zone from restarting
    // a scaling that is under way.
    if (Char_Water->getOpacity() != kWaterFree || !runsNoAction(Char_Water))
        return;
    Water_Ring->setVisible(false);
    Sprite* water = Char_Water;
    // The duration is the full one wherever the water starts: resumed at half size, a fill of 2
    // seconds takes 2 seconds again for the remaining half.
    Char_Water->runAction(
        Sequence::create(ScaleTo::create(seconds, scale),
                         CallFunc::create([water] { water->setOpacity(kWaterSettled); })));
}

void DentalScene::workSpots(int index) {
    const Dental_Tool& row = dentalTool(index);
    for (int spot : row.spots) {
        // Cleaning a spot can finish the tool and empty the hand in the middle of the loop, see
        // toolFinished(); a tool that is no longer held must not work on further spots.
        if (Selected_Tool != index + 1)
            return;
        if (isCleaned(spot) || !reachesSpot(index, spot))
            continue;
        if (row.work == Dental_Work::Wipe)
            wipeSpot(index, spot);
        else
            wearSpot(index, spot);
    }
    playContactSound(index);
}

bool DentalScene::reachesSpot(int index, int spot) const {
    const Dental_Tool& row = dentalTool(index);
    if (!tipMeets(spot))
        return false;
    // A reach of 0 or less leaves it at the boxes. Otherwise the tip's position must also be
    // closer to the spot's than the reach: with 40, a distance of 39 counts and 40 does not.
    return row.reach <= 0 || Brush_Tip->getPosition().distance(
                                 Char_dust[static_cast<size_t>(spot)]->getPosition()) < row.reach;
}

bool DentalScene::tipMeets(int spot) const {
    return Brush_Tip->getBoundingBox().intersectsRect(
        Char_dust[static_cast<size_t>(spot)]->getBoundingBox());
}

// The tag tells it rather than the visibility, because a wiped spot is still visible while it
// falls. The tag belongs to the spot, so it holds for whichever tool comes next.
bool DentalScene::isCleaned(int spot) const {
    return Char_dust[static_cast<size_t>(spot)]->getTag() == kCleanedTag;
}

void DentalScene::wearSpot(int index, int spot) {
    const Dental_Tool& row = dentalTool(index);
    Sprite* dirt = Char_dust[static_cast<size_t>(spot)];
    reactOnce(row.reaction);
    // One step per move event that touches the spot, so the wear depends on the finger's movement
    // and not on time. The floor of 0 is applied before the cast: 10 minus 25 would otherwise wrap
    // round to 241.
    dirt->setOpacity(static_cast<uint8_t>(std::max(0, dirt->getOpacity() - row.wearStep)));
    Dust_Ring[static_cast<size_t>(spot)]->setVisible(false);
    if (row.work == Dental_Work::Foam)
        addFoam(index, spot);
    if (dirt->getOpacity() > kWornOut)
        return;
    GameSound::playEffect(kCleanSound);
    dirt->setVisible(false);
    cleanSpot(index, spot);
    dirt->setOpacity(0);
    countCleaned(index);
}

void DentalScene::addFoam(int index, int spot) {
    Sprite* dirt = Char_dust[static_cast<size_t>(spot)];
    if (!runsNoAction(dirt))
        return;
    ParticleSystem* foam = ParticleSystem::create(kFoamBurst);
    foam->setPosition(dirt->getPosition());
    addChild(foam, dentalTool(index).foamZ);
    // This delay does nothing but mark the spot as busy: while it runs, the test above lets no new
    // foam start, so a spot foams at most about once a second.
    dirt->runAction(DelayTime::create(1));
}

void DentalScene::wipeSpot(int index, int spot) {
    Sprite* dirt = Char_dust[static_cast<size_t>(spot)];
    reactOnce(dentalTool(index).reaction);
    GameSound::playEffect(kCleanSound);
    Dust_Ring[static_cast<size_t>(spot)]->setVisible(false);
    // Comes before the fall, since the burst is placed where the spot is now. It also sets the
    // tag, so the next move skips the falling spot and does not count it twice.
    cleanSpot(index, spot);
    dirt->runAction(Sequence::create(
        MoveTo::create(Values.fallSeconds, Vec2(dirt->getPositionX(), kFallToY)), Hide::create()));
    countCleaned(index);
}

void DentalScene::cleanSpot(int, int spot) {
    Sprite* dirt = Char_dust[static_cast<size_t>(spot)];
    ParticleSystem* burst = ParticleSystem::create(kCleanBurst);
    burst->setPosition(dirt->getPosition());
    addChild(burst, 20);
    dirt->setTag(kCleanedTag);
}

void DentalScene::countCleaned(int index) {
    const size_t k = static_cast<size_t>(index);
    ++Cleaned[k];
    // The test for equality is met at the last spot: with three spots the third call finishes the
    // tool. A counted row without spots is not finished here, as the count is already 1 at the
    // first test.
    if (Table[k].counted && Cleaned[k] == static_cast<int>(Table[k].spots.size()))
        toolFinished(index);
}

void DentalScene::toolFinished(int index) {
    // Tag 1 is what Complet() takes as done. The dimmed thumbnail is refused by canPick(), so a
    // finished tool cannot be taken again.
    toolDone(index)->setTag(1);
    thumb(index)->setOpacity(kDimmed);
    if (Setup.doneLeavesHand) {
        // With Selected_Tool at 0 the release does not reach releaseTool() and goHome(), so the
        // thumbnail has to be shown, and the drag sprite moved out of the way, here.
        thumb(index)->setVisible(true);
        dragSprite(index)->setPosition(Vec2(-1000, -800));
        Selected_Tool = 0;
        Tool_Sound.stop();
    }
    Complet();
}

void DentalScene::playContactSound(int index) {
    const Dental_Tool& row = dentalTool(index);
    if (row.contactSound.empty())
        return;
    bool touching = false;
    // Contact is judged by the boxes alone, without the row's reach, so a tool with a reach can be
    // heard before it is near enough to clean. With `soundOnUncleanedOnly`, cleaned spots are
    // silent.
    for (int spot : row.spots) {
        if (tipMeets(spot) && (!row.soundOnUncleanedOnly || !isCleaned(spot)))
            touching = true;
    }
    if (touching)
        Tool_Sound.startUnlessPlaying(row.contactSound);
    else
        Tool_Sound.stop();
}

// --- the patient ---------------------------------------------------------------------

void DentalScene::reactOnce(Dental_Reaction reaction) {
    if (reaction == Dental_Reaction::None || Reacted)
        return;
    // Holds until releaseTool() clears it. Moves arrive many times per contact, and without it the
    // face and the voice would start again at each one.
    Reacted = true;
    static constexpr std::array<int, 4> kFaceOf{0, 1, 2, 3};
    Expression = kFaceOf[static_cast<size_t>(reaction)];
    Char_expetion();
}

void DentalScene::Char_idel() {
    Expression = 0;
    Mood.backToIdle();
}

void DentalScene::Char_expetion() {
    static constexpr std::array<std::array<const char*, 2>, 3> kFaces{{
        {"Pain_Step_1", "Pain_Step_2"},
        {"Sad_Step_1", "Sad_Step_2"},
        {"Weired_Step_1", "Weired_Step_2"},
    }};
    // Only 1 to 3 have a face, stored one lower: Expression 2 takes row 1, the Sad pair. Other
    // values clear the animation and the voice instead of reading outside the table.
    if (Expression < 1 || Expression > 3) {
        Char_Skeleton->clearTracks();
        Mood.stopVoice();
        return;
    }
    const auto& face = kFaces[static_cast<size_t>(Expression - 1)];
    Mood.express(face[0], face[1]);
    // The third face has no voice; for the first two playVoice() still decides by chance.
    if (Values.voices && Expression <= 2)
        playVoice();
}

// The remainders of five that are even, 0, 2 and 4, let the voice sound; 1 and 3 keep the patient
// silent.
void DentalScene::playVoice() {
    // Three chances in five.
    if (engine::random().next() % 5 % 2 != 0)
        return;
    if (Selected_Charater <= 2)
        Mood.speak(mHelper::numbered("Man%d.mp3", engine::random().nextInt(1, 3)));
    else
        Mood.speak(mHelper::numbered("Girl_%d.mp3", engine::random().nextInt(1, 2)));
}

// --- hints and completion ------------------------------------------------------------

void DentalScene::SetHint() {
    const int index = Selected_Tool - 1;
    if (index < 0 || index >= static_cast<int>(Table.size()))
        return;
    const Dental_Tool& row = dentalTool(index);
    // A tool without a hint text gets no rings either, since the return comes before both ring
    // blocks.
    if (row.hint.empty())
        return;
    ClinicScene::SetHint(row.hint, Values.hintRocks ? Hint_Style::Rocking : Hint_Style::Plain);
    if (isWaterTool(index)) {
        Water_Ring->setPosition(Char_Water->getPosition());
        Water_Ring->setVisible(true);
    }
    for (int spot : row.spots) {
        Sprite* dirt = Char_dust[static_cast<size_t>(spot)];
        if (isCleaned(spot) || !dirt->isVisible())
            continue;
        ParticleSystem* ring = Dust_Ring[static_cast<size_t>(spot)];
        // Placed anew each time, so the ring is right even when the spot has moved since
        // addMouth() created it.
        ring->setPosition(dirt->getPosition());
        ring->setVisible(true);
    }
}

void DentalScene::Complet() {
    for (size_t k = 0; k < Table.size(); ++k) {
        // Tools that are not counted are passed over, so a table without counted tools is complete
        // at the first call.
        if (Table[k].counted && Tool_Done[k]->getTag() != 1)
            return;
    }
    // This method runs after each finished tool and again when a tool is home, so an awake button
    // has to be left alone; otherwise a second pulse would be started on top of the first.
    if (Next_Button->getOpacity() == kActive)
        return;
    if (Setup.nextWaitsForIdle && !runsNoAction(Next_Button))
        return;
    Next_Button->setOpacity(kActive);
    // The pulse swings between 0.6 and 0.8, the scale the button was built with. A step of 0.25
    // makes one full swing last half a second.
    Next_Button->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(Values.pulseStep, 0.6f), ScaleTo::create(Values.pulseStep, 0.8f))));
}

// --- touch ended ---------------------------------------------------------------------

void DentalScene::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    Tool_Sound.stop();
    if (Selected_Tool == kLastTool)
        releaseLastTool();
    else if (Selected_Tool >= 1 && Selected_Tool <= static_cast<int>(Table.size()))
        releaseTool(Selected_Tool - 1);
    // Cleared after the release, so onToolReleased() still finds the released tool in
    // Selected_Tool.
    Selected_Tool = 0;
}

void DentalScene::releaseLastTool() {
    Last_Ring->setVisible(false);
    Last_Tool->setPosition(lastToolHome());
}

void DentalScene::releaseTool(int index) {
    Water_Ring->setVisible(false);
    if (Expression != 0 || Reacted) {
        Reacted = false;
        Char_idel();
    }
    // A hint animation that is still running has to stop first, or it could open the bubble again
    // after the scale is set to 0.
    Hint_Bubble->stopAllActions();
    Hint_Bubble->setScaleY(0);
    Hint_Bubble->setRotation(0);
    for (ParticleSystem* ring : Dust_Ring)
        ring->setVisible(false);
    if (isWaterTool(index)) {
        // The other water tool may act again.
        Char_Water->stopAllActions();
        Char_Water->setOpacity(kWaterFree);
    }
    onToolReleased(index);
    goHome(index);
}

void DentalScene::goHome(int index) {
    const Dental_Tool& row = dentalTool(index);
    Sprite* drag = dragSprite(index);
    Sprite* holder = thumb(index);
    // The thumbnail's position is in the panel's space and the drag sprite's in this layer's.
    // Using one for the other relies on the panel staying at (0, 0) and unscaled.
    const Vec2 home = holder->getPosition();
    // Captured by value, because it may run after this method has returned. If pick() takes the
    // tool again in flight, the action is stopped and this does not run.
    auto arrive = [this, drag, holder, staysInHolder = row.staysInHolder, picture = row.thumb] {
        drag->setVisible(false);
        if (staysInHolder)
            holder->setTexture(picture);
        else
            holder->setVisible(true);
        // Asked again on arrival: with `nextWaitsForIdle`, the call made when the tool finished
        // may have been turned away because the button was busy.
        Complet();
    };
    if (Values.returnsAtOnce) {
        drag->setPosition(home);
        arrive();
        return;
    }
    // The time follows from the distance, so a tool flies home at the same speed from anywhere:
    // 500 units take half a second.
    const float seconds = drag->getPosition().distance(home) / kToolSpeed;
    drag->runAction(Sequence::create(MoveTo::create(seconds, home), CallFunc::create(arrive)));
}

bool DentalScene::isWaterTool(int index) const {
    const Dental_Work kind = dentalTool(index).work;
    return kind == Dental_Work::Fill || kind == Dental_Work::Suction;
}

// --- back key ------------------------------------------------------------------------

void DentalScene::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back)
        return;
    // Touches are switched off first, so that no tool can be picked while the screen is being
    // left.
    setTouchOff();
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}
