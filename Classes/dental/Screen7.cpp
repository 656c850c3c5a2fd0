/*
 * Runs a treatment in which a mask, a brush and a polisher add their own behaviour to the shared
 * DentalScene tools. setup() describes the tools and spots, addScreenNodes() adds twenty invisible
 * teeth and the tool decorations, and afterWork() passes control to the handler of the tool in
 * use. Two opacities carry state: the background's value locks the screen while the mask works,
 * and the stain's value falls with each tooth polished until the polisher is done.
 */
#include "dental/Screen7.h"

#include <algorithm>
#include <tuple>

#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "dental/DentalCues.h"
#include "dental/DentalRows.h"
#include "dental/DentalTools.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Screen7, SceneVariants::clinic(6));

namespace {

constexpr const char* kBrushRest = "Scree2_Thumb_Tool1_1.png";
constexpr Vec2 kMaskOnMouth{384, 362};
/// Each polished tooth takes this much off the stain; all twenty are needed.
constexpr int kPolishStep = 12;
// Assuming a full start of 255, nineteen teeth leave 255 - 228 = 27, still too much, and the
// twentieth leaves 15, which is below this limit. Changing the step, the limit or the number of
// teeth means checking this sum again.
constexpr int kStainGone = 20;

// Index = tooth number - 1.
constexpr std::array<Vec2, Screen7::kTeethPerRow> kUpperTeeth{{{540.5f, 511},
                                                               {527.5f, 539},
                                                               {492, 556.5f},
                                                               {454.5f, 565.5f},
                                                               {413.5f, 569},
                                                               {242, 510.5f},
                                                               {256, 540.5f},
                                                               {291, 557},
                                                               {327.5f, 563},
                                                               {368.5f, 569}}};
// Numbered from the opposite side to the upper row: 1 to 5 run from the left edge towards the
// middle, 6 to 10 from the right edge.
constexpr std::array<Vec2, Screen7::kTeethPerRow> kLowerTeeth{{{247, 457},
                                                               {248, 424},
                                                               {279, 405},
                                                               {319.5f, 391},
                                                               {363.5f, 382},
                                                               {531.5f, 456.5f},
                                                               {530.5f, 421.5f},
                                                               {498.5f, 402.5f},
                                                               {459.5f, 390.5f},
                                                               {415.5f, 382}}};

}  // namespace

Scene* Screen7::createScene() {
    return createSceneOf<Screen7>("Screen7");
}

Screen7* Screen7::create() {
    return createLayer<Screen7>();
}

// The position in dustPlaces is the spot number that the tools' spots lists refer to, so
// reordering the places moves the work to other tools.
DentalScene::Screen_Setup Screen7::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen7;
    setup.dustPicture = "Screen7_Dust%d.png";
    setup.dustPlaces = {{382, 484.5f}, {311, 397.5f}, {281.5f, 563.8f},
                        {405, 577.5f}, {384, 496},    {384, 473.5f}};
    setup.dustRingZ = 1;
    setup.nextZ = 5;
    setup.idleAtStart = false;

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool foam = DentalTools::foam({102, 104}, {0, 150}, {1, 2, 3});
    foam.thumbExtras.front().z = -1;
    foam.pickFace = true;
    foam.reach = 25;

    Dental_Tool mask = DentalRows::counted("Scree7_Thumb_Tool1.png", "Scree7_Thumb_Tool1_use.png",
                                           {268.5f, 61.5f}, "Hint_thumb_21.png");
    mask.dragAnchor = {0.5f, 0.8f};
    mask.tipOffset = {0, 165};
    mask.clampBelowY = 600;
    mask.work = Dental_Work::Custom;
    mask.spots = {kOxygenSpot};
    mask.reaction = Dental_Reaction::None;

    // The brush is not given custom work, unlike the mask and the polisher. Its cleaning stays
    // with the base class, and this screen adds the effects.
    Dental_Tool brush = DentalRows::counted(kBrushRest, "", {401.5f, 235}, "Hint_thumb_5.png");
    brush.dragAnchor = {0.5f, 0.3f};
    brush.pickFace = false;
    brush.tipOffset = {60, 90};
    brush.spots = {kBrushSpot};

    // The polisher's spot is the stain: its ring marks the whole mouth.
    Dental_Tool polisher =
        DentalRows::counted("Scree7_Thumb_Tool2.png", "", {593.5f, 202.5f}, "Hint_thumb_22.png");
    polisher.dragAnchor = {0.5f, 0.3f};
    polisher.tipOffset = {-80, 140};
    polisher.work = Dental_Work::Custom;
    polisher.spots = {kStain};
    polisher.reaction = Dental_Reaction::None;

    Dental_Tool suction = DentalTools::suction({743.5f, 277.5f});
    suction.pickFace = false;

    // The order has to agree with the indexes given to thumb(), dragSprite() and toolFinished(),
    // such as Oxygen for the mask.
    setup.tools = {water, foam, mask, brush, polisher, suction};
    return setup;
}

