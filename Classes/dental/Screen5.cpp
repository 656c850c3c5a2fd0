/*
 * Runs a teeth screen in which three tools have work of their own on top of the table that setup
 * gives to DentalScene. afterWork sends a syringe, cream or tweezers drag to its handler, which
 * marks the spots it deals with as cleaned and calls toolFinished when its count is full. The
 * syringe works in two steps: a drag places it, then a separate touch with no tool in the hand
 * pushes it. Syringe_Target and Held_Spot carry the spot from one step to the next, so they must
 * be set before the later step runs.
 */
#include "dental/Screen5.h"

#include <tuple>

#include "core/GameSound.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "dental/DentalCues.h"
#include "dental/DentalRows.h"
#include "dental/DentalTools.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Screen5, SceneVariants::clinic(6));

namespace {

constexpr std::array<int, 2> kSyringeSpots{3, 4};
constexpr std::array<int, 2> kCreamSpots{1, 2};
// Tighter than merely touching the spot: a tip 19 away from the dirt's position spreads cream, one
// 20 away does not.
constexpr float kCreamReach = 20;
constexpr const char* kPluckSound = "plucker.mp3";
constexpr const char* kTweezersOpen = "Scree5_Thumb_Tool4_2.png";
constexpr const char* kTweezersShut = "Scree5_Thumb_Tool4.png";
// Both plate places share the same height, so the plate slides in sideways from the left.
constexpr Vec2 kPlateAway{-200, 379.72f};
constexpr Vec2 kPlateIn{104.96f, 379.72f};
constexpr Vec2 kMouthCentre{383, 484.5f};
// In the plate's own coordinates, since the bits are its children and travel with it.
constexpr std::array<Vec2, Screen5::kBits> kPlateBitPlaces{
    {{128.57f, 64.48f}, {98.57f, 84.48f}, {138.57f, 44.48f}, {178.57f, 84.48f}}};

/// Where the syringe sits on each of its spots, and where the hand points.
struct Syringe_Spot {
    Vec2 syringe;
    Vec2 pointer;
};
// Paired by index with kSyringeSpots: the first entry is for spot 3, the second for spot 4.
// Reordering one array means reordering the other.
constexpr std::array<Syringe_Spot, 2> kSyringeOn{
    {{{330, 377}, {360, 287}}, {{277.67f, 405}, {307.67f, 325}}}};

}  // namespace

Scene* Screen5::createScene() {
    return createSceneOf<Screen5>("Screen5");
}

Screen5* Screen5::create() {
    return createLayer<Screen5>();
}

DentalScene::Screen_Setup Screen5::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen5;
    setup.dustPicture = "Screen5_Dust%d.png";
    // The index is the spot number. The spray takes 0, the cream 1 and 2, the syringe 3 and 4, the
    // ice 5 and the tweezers 6 to 9, so each place belongs to exactly one tool.
    setup.dustPlaces = {{380, 502.5f}, {489.5f, 478},    {459.5f, 514},    {329, 465.5f},
                        {282, 502.5f}, {292.5f, 389.5f}, {404.5f, 572.5f}, {356, 394},
                        {424, 400.5f}, {494, 410}};
    setup.dustRingZ = 1;
    setup.thumbStartY = -600;
    setup.nextZ = 5;
    setup.lastToolAnchor = {0.8f, 0.8f};

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool syringe =
        DentalRows::counted("Scree5_Thumb_Tool2.png", "Scree5_Use_Tool2_Part1.png", {111.91f, 180},
                            "Hint_thumb_12.png");
    syringe.tipOffset = {0, 100};
    // The rows marked Custom are the syringe, the cream and the tweezers, the same three that
    // afterWork handles. A further Custom tool needs a case there.
    syringe.work = Dental_Work::Custom;
    syringe.spots = {kSyringeSpots.begin(), kSyringeSpots.end()};

    Dental_Tool spray =
        DentalRows::counted("Scree1_Thumb_Tool4.png", "", {200, 105}, "Hint_thumb_15.png");
    spray.thumbAnchor = {0.75f, 0.78f};
    spray.dragAnchor = {0.75f, 0.78f};
    spray.thumbExtras = {DentalRows::behind("Scree1_Thumb_Tool4_shadow.png", {164.5f, 869})};
    spray.pickSound = "cs5_spray1.mp3";
    spray.tipOffset = {0, 170};
    spray.clampBelowY = 600;
    spray.spots = {0};
    spray.wearStep = 2;

    Dental_Tool ice =
        DentalRows::counted("Scree5_Thumb_Tool3.png", "", {350, 170}, "Hint_thumb_13.png");
    ice.spots = {5};
    ice.contactSound = "ice_move.mp3";

    Dental_Tool cream =
        DentalRows::counted("Scree3_Thumb_Tool3.png", "", {494.78f, 200}, "Hint_thumb_1.png");
    cream.thumbExtras = {DentalRows::behind("Scree3_Thumb_Tool_3Shadow.png", {54, -8})};
    cream.tipOffset = {0, 80};
    cream.work = Dental_Work::Custom;
    cream.spots = {kCreamSpots.begin(), kCreamSpots.end()};
    cream.reaction = Dental_Reaction::Weird;

    Dental_Tool tweezers = DentalRows::counted("Scree5_Thumb_Tool4.png", kTweezersOpen,
                                               {622.13f, 220}, "Hint_thumb_14.png");
    tweezers.dragAnchor = {0.5f, 0.1f};
    tweezers.pickFace = false;
    tweezers.tipOffset = {0, 210};
    tweezers.work = Dental_Work::Custom;
    tweezers.spots = {6, 7, 8, 9};
    tweezers.reaction = Dental_Reaction::None;

    Dental_Tool suction = DentalTools::suction({743.5f, 277.5f});
    suction.pickFace = false;

    // Other methods use names such as Ice and Tweezers as indexes into these rows, so the order
    // here must stay in step with them.
    setup.tools = {water, syringe, spray, ice, cream, tweezers, suction};
    return setup;
}

