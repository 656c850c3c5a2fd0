/*
 * Builds a cleaning scene from a table of tools and adds two kinds of work of its own: cream that
 * covers two spots and pliers that pull a loose tooth. Both start in afterWork, when the tool's
 * tip meets its target. The cream finishes after its second spot. The pliers take two touches: the
 * first closes them on the tooth and lets go of the tool, and from then on onTouchBegan accepts
 * nothing but a tap on the tooth, which pulls it.
 */
#include "dental/Screen_3.h"

#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "dental/DentalCues.h"
#include "dental/DentalRows.h"
#include "dental/DentalTools.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Screen_3, SceneVariants::clinic(6));

namespace {

// The setup's spots and the loop and finish count in spreadCream all come from this list; cream()
// must know a cover for each entry.
constexpr std::array<int, 2> kCreamSpots{1, 2};
constexpr const char* kCreamSound = "sc3_kremica.mp3";
// Seconds: the cream stays for 5 and then fades for 2, so it is gone 7 seconds after it was
// spread.
constexpr float kCreamStays = 5;
constexpr float kCreamFades = 2;
constexpr const char* kGripPicture = "Scree3_Tool4_2.png";

}  // namespace

Scene* Screen_3::createScene() {
    return createSceneOf<Screen_3>("Screen_3");
}

Screen_3* Screen_3::create() {
    return createLayer<Screen_3>();
}

DentalScene::Screen_Setup Screen_3::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen_3;
    setup.dustPicture = "Screen3_Dust%d.png";
    setup.dustPlaces = {{359, 577},    {454.5f, 397.5f}, {448.5f, 566},
                        {311.5f, 390}, {282.5f, 563.5f}, {239, 432.5f},
                        {406.5f, 389}, {405, 576},       {273, 414}};
    setup.dustZ = {0, 0, 1};
    setup.dustRingZ = 1;
    setup.idleAtStart = false;

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool brush = DentalRows::counted("Scree1_Thumb_Tool5.png", "Scree1_Tool5_1.png",
                                            {147.5f, 208.5f}, "Hint_thumb_2.png");
    brush.dragAnchor = {0.6f, 0.2f};
    brush.thumbExtras = {DentalRows::standingBehind("Scree1_Thumb_Tool5_shadow.png", {114, -7}),
                         {"Scree1_Tool5_1.png", {-10, -50}, true, -1}};
    brush.pickSound = "Tool12.mp3";
    brush.tipOffset = {-140, 130};
    brush.spots = {kBrushSpot};

    Dental_Tool cream = DentalRows::counted("Scree3_Thumb_Tool3.png", "Scree3_Tool3.png",
                                            {280, 203.5f}, "Hint_thumb_8.png");
    cream.dragAnchor = {0.5f, 0.3f};
    cream.thumbExtras = {DentalRows::standingBehind("Scree3_Thumb_Tool_3Shadow.png", {54, -12})};
    cream.tipOffset = {0, 125};
    // Custom work: spreadCream marks the spots and counts them.
    cream.work = Dental_Work::Custom;
    cream.spots = {kCreamSpots.begin(), kCreamSpots.end()};
    cream.reaction = Dental_Reaction::Sad;

    // Starts from the shared foam tool and overrides what differs here, so these lines must come
    // after the call.
    Dental_Tool foam = DentalTools::foam({360, 219.5f}, {0, 170}, {4, 5, 6, 7});
    foam.drag = "Scree2_Tool3.png";
    foam.dragAnchor = {0.6f, 0.2f};
    foam.thumbExtras = {DentalRows::standingBehind("Scree1_Thumb_Tool5_shadow.png", {30, -5})};
    foam.pickFace = true;
    foam.soundOnUncleanedOnly = false;

    // The pliers mark no spot: the pointing hand shows the tooth once they
    // hold it.
    Dental_Tool pliers =
        DentalRows::counted("Scree3_Tool4_1.png", kGripPicture, {458, 222.5f}, "Hint_thumb_9.png");
    pliers.dragAnchor = {0.6f, 0.2f};
    pliers.thumbExtras = {DentalRows::standingBehind("Scree3_Tool4_shadow.png", {90, -5})};
    pliers.tipOffset = {-5, 165};
    // Custom work without spots: gripTooth tests the loose tooth itself.
    pliers.work = Dental_Work::Custom;

    Dental_Tool dryer =
        DentalRows::counted("Scree3_Tool6.png", "", {643.5f, 119.5f}, "Hint_thumb_10.png");
    dryer.thumbAnchor = {0.6f, 0.85f};
    dryer.dragAnchor = {0.6f, 0.85f};
    dryer.pickSound = "Kelmo_hair dryer.mp3";
    dryer.tipOffset = {-155, 103};
    dryer.clampBelowY = 600;
    dryer.spots = {kDryerSpot};

    Dental_Tool suction = DentalTools::suction({753.5f, 282.5f});
    suction.pickFace = false;

    setup.tools = {water, brush, cream, foam, pliers, dryer, suction};
    return setup;
}

DentalPliers::Grip Screen_3::toothGrip() {
    return {{292.05f, 571.76f}, 180, {337.39f, 350}};
}

bool Screen_3::init() {
    return initDental(setup());
}

