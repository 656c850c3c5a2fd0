/*
 * Runs a treatment in three steps that unlock one another: pull three teeth, fill six gaps from a
 * pop-up, then touch the finishing tool to a ring between the rows. setup() describes the tools to
 * DentalScene, addScreenNodes() adds this screen's own sprites, and afterWork() sends each custom
 * tool to its handler. Progress is kept partly in node properties: the background's opacity tells
 * whether a pull is under way, and the tag of Finish_Ring whether the last step is open. Handlers
 * that end a drag early set Selected_Tool to 0, so the tool stays where they put it.
 */
#include "dental/Screen6.h"

#include "clinics/RingHints.h"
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

REGISTER_SCENE(Screen6, SceneVariants::clinic(6));

namespace {

constexpr int kTeethPerRow = 10;
// Used to work out how long a released tool takes to get home: distance divided by this gives
// seconds.
constexpr float kToolSpeed = 1000;
constexpr Vec2 kFinishSpot{383, 482};
// Parking place for the brush tip, far outside the mouth, so that a released tool no longer
// overlaps a tooth or ring.
constexpr Vec2 kTipAway{-10000, 5000};
// Tag values of Finish_Ring. Locked is set at the start and again once the finish is done; open is
// set when the sixth design is in.
constexpr int kFinishOpen = 0;
constexpr int kFinishLocked = 1;

// Index = tooth number - 1.
constexpr std::array<Vec2, kTeethPerRow> kUpperPlaces{{{531.5f, 519},
                                                       {518.5f, 547},
                                                       {483, 564.5f},
                                                       {445.5f, 573.5f},
                                                       {404.5f, 577},
                                                       {233, 518.5f},
                                                       {247, 548.5f},
                                                       {282, 565},
                                                       {318.5f, 571},
                                                       {359.5f, 577}}};
// The rows are numbered from opposite sides. Lower tooth 1 is at the left edge (x 238) and 5 near
// the middle, then 6 starts again at the right edge (522.5). The upper row begins at the right
// (531.5) and has 6 at the left (233).
constexpr std::array<Vec2, kTeethPerRow> kLowerPlaces{{{238, 465},
                                                       {239, 432},
                                                       {270, 413},
                                                       {310.5f, 399},
                                                       {354.5f, 390},
                                                       {522.5f, 464.5f},
                                                       {521.5f, 429.5f},
                                                       {489.5f, 410.5f},
                                                       {450.5f, 398.5f},
                                                       {406.5f, 390}}};

// A tooth that is or becomes a gap, named by row and number. Entries with fromStart false must
// match the teeth listed in gapOf(), because gripTooth() is what marks those.
struct Gap_Place {
    bool upper;
    int number;
    /// Missing from the start, not left by a pull.
    bool fromStart;
};
// In the order their rings are made.
constexpr std::array<Gap_Place, Screen6::kGaps> kGapPlaces{{{false, 3, true},
                                                            {false, 4, false},
                                                            {false, 8, true},
                                                            {true, 9, true},
                                                            {true, 5, false},
                                                            {true, 3, false}}};

// How a design picture is adjusted to one gap: its scale, its place and its rotation.
struct Design_Fit {
    bool upper;
    int number;
    float scale;
    Vec2 place;
    float rotation;
};
// Holds one entry for each tooth in kGapPlaces. A gap added there needs its fit here too, and
// kGaps raised to match.
constexpr std::array<Design_Fit, 6> kDesignFits{{{true, 3, 0.5f, {23, 26}, 0},
                                                 {true, 5, 1, {23, 26}, 0},
                                                 {true, 9, 0.62f, {18, 22}, 0},
                                                 {false, 3, 0.53f, {20, 26}, -30},
                                                 {false, 4, 0.58f, {20, 26}, -40},
                                                 {false, 8, 0.54f, {22, 26}, 0}}};

}  // namespace

Scene* Screen6::createScene() {
    return createSceneOf<Screen6>("Screen6");
}

Screen6* Screen6::create() {
    return createLayer<Screen6>();
}