bool Screen5::init() {
    return initDental(setup());
}

void Screen5::addScreenNodes() {
    // Shadows placed by the thumbnail's own size.
    for (auto [index, picture, dy, z] :
         {std::tuple{Ice, "Scree5_Thumb_Tool3_shadow.png", -10.0f, -1},
          std::tuple{Tweezers, "Scree5_Thumb_Tool4_shadow.png", 0.0f, 0}}) {
        Sprite* holder = thumb(index);
        mHelper::addSprite(holder, picture, Vec2(holder->getContentSize().width / 2, dy), z);
    }

    Syringe_Parts.attach(
        dragSprite(Syringe),
        {"Scree5_Use_Tool2_Part3.png", {2, -78}, "Scree5_Use_Tool2_Part2.png", {0, 0}});
    Sprite* spray = dragSprite(Spray);
    ParticleSystem* mist = ParticleSystem::create("Tool4_Particle.plist");
    mist->setPosition(Vec2(180, spray->getContentSize().height - 10));
    spray->addChild(mist);

    Sprite* tweezers = dragSprite(Tweezers);
    // One sprite stands for whichever bit is held: pluckSpot swaps its picture, so the one loaded
    // here is only a start value.
    Held_Bit = mHelper::addSprite(
        tweezers, "Screen5_Dust8.png",
        Vec2(tweezers->getContentSize().width / 2, tweezers->getContentSize().height));
    Held_Bit->setVisible(false);
    Plate = mHelper::addSprite(this, "Screen5_plate.png", kPlateAway, 5);
    for (size_t k = 0; k < Plate_Bits.size(); ++k) {
        // The picture number is the spot number plus one, as in pluckSpot, so a bit looks the same
        // on the tooth, in the tweezers and on the plate.
        Plate_Bits[k] = mHelper::addSprite(
            Plate, mHelper::numbered("Screen5_Dust%d.png", kFirstBit + 1 + static_cast<int>(k)),
            kPlateBitPlaces[k]);
        Plate_Bits[k]->setVisible(false);
    }

    // Cream A covers spot 2, cream B spot 1.
    Creams[0] = mHelper::addSprite(this, "Scree3_Use_Tool3_1.png", Vec2(460.5f, 510), 2);
    Creams[0]->setRotation(-35);
    Creams[1] = mHelper::addSprite(this, "Scree3_Use_Tool3_1.png", Vec2(487, 488), 2);
    // Hidden by opacity and not by visibility, because spreadCream shows a cover by raising its
    // opacity and fades it out again.
    for (Sprite* cover : Creams)
        cover->setOpacity(0);

    // The pointing hand shows above the placed syringe.
    getHandHint()->setLocalZOrder(20);
    getBrushTip()->setLocalZOrder(10);
}

Sprite* Screen5::plateBit(int spot) const {
    // The spot must be one of the tweezers' bits. A lower number, such as the -1 of an empty
    // Held_Spot, would turn into a huge index.
    return Plate_Bits[static_cast<size_t>(spot - kFirstBit)];
}

// --- touch began ---------------------------------------------------------------