void Screen_3::addScreenNodes() {
    thumb(Brush)->setScale(0.9f);
    Sprite* brush = dragSprite(Brush);
    // Positions inside a sprite count from its lower edge, so the height is used to place the
    // parts down from the top.
    const float brushHeight = brush->getContentSize().height;
    mHelper::addSprite(brush, "Scree1_Tool5_1.png", Vec2(-10, brushHeight - 50), -1);
    ParticleSystem* smoke = ParticleSystem::create("Sprey_smok.plist");
    smoke->setPosition(Vec2(15, brushHeight - 30));
    smoke->setVisible(false);
    // Smoke and hot air are children of the drag sprites and so travel with the tool.
    brush->addChild(smoke);

    Sprite* dryerThumb = thumb(Dryer);
    Sprite* dryerShadow =
        mHelper::addSprite(dryerThumb, "Scree3_Tool6_shadow.png",
                           Vec2(35 + dryerThumb->getContentSize().width / 2, 705), -1);
    dryerShadow->setAnchorPoint(Vec2(0.5f, 0));
    Sprite* dryer = dragSprite(Dryer);
    ParticleSystem* hotAir = ParticleSystem::create("smok.plist");
    hotAir->setPosition(Vec2(25, dryer->getContentSize().height - 30));
    dryer->addChild(hotAir, -1);

    // The covers lie ready but hidden over the two cream spots; spreadCream shows them.
    Creams[0] = mHelper::addSprite(this, "Scree3_Use_Tool3_1.png", Vec2(444, 568), 1);
    Creams[1] = mHelper::addSprite(this, "Scree3_Use_Tool3_1.png", Vec2(448.5f, 394), 1);
    Creams[1]->setRotation(-40);
    for (Sprite* cover : Creams)
        cover->setVisible(false);

    // The hand hint goes along because it points at the tooth once the pliers hold it.
    Pliers_Hold.attach(dragSprite(Pliers), thumb(Pliers), getHandHint());
    getBrushTip()->setLocalZOrder(10);
}

// The order is crossed: spot 1 at (454.5, 397.5) belongs to Creams[1] at (448.5, 394), and spot 2
// at (448.5, 566) to Creams[0] at (444, 568).
Sprite* Screen_3::cream(int spot) const {
    return spot == 1 ? Creams[1] : Creams[0];
}

// --- the tools of this screen --------------------------------------------------

void Screen_3::afterWork(int index) {
    if (index == Cream)
        spreadCream();
    else if (index == Pliers)
        gripTooth();
}

void Screen_3::spreadCream() {
    for (int spot : kCreamSpots) {
        // Skipping cleaned spots keeps Cream_Count from counting one twice while the tip rests on
        // it.
        if (isCleaned(spot) || !tipMeets(spot))
            continue;
        reactOnce(Dental_Reaction::Sad);
        ++Cream_Count;
        Sprite* dirt = dust()[static_cast<size_t>(spot)];
        dirt->setTag(kCleanedTag);
        dirt->setVisible(false);
        dustRing(spot)->setVisible(false);
        GameSound::playEffect(kCreamSound);
        Sprite* cover = cream(spot);
        cover->setVisible(true);
        cover->runAction(
            Sequence::create(DelayTime::create(kCreamStays), FadeTo::create(kCreamFades, 0)));
        // Tested inside the loop, right after the count grows, so the tool is reported once, at
        // the second spot.
        if (Cream_Count == static_cast<int>(kCreamSpots.size()))
            toolFinished(Cream);
    }
}

void Screen_3::gripTooth() {
    // Once the pliers hold the tooth, a further call must not grip it again.
    if (Pliers_Hold.isHolding() || !tipMeets(kLooseTooth))
        return;
    dragSprite(Pliers)->setTexture(kGripPicture);
    Pliers_Hold.grip(dust()[kLooseTooth], toothGrip());
    DentalCues::collapseHint(getHintBubble());
    Expression = 1;
    Char_expetion();
    // The pliers stay on the tooth: the rest of this touch and its release
    // leave them there.
    Selected_Tool = 0;
}

bool Screen_3::onTouchBegan(Touch* touch, Event* event) {
    // The base scene gets a new touch only while the pliers are free.
    if (!Pliers_Hold.isHolding())
        return DentalScene::onTouchBegan(touch, event);
    // While the pliers hold, only the tap on the tooth counts.
    updateTouchPoint(touch);
    if (Pliers_Hold.touchesTooth(TouchPoint))
        pullTooth();
    // A tap beside the tooth is claimed too and does nothing, so no other tool can be picked up in
    // the meantime.
    return true;
}

void Screen_3::pullTooth() {
    // Characters up to 2 use the first set of voices, the others the second; a drawn 2 gives
    // Man2.mp3 or Girl_2.mp3.
    const char* voice = Selected_Charater <= 2 ? "Man%d.mp3" : "Girl_%d.mp3";
    Mood.speak(mHelper::numbered(voice, engine::random().nextInt(1, 3)));
    // The callback puts the character back to idle. Finishing the tool is left outside it and does
    // not depend on it.
    Pliers_Hold.pull([this] {
        Reacted = false;
        Char_idel();
    });
    toolFinished(Pliers);
}