// The order of dustPlaces fixes the bad tooth numbers used by gripOf() and gapOf(). Bad tooth 0 at
// (312.5, 391) lies on lower tooth 4 at (310.5, 399), while 1 and 2 lie on upper teeth 3 and 5.
DentalScene::Screen_Setup Screen6::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen6;
    setup.dustPicture = "Scree6_Dust%d.png";
    setup.dustPlaces = {{312.5f, 391}, {483, 565}, {406, 578.5f}};
    setup.dustZ = {0, 0, 1};
    setup.dustRingZ = 1;
    setup.lastToolAnchor = {0.8f, 0.8f};
    setup.idleAtStart = false;

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool pliers = DentalRows::counted("Scree3_Tool4_1.png", "Scree3_Tool4_2.png",
                                             {169.37f, 227}, "Hint_thumb_9.png");
    pliers.thumbExtras = {DentalRows::behind("Scree3_Tool4_shadow.png", {90, -2})};
    pliers.tipOffset = {0, 120};
    pliers.work = Dental_Work::Custom;
    pliers.spots = {0, 1, 2};

    Dental_Tool design = DentalRows::counted("Scree6_Tool1.png", "Scree6_Tool1_2.png", {380, 152},
                                             "Hint_thumb_17.png");
    design.tipOffset = {0, 155};
    design.work = Dental_Work::Custom;

    // onToolPicked() sets the expression for this tool itself. The holder stays in place during
    // the drag, and the item drawn on it is hidden and shown separately.
    Dental_Tool finish = DentalRows::counted("Scree6_Tool2.png", "Scree6_Tool2_2.png",
                                             {569.89f, 145}, "Hint_thumb_18.png");
    finish.pickFace = false;
    finish.tipOffset = {0, 55};
    finish.work = Dental_Work::Custom;
    finish.staysInHolder = true;

    Dental_Tool suction = DentalTools::suction({743.5f, 277.5f});

    // The order must follow the Tool enum, since its values are passed as indexes to thumb(),
    // dragSprite() and toolFinished().
    setup.tools = {water, pliers, design, finish, suction};
    return setup;
}

// There is no range check, so tooth must be 0 to 2. Selected_Tooth starts at -1, which the cast
// would turn into a huge index. Tooth 0, the one in the lower row, is the entry with 180.
DentalPliers::Grip Screen6::gripOf(int tooth) {
    static constexpr std::array<DentalPliers::Grip, kBadTeeth> kGrips{
        {{{315, 500}, 180, {341, 348}},
         {{482.34f, 460.53f}, 0, {505.34f, 515.53f}},
         {{401.97f, 470.51f}, 0, {424.97f, 535.51f}}}};
    return kGrips[static_cast<size_t>(tooth)];
}

// The first value is true for the upper row. The pairs have to exist among the teeth added in
// addGaps(), as gripTooth() looks them up there.
std::pair<bool, int> Screen6::gapOf(int tooth) {
    static constexpr std::array<std::pair<bool, int>, kBadTeeth> kLeft{
        {{false, 4}, {true, 3}, {true, 5}}};
    return kLeft[static_cast<size_t>(tooth)];
}

bool Screen6::init() {
    return initDental(setup());
}

// Needs the thumbnails and drag sprites to exist already, because shadows, the resting item and
// the pliers are attached to them.
void Screen6::addScreenNodes() {
    Sprite* designHolder = thumb(Design);
    mHelper::addSprite(designHolder, "Scree6_Tool1_shadow.png",
                       Vec2(designHolder->getContentSize().width / 2, 0), -1);
    Sprite* finishHolder = thumb(Finish);
    const Size finishSize = finishHolder->getContentSize();
    // A child of the thumbnail, so it can vanish while the tool is in hand and return later
    // without touching the holder.
    Finish_Item = mHelper::addSprite(finishHolder, "Scree6_Tool2_2.png",
                                     Vec2(finishSize.width / 2, 10 + finishSize.height / 2));

    addGaps();
    Finish_Ring = RingHints::createRing(this, kFinishSpot, 0);
    Finish_Ring->setScale(0.5f);
    Finish_Ring->setTag(kFinishLocked);
    Finished_Tool = mHelper::addSprite(this, "Scree6_Tool2_3.png", kFinishSpot);
    Finished_Tool->setVisible(false);

    Tooth_Pointer = mHelper::addSprite(this, "Inidication_hand.png", Vec2(), 30);
    Tooth_Pointer->setVisible(false);
    Pliers_Hold.attach(dragSprite(Pliers), thumb(Pliers), Tooth_Pointer);
    Designer.popup().build(this);
}