bool Screen5::onTouchBegan(Touch* touch, Event* event) {
    // Must come first: the push test and the Next test below both read TouchPoint.
    updateTouchPoint(touch);
    // Tested before the base class sees the touch, so a push cannot also pick up a tool or press a
    // button.
    if (Selected_Tool == 0 && Syringe_Parts.canPush(TouchPoint)) {
        inject();
        return true;
    }
    // A placed syringe waits for its push: Next does not react meanwhile.
    if (Syringe_Parts.isPlaced() && getNextButton()->getBoundingBox().containsPoint(TouchPoint))
        return true;
    return DentalScene::onTouchBegan(touch, event);
}

bool Screen5::panelOpen() const {
    // The syringe on the mouth or on its way home keeps the panel shut, and so
    // does its push: it ends by sending the syringe home, which must not find
    // it in the hand.
    return !Syringe_Parts.barrel()->isVisible() && !Injecting;
}

void Screen5::onToolPicked(int index) {
    // The water tools work wide: their tip is a little larger.
    getBrushTip()->setScale(index == Water || index == Suction ? 1.2f : 1.0f);
}

bool Screen5::suctionHeard(bool) const {
    // Heard while the tip is over the water itself.
    return getBrushTip()->getBoundingBox().containsPoint(getWaterRing()->getPosition());
}

// --- the syringe ---------------------------------------------------------------

void Screen5::afterWork(int index) {
    switch (index) {
        case Syringe:
            placeSyringe();
            break;
        case Cream:
            spreadCream();
            break;
        case Tweezers:
            pluck();
            break;
        default:
            break;
    }
}

void Screen5::placeSyringe() {
    // Placed once: dragging on over the other spot does not claim it too.
    if (Syringe_Parts.isPlaced())
        return;
    // Takes the first spot, 3 before 4, that is not yet cleaned and that the tip meets, and
    // returns after it, so one placement serves one spot.
    for (size_t k = 0; k < kSyringeSpots.size(); ++k) {
        const int spot = kSyringeSpots[k];
        if (isCleaned(spot) || !tipMeets(spot))
            continue;
        reactOnce(Dental_Reaction::Pain);
        GameSound::playEffect("sc6_injection.mp3");
        // Marked already now, before the push, so that the next placement can only take the other
        // spot. The dirt itself stays in view until inject shrinks it.
        dust()[static_cast<size_t>(spot)]->setTag(kCleanedTag);
        Sprite* bubble = getHintBubble();
        // A scale action still running would bring the bubble back after its scale is set to 0.
        bubble->stopAllActions();
        bubble->setScale(0);
        for (int other : kSyringeSpots)
            dustRing(other)->setVisible(false);
        // Kept for inject and Reset_Ing, which run later and have no tip position to find the spot
        // by.
        Syringe_Target = spot;
        Syringe_Parts.place(kSyringeOn[k].syringe);
        getBrushTip()->setPositionY(-500);
        DentalCues::pointAt(getHandHint(), kSyringeOn[k].pointer);
        return;
    }
}

void Screen5::inject() {
    // Stays set until Reset_Ing and keeps panelOpen false through the whole push.
    Injecting = true;
    DentalCues::stopPointing(getHandHint());
    GameSound::playEffect("Injectionshuck.mp3");
    Syringe_Parts.push({0.1f, 1.2f, 1, {0, -53}});
    Sprite* target = dust()[static_cast<size_t>(Syringe_Target)];
    // Reset_Ing follows 1.45 seconds after the touch: 1.3 for the dirt to shrink away and 0.15 of
    // pause.
    target->runAction(Sequence::create(ScaleTo::create(1.3f, 0), DelayTime::create(0.15f),
                                       CallFunc::create([this] { Reset_Ing(); })));
}

void Screen5::Reset_Ing() {
    Injecting = false;
    ++Injection_Count;
    DentalCues::sparkle(this, dust()[static_cast<size_t>(Syringe_Target)]->getPosition(), 5);

    Sprite* holder = thumb(Syringe);
    // The flight time returned here drives both delays below, so the thumbnail reappears and the
    // syringe refills just as the barrel gets home.
    const float seconds = DentalCues::flyHomeElastic(Syringe_Parts.barrel(), holder->getPosition());
    holder->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
    Char_idel();
    DentalSyringe* parts = &Syringe_Parts;
    Syringe_Parts.plunger()->runAction(Sequence::create(
        DelayTime::create(seconds), CallFunc::create([parts] { parts->refill(); })));
    // Counts finished pushes, not placements, so the tool cannot finish while a syringe is still
    // waiting on a tooth.
    if (Injection_Count == kInjections)
        toolFinished(Syringe);
}

// --- the cream -----------------------------------------------------------------