bool Screen7::init() {
    return initDental(setup());
}

void Screen7::addScreenNodes() {
    addDummyTeeth();
    addTools();
}

// These teeth are touch areas for the polisher, not pictures to be seen. Opacity 0 hides them but
// keeps their bounding boxes, which polishTooth() tests.
void Screen7::addDummyTeeth() {
    for (int k = 0; k < kTeethPerRow; ++k) {
        const size_t i = static_cast<size_t>(k);
        Upper_Teeth[i] = mHelper::addSprite(
            this, mHelper::numbered("Dumy_Char_Up_teeth_%d.png", k + 1), kUpperTeeth[i], 2);
        Lower_Teeth[i] = mHelper::addSprite(
            this, mHelper::numbered("Dumy_Char_Down_teeth_%d.png", k + 1), kLowerTeeth[i], 5);
        Upper_Teeth[i]->setOpacity(0);
        Lower_Teeth[i]->setOpacity(0);
    }
}

void Screen7::addTools() {
    // Shadows standing on the middle of their thumbnail's bottom edge.
    for (auto [index, picture, dy, scale] :
         {std::tuple{Oxygen, "Scree7_Thumb_Tool1_shadow.png", -10.0f, 0.0f},
          std::tuple{Brush, "Scree2_Thumb_Shadow1.png", 0.0f, 1.0f},
          std::tuple{Polisher, "Scree7_Thumb_Tool2_shadow.png", 0.0f, 1.0f}}) {
        // The tuples in the list above must all have the same type, which is why the numbers are
        // written as floats; a plain 0 would not compile. The shadow of the mask gets scale 0, so
        // it does not show.
        Sprite* holder = thumb(index);
        Sprite* shadow =
            mHelper::addSprite(holder, picture, Vec2(holder->getContentSize().width / 2, dy), -1);
        shadow->setScale(scale);
    }

    // kBrushRest is also the thumbnail picture in setup(), so the brush looks the same at rest in
    // both places.
    Brush_Effects.attach(
        dragSprite(Brush),
        {"Sprey_smok.plist", {170, -50}, kBrushRest, "Scree2_Thumb_Tool1_2.png", "Tool1.mp3"});

    Sprite* polisher = dragSprite(Polisher);
    polisher->setRotation(-20);
    // Created at the origin and placed afterwards, because its position depends on its own height.
    // As a child of the polisher it shares the tilt of -20.
    Sprite* head = mHelper::addSprite(polisher, "Scree7_Thumb_Tool2_use.png", Vec2(), -1);
    const Size size = polisher->getContentSize();
    // For a polisher of 100 by 200 and a head 60 high this gives (50 - 20, 100 + 60 - 5) = (30,
    // 155), in the polisher's own coordinates.
    head->setPosition(
        Vec2(size.width / 2 - 20, size.height / 2 + head->getContentSize().height - 5));
}

// number runs from 1 to 10 and is not checked; 0 would become a huge index after the cast. The
// same holds for lowerTooth().
Sprite* Screen7::upperTooth(int number) const {
    return Upper_Teeth[static_cast<size_t>(number - 1)];
}

Sprite* Screen7::lowerTooth(int number) const {
    return Lower_Teeth[static_cast<size_t>(number - 1)];
}

// --- touch began ---------------------------------------------------------------

bool Screen7::isOxygenAtWork() const {
    // The background's opacity is the flag itself: putMaskOn() sets it and Reset_Oxg() puts back
    // 255. Other code that changes this opacity in between would lift the lock early.
    return background()->getOpacity() == kOxygenBusy;
}

bool Screen7::onTouchBegan(Touch* touch, Event* event) {
    if (isOxygenAtWork())
        return false;
    return DentalScene::onTouchBegan(touch, event);
}