// Registers all twenty teeth first, since the later loops look gaps up by row and number and can
// find just what has been added.
void Screen6::addGaps() {
    DentalGaps& gaps = Designer.gaps();
    for (int number = 1; number <= kTeethPerRow; ++number) {
        const size_t k = static_cast<size_t>(number - 1);
        gaps.addTooth(this, true, number, kUpperPlaces[k], "Design_teeth_Use_3.png",
                      toothOverlay(true, number));
        gaps.addTooth(this, false, number, kLowerPlaces[k], "Design_teeth_Use_5.png",
                      toothOverlay(false, number));
    }
    for (const Design_Fit& fit : kDesignFits)
        gaps.fitDesign(gaps.find(fit.upper, fit.number), fit.scale, fit.place, fit.rotation);
    for (const Gap_Place& place : kGapPlaces) {
        const int gap = gaps.find(place.upper, place.number);
        // All six overlays shrink to nothing, including those over the three bad teeth, which are
        // drawn by the dust sprites until they are pulled.
        toothOverlay(place.upper, place.number)->setScale(0);
        // The other three gaps are marked in gripTooth(), when the pliers take hold.
        if (place.fromStart)
            gaps.markGap(gap);
        gaps.addRing(gap, this, 0);
    }
}

// --- touch began ---------------------------------------------------------------

bool Screen6::onTouchBegan(Touch* touch, Event* event) {
    updateTouchPoint(touch);
    // Must come before the opacity test below: the background is already at kPulling while a tooth
    // is held, so the other order would refuse the very tap that pulls it.
    if (Pliers_Hold.isHolding()) {
        // Only the tap on the held tooth counts.
        if (Pliers_Hold.touchesTooth(TouchPoint))
            pullTooth();
        return true;
    }
    // The pull is still running.
    if (background()->getOpacity() == kPulling)
        return false;
    // While the pop-up is up, touches don't reach the base class, so no tool can be picked from
    // under it. Until it is fully open they are refused outright.
    if (Designer.popup().isUp()) {
        if (!Designer.popup().isOpen())
            return false;
        chooseDesign();
        return true;
    }
    return DentalScene::onTouchBegan(touch, event);
}

void Screen6::onToolPicked(int index) {
    if (index == Design) {
        Designer.gaps().showRings();
    } else if (index == Finish) {
        Finish_Item->setVisible(false);
        Expression = 3;
        // Before all six designs are in, the tool can be picked up but gets no ring, and finish()
        // needs a visible ring to do anything.
        if (Finish_Ring->getTag() != kFinishLocked) {
            Finish_Ring->setPosition(kFinishSpot);
            Finish_Ring->setVisible(true);
        }
    }
}

// --- the tools of this screen --------------------------------------------------

void Screen6::afterWork(int index) {
    switch (index) {
        case Pliers:
            gripTooth();
            break;
        case Design:
            openDesigns();
            break;
        case Finish:
            finish();
            break;
        default:
            break;
    }
}