void Screen5::spreadCream() {
    for (int spot : kCreamSpots) {
        Sprite* dirt = dust()[static_cast<size_t>(spot)];
        // The places in setup put spots 1 and 2 about 47 apart, so no single tip position is
        // within 20 of both.
        if (isCleaned(spot) || !tipMeets(spot) ||
            getBrushTip()->getPosition().distance(dirt->getPosition()) >= kCreamReach)
            continue;
        reactOnce(Dental_Reaction::Weird);
        // Set at once and not after the fade, or dragging on over the same spot would count it
        // again.
        dirt->setTag(kCleanedTag);
        dustRing(spot)->setVisible(false);
        ++Cream_Count;
        GameSound::playEffect("sc3_kremica.mp3");
        // Cover and dirt go through the same steps: full opacity, 5 seconds of rest, 2 seconds of
        // fading. The dirt is therefore gone when the cream is.
        for (Sprite* covered : {spot == 1 ? Creams[1] : Creams[0], dirt}) {
            covered->stopAllActions();
            covered->setOpacity(255);
            covered->runAction(Sequence::create(DelayTime::create(5), FadeTo::create(2, 0)));
        }
        // True as soon as the second spot is covered, so the tool finishes while the cream is
        // still showing.
        if (Cream_Count == static_cast<int>(kCreamSpots.size()))
            toolFinished(Cream);
    }
}

// --- the tweezers --------------------------------------------------------------

void Screen5::pluck() {
    for (int spot = kFirstBit; spot < kFirstBit + kBits; ++spot) {
        // A bit is dropped only in a pass that plucks nothing, while one is held and the tip
        // overlaps the plate. The drop empties Held_Spot, so the passes after it do not drop the
        // same bit twice.
        if (!pluckSpot(spot) && Held_Spot >= 0 &&
            getBrushTip()->getBoundingBox().intersectsRect(Plate->getBoundingBox()))
            dropOnPlate();
    }
}

bool Screen5::pluckSpot(int spot) {
    // The tweezers hold one bit at a time: while Held_Spot is 0 or more, nothing else can be
    // plucked.
    if (!tipMeets(spot) || Held_Spot >= 0 || isCleaned(spot))
        return false;
    GameSound::playEffect(kPluckSound);
    // An earlier slide must not go on beside the new one.
    Plate->stopAllActions();
    Plate->runAction(MoveTo::create(0.1f, kPlateIn));
    // Spot 6 shows Screen5_Dust7.png, since the pictures count from 1 and the spots from 0.
    Held_Bit->setTexture(mHelper::numbered("Screen5_Dust%d.png", spot + 1));
    Sprite* bit = dust()[static_cast<size_t>(spot)];
    // Provisional while the bit is held: dropBitBack takes the mark away again if the tweezers are
    // let go before the plate.
    bit->setTag(kCleanedTag);
    bit->setVisible(false);
    Held_Bit->setVisible(true);
    dragSprite(Tweezers)->setTexture(kTweezersShut);
    dustRing(spot)->setVisible(false);
    Held_Spot = spot;
    return true;
}

void Screen5::dropOnPlate() {
    ++Plate_Count;
    GameSound::playEffect(kPluckSound);
    // Needs Held_Spot, so it has to run before that is set back to -1.
    plateBit(Held_Spot)->setVisible(true);
    Held_Bit->setVisible(false);
    Held_Spot = -1;
    dragSprite(Tweezers)->setTexture(kTweezersOpen);
    // Only bits laid on the plate count, so a bit plucked, lost and plucked again counts once.
    if (Plate_Count != kBits)
        return;
    DentalCues::sparkle(this, kMouthCentre, 20);
    toolFinished(Tweezers);
}

void Screen5::dropBitBack() {
    GameSound::playEffect(kPluckSound);
    // Fetched before Held_Spot is cleared, which is the only record of where the bit came from.
    Sprite* bit = dust()[static_cast<size_t>(Held_Spot)];
    Held_Spot = -1;
    dragSprite(Tweezers)->setTexture(kTweezersShut);
    Held_Bit->setVisible(false);
    // Clears the mark set by pluckSpot, so the bit can be plucked again. Plate_Count is untouched
    // because the bit never reached the plate.
    bit->setTag(0);
    bit->setVisible(true);
}

void Screen5::onToolReleased(int index) {
    if (index == Tweezers && Held_Spot >= 0)
        dropBitBack();
    // Done for whichever tool is released. The slide has to stop first, or an unfinished one would
    // pull the plate back into view after it is moved away.
    Plate->stopAllActions();
    Plate->setPosition(kPlateAway);
}