// --- the tools of this screen --------------------------------------------------

void Screen7::afterWork(int index) {
    if (index == Oxygen)
        putMaskOn();
    else if (index == Brush)
        Brush_Effects.update(tipMeets(kBrushSpot), isCleaned(kBrushSpot), Tool_Sound);
    else if (index == Polisher)
        polish();
}

void Screen7::onToolReleased(int index) {
    // Ends the effects that update() may have started during the drag.
    if (index == Brush)
        Brush_Effects.release();
}

// Starts when the tip's box covers the centre of the spot's ring. The spot is tagged as cleaned at
// the very end, in Reset_Oxg(), so until then the busy background is what holds off new touches.
void Screen7::putMaskOn() {
    if (isCleaned(kOxygenSpot) ||
        !getBrushTip()->getBoundingBox().containsPoint(dustRing(kOxygenSpot)->getPosition()))
        return;
    Oxygen_Sound.start("OxygenMask.mp3");
    background()->setOpacity(kOxygenBusy);
    Char_idel();
    dustRing(kOxygenSpot)->setVisible(false);
    dragSprite(Oxygen)->setPosition(kMaskOnMouth);
    // The mask stays on the mouth: the rest of this touch and its release
    // leave it there.
    Selected_Tool = 0;
    // The spot fades in three steps, to 200, 150 and 0, each a pause of 0.2 and a fade of 0.5
    // seconds. The mask therefore works for 3 * 0.7 = 2.1 seconds before Reset_Oxg() runs.
    dust()[kOxygenSpot]->runAction(Sequence::create(
        DelayTime::create(0.2f), FadeTo::create(0.5f, 200), DelayTime::create(0.2f),
        FadeTo::create(0.5f, 150), DelayTime::create(0.2f), FadeTo::create(0.5f, 0),
        CallFunc::create([this] { Reset_Oxg(); })));
}

// Ends what putMaskOn() began. Touches are accepted again from here, while the mask is still
// flying home.
void Screen7::Reset_Oxg() {
    Oxygen_Sound.stop();
    background()->setOpacity(255);
    Sprite* spot = dust()[kOxygenSpot];
    spot->setVisible(false);
    DentalCues::collapseHint(getHintBubble());
    DentalCues::sparkle(this, spot->getPosition(), 5);
    spot->setTag(kCleanedTag);

    Sprite* holder = thumb(Oxygen);
    const float seconds = DentalCues::flyHomeElastic(dragSprite(Oxygen), holder->getPosition());
    // The thumbnail waits for the length of the flight, so it does not appear before the mask is
    // back.
    holder->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
    // The mask may be the last tool done: Next must light now, not on the
    // next release.
    toolFinished(Oxygen);
}

// Goes through all twenty teeth on each call, so one wide contact can polish several. The end is
// read from the stain's opacity rather than from a count of teeth.
void Screen7::polish() {
    for (int k = 0; k < kTeethPerRow; ++k) {
        const size_t i = static_cast<size_t>(k);
        for (Sprite* tooth : {Lower_Teeth[i], Upper_Teeth[i]})
            polishTooth(tooth);
    }
    Sprite* stain = dust()[kStain];
    // The visibility test keeps the finish from running twice, as the opacity stays below the
    // limit afterwards.
    if (stain->getOpacity() >= kStainGone || !stain->isVisible())
        return;
    DentalCues::sparkle(this, stain->getPosition(), 20);
    stain->setVisible(false);
    toolFinished(Polisher);
}

// Any overlap of the two boxes is enough. Returns true when this call polished the tooth, false if
// it was done before or out of reach.
bool Screen7::polishTooth(Sprite* tooth) {
    if (tooth->getTag() == kPolishedTag ||
        !getBrushTip()->getBoundingBox().intersectsRect(tooth->getBoundingBox()))
        return false;
    dustRing(kStain)->setVisible(false);
    // Each tooth counts once; without the tag, rubbing a single tooth would wear the whole stain
    // away.
    tooth->setTag(kPolishedTag);
    Sprite* stain = dust()[kStain];
    // The sum is done in int and held at 0 before the cast. Otherwise a value such as 5 - 12 = -7
    // would wrap to 249 and bring the stain back almost in full.
    stain->setOpacity(static_cast<uint8_t>(std::max(0, stain->getOpacity() - kPolishStep)));
    return true;
}