// Takes the first visible, uncleaned tooth the tip meets and returns, so one call grips at most
// one tooth even where two are in reach. The pull itself waits for a tap, handled in
// onTouchBegan().
void Screen6::gripTooth() {
    for (int tooth = 0; tooth < kBadTeeth; ++tooth) {
        Sprite* bad = dust()[static_cast<size_t>(tooth)];
        if (isCleaned(tooth) || !bad->isVisible() || !tipMeets(tooth))
            continue;
        // From here until the callback in pullTooth() the screen counts as busy.
        background()->setOpacity(kPulling);
        bad->setOpacity(kPulling);
        bad->setTag(kCleanedTag);
        DentalCues::collapseHint(getHintBubble());
        Selected_Tooth = tooth;
        // Hides the rings of all three teeth, not just the gripped one.
        for (int ring = 0; ring < kBadTeeth; ++ring)
            dustRing(ring)->setVisible(false);
        Expression = 1;
        Char_expetion();
        // Counts grips, not finished pulls: on the third grip the pliers are reported done while
        // that tooth is still in the mouth.
        ++Pliers_Count;
        Pliers_Hold.grip(bad, gripOf(tooth));
        const auto [upper, number] = gapOf(tooth);
        Designer.gaps().markGap(Designer.gaps().find(upper, number));
        // The pliers stay on the tooth: the rest of this touch and its release
        // leave them there.
        Selected_Tool = 0;
        // Three pulls are needed: only the third finishes the pliers.
        if (Pliers_Count == kBadTeeth)
            toolFinished(Pliers);
        return;
    }
}

// Starts the pull and returns at once. The background keeps kPulling until the callback restores
// it, which is what makes onTouchBegan() refuse touches in between.
void Screen6::pullTooth() {
    const char* voice = Selected_Charater <= 2 ? "Man%d.mp3" : "Girl_%d.mp3";
    Mood.speak(mHelper::numbered(voice, engine::random().nextInt(1, 3)));
    Pliers_Hold.pull([this] {
        // The pull is over: the screen takes touches again.
        background()->setOpacity(kActive);
        Reacted = false;
        Char_idel();
    });
}

// If openOver() reports false, nothing changes and the drag goes on.
void Screen6::openDesigns() {
    if (!Designer.openOver(getBrushTip()->getBoundingBox(), getHintBubble(), dragSprite(Design),
                           thumb(Design)))
        return;
    // The tool went home with the pop-up: its drag is over.
    Selected_Tool = 0;
}

void Screen6::chooseDesign() {
    // The pop-up is tested in world coordinates, while TouchPoint is in this layer's space. A
    // result of 0 means no design was chosen, and the pop-up's state is left to the designer.
    if (Designer.choose(convertToWorldSpace(TouchPoint)) == 0)
        return;
    Reacted = false;
    Char_idel();
    // The sixth design opens the last step: the ring's tag changes now, but the ring itself
    // appears when the finishing tool is next picked.
    if (Designer.designCount() == kGaps) {
        Finish_Ring->setTag(kFinishOpen);
        toolFinished(Design);
    }
}

// The tip's box has to cover the centre of the ring; overlapping its edge is not enough.
void Screen6::finish() {
    if (!Finish_Ring->isVisible() ||
        !getBrushTip()->getBoundingBox().containsPoint(Finish_Ring->getPosition()))
        return;
    Finish_Ring->setVisible(false);
    // Locked again so that picking the tool once more does not bring the ring back.
    Finish_Ring->setTag(kFinishLocked);
    dragSprite(Finish)->setVisible(false);
    DentalCues::collapseHint(getHintBubble());
    Finished_Tool->setVisible(true);
    DentalCues::sparkle(this, kFinishSpot, 20);
    toolFinished(Finish);
    Reacted = false;
    Char_idel();
    Selected_Tool = 0;
}

// Clears the hints of whichever tool was let go, then, for the finishing tool, times the return of
// its item.
void Screen6::onToolReleased(int index) {
    getBrushTip()->setPosition(kTipAway);
    Designer.gaps().hideRings();
    Finish_Ring->setVisible(false);
    if (index != Finish)
        return;
    // Delays the item until the tool is back, so the two are not seen at once. A tool released 450
    // units from its thumbnail gives 450 / 1000 = 0.45 seconds.
    const float seconds =
        dragSprite(Finish)->getPosition().distance(thumb(Finish)->getPosition()) / kToolSpeed;
    Finish_Item->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
}
