/*
 * Runs the ear clinic as a chain of nine dragged tools plus a lamp. A touch picks a thumbnail,
 * each move places the drag picture and `Brush_Tip` and calls the handler for `Selected_Tool`, and
 * lifting the finger returns an unfinished tool. Handlers treat the pictures in `Spots` and count
 * a step when the last one is done. The step count decides which tools slide in: five steps, then
 * two, then three. Node opacity and tags double as state, so changing them for looks can lock or
 * free a tool.
 */
#include "clinics/Ear_View.h"

#include "clinics/ClampedOpacity.h"
#include "clinics/RingHints.h"
#include "clinics/ToolContact.h"
#include "clinics/ToolRub.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Opacity is the state of a thumbnail: at `kAvailable` it can be picked, at `kUsed` it cannot.
constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kUsed = StepTracker::kDone;
/// The background while the syringe waits for its tap; the lamp once the
/// hair is tied and it may be switched on.
constexpr uint8_t kWaiting = 254;
constexpr int kTreated = Ear_View::kTreated;
/// The tag of a cut hair.
constexpr int kCut = 1;

constexpr const char* kTap = GameSound::kTapSound;
constexpr const char* kSparkle = "object_tap_sparkle.mp3";
constexpr const char* kBurst = "Durt_Clen.plist";
constexpr const char* kSad = "Sad_W_Movement";

const Vec2 kParked(-500, -500);
const Vec2 kFinishedPark(-8000, -8000);
const Vec2 kTiePlace(621, 673);
// How far the drag picture stands from the finger. Tip offsets are counted from the finger too,
// not from the held picture.
const Vec2 kDropperHold(40, -70);
const Vec2 kSyringeHold(0, 100);
const Vec2 kShadowIn(518, 121);
// Tools 2 to 4 start at x 1050, 1280 and 1520, so this slide lands them at 150, 380 and 620. Tool
// 5 starts at 2253 and needs the long slide to reach 353.
const Vec2 kSlide(-900, 0);
const Vec2 kLongSlide(-1900, 0);

struct Tool_Look {
    const char* thumb;
    const char* drag;
    // The thumbnail's place in the panel before any slide.
    Vec2 start;
    Vec2 anchor;
    // From the finger to the working point that is tested against the spots.
    Vec2 tip;
    int stage;
};

// Row order is the tool number: row 0 is tool 1. The `case` labels of the handlers and the index
// into `Spots` depend on it.
const std::array<Tool_Look, Ear_View::kTools> kLooks{{
    {"Ear_t1thumb.png", "Ear_t1Use.png", {384, 150}, {0.5f, 0.5f}, {0, 0}, 1},
    {"t9thumb.png", "t9use2.png", {1050, 150}, {0.5f, 0.5f}, {80, 80}, 1},
    {"Ear_t4thumb.png", "Ear_t4use.png", {1280, 140}, {0.5f, 0.2f}, {0, 160}, 1},
    {"Ear_t5thumb.png", "Ear_t5open.png", {1520, 145}, {0.5f, 0.2f}, {0, 160}, 1},
    {"Scree1_Thumb_Tool6.png", "Scree1_Thumb_Tool6.png", {2253, 23}, {0.1f, 0.8f}, {125, 285}, 2},
    {"Ear_t7.png", "Ear_t7.png", {1450, 220}, {0.35f, 0.1f}, {100, 183}, 2},
    {"Ear_t8thumb.png", "Nose_6use.png", {1020, 140}, {0.5f, 0.2f}, {0, 153}, 3},
    {"Ear_t9thumb.png", "Ear_t9use.png", {1280, 135}, {0.5f, 0.5f}, {110, -180}, 3},
    {"Scree5_Thumb_Tool2.png", "t4of1.png", {1535, 140}, {0.5f, 0.5f}, {0, 180}, 3},
}};

std::vector<Clinic_Tool> makeToolTable() {
    std::vector<Clinic_Tool> tools;
    for (size_t i = 0; i < kLooks.size(); ++i) {
        const Tool_Look& look = kLooks[i];
        Clinic_Tool tool = Clinic_Tool::panelRow(static_cast<int>(i) + 1, look.thumb, look.drag,
                                                 look.start, look.tip, look.stage, "earhint%d.png");
        tool.anchor = look.anchor;
        tools.push_back(tool);
    }
    return tools;
}

const std::vector<Vec2> kHairs{{439.5f, 712}, {441, 697.5f}, {452.5f, 728}, {455.5f, 738.5f}};
const std::vector<Vec2> kStraightenerSpots{{466.5f, 671}, {516.5f, 692.5f}, {484, 688}};
const std::vector<Vec2> kInjectionSpots{{474.5f, 611.5f}, {525.5f, 656.5f}};
const std::vector<Vec2> kGerms{{495.5f, 731}, {492.5f, 642}, {451.5f, 611.5f}};
const std::vector<Vec2> kDropSpots{{514, 771}, {596.5f, 734}, {618.5f, 596}};
const Vec2 kCottonSpot(533.5f, 729.5f);
const Vec2 kSpraySpot(494.5f, 645);
const Vec2 kWaxSpot(492, 607);
const Vec2 kHeadPlace(475.5f, 641.5f);

Node* addRing(Node* parent, const Vec2& place) {
    Node* ring = RingHints::createRing(parent, place, 2);
    ring->setScale(0.5f);
    ring->setVisible(false);
    return ring;
}

/// The germs never stand still: a squash and a rock, over and over.
void wobble(Sprite* germ, float firstDelay) {
    // The loop is started from a callback because a RepeatForever has no end and so cannot be a
    // step of a Sequence. The differing delays keep the germs out of step.
    germ->runAction(Sequence::create(
        DelayTime::create(firstDelay), CallFunc::create([germ] {
            // Squash and rock both last 0.8 s and end where they began, at scale 0.12 and a net
            // turn of -3 + 3 + 3 - 3 = 0, so repeats do not drift. The scale has to match the one
            // set in `addSpots`.
            auto* squash = Sequence::create(
                ScaleTo::create(0.2f, 0.11f, 0.12f), ScaleTo::create(0.2f, 0.12f, 0.12f),
                ScaleTo::create(0.2f, 0.12f, 0.1f), ScaleTo::create(0.2f, 0.12f, 0.12f));
            auto* rock = Sequence::create(RotateBy::create(0.2f, -3), RotateBy::create(0.2f, 3),
                                          RotateBy::create(0.2f, 3), RotateBy::create(0.2f, -3));
            germ->runAction(RepeatForever::create(Spawn::create(squash, rock)));
        })));
}

}  // namespace

const std::vector<Clinic_Tool>& Ear_View::toolTable() {
    // Built on the first call and shared from then on.
    static const std::vector<Clinic_Tool> table = makeToolTable();
    return table;
}

Vec2 Ear_View::tipOffset(int tool) {
    // Tools count from 1 and the vector from 0. `tool` must be 1 to 9, as nothing is checked here;
    // tool 7 reads index 6 and gives (0, 153).
    return toolTable()[static_cast<size_t>(tool - 1)].tipOffset;
}

REGISTER_SCENE(Ear_View, SceneVariants::clinic(4));

Scene* Ear_View::createScene() {
    return createSceneOf<Ear_View>("Ear_View");
}

Ear_View* Ear_View::create() {
    return createLayer<Ear_View>();
}

Ear_View::~Ear_View() = default;

// --- building ----------------------------------------------------------------------

bool Ear_View::init() {
    if (!Layer::init())
        return false;

    addLayout();
    addSpots();
    addRings();
    // `addToolParts` reaches into the thumbnails and drag pictures, and `Steps` takes the Next
    // button, so both must follow the calls that create them.
    setTools(toolTable());
    addToolPanel("Com_Panel.png", Vec2(384, 15), Vec2(0, 0), 0);
    parkDragImages(kParked);
    addBrushTip("Brush_1.png", 20);
    addToolParts();
    addHintBubble("earhint1.png", Vec2(90, 950), Vec2(0.5f, 1), 10);
    addNextButton("View_Next.png", Vec2(727, 980), 35);
    Steps.setNextButton(Next_Button, StepTracker::Next_Style{});
    // Five steps are the tie, the lamp, the hairs, the straightener and the germs; the wax and the
    // spray make seven.
    Steps.setStageEnds({5, 7});
    addPulsingHandHint(Vec2(705, 900), 40);
    addSettingsPanel(20);

    Idle();
    addInputListeners();
    return true;
}

void Ear_View::addLayout() {
    Ear_Bg = mHelper::addSprite(this, "earbg.png", Vec2(384, 512));
    addPatient(Patient_Scene::Ear);
    Head = mHelper::addSprite(this, mHelper::numbered("Ear_cha%ds.png", Selected_Charater),
                              kHeadPlace);
    Lamp_Light = mHelper::addSprite(this, "Play_Light_Ras.png", Vec2(497.5f, 665));
    Lamp_Light->setFlippedX(true);
    // Stays transparent until `switchOnLamp` fades it in.
    Lamp_Light->setOpacity(0);
    Lamp = mHelper::addSprite(this, "Play_Light.png", Vec2(705, 955));
    Lamp->setFlippedX(true);
}

void Ear_View::addSpots() {
    // The cotton and drop spots show from the start; the sets added hidden below wait for the
    // lamp.
    Spots[7].push_back(mHelper::addSprite(this, "Ear_t8ingury.png", kCottonSpot));
    for (const Vec2& place : kDropSpots)
        Spots[8].push_back(mHelper::addSprite(this, "Ear_t9injury.png", place));
    // File numbers start at 1 and follow the order of the places, which also pairs spot i with
    // shared ring i.
    auto addHiddenSet = [this](int tool, const char* format, const std::vector<Vec2>& places) {
        for (size_t i = 0; i < places.size(); ++i) {
            Spots[static_cast<size_t>(tool)].push_back(
                addHidden(this, mHelper::numbered(format, static_cast<int>(i) + 1), places[i]));
        }
    };
    addHiddenSet(2, "Ear_t3injury%d.png", kHairs);
    addHiddenSet(3, "Ear_t4njury%d.png", kStraightenerSpots);
    addHiddenSet(9, "Ear_t10njury%d.png", kInjectionSpots);
    addHiddenSet(4, "Ear_Germs_%d.png", kGerms);
    for (Sprite* germ : Spots[4]) {
        germ->setLocalZOrder(1);
        germ->setAnchorPoint(Vec2(0.5f, 0.2f));
        germ->setScale(0.12f);
        // The first wobble comes 0.1 s plus a random share of 0.3 s after building.
        wobble(germ, 0.1f + 0.3f * engine::random().nextFloat());
    }
    Spots[6].push_back(addHidden(this, "Ear_t6ingury.png", kSpraySpot));
    Spots[5].push_back(addHidden(this, "Ear_t6injury.png", kWaxSpot));
}

void Ear_View::addRings() {
    Tie_Ring = addRing(this, kTiePlace);
    Hair_Ring = addRing(this, kHairs[0]);
    Straightener_Ring = addRing(this, kStraightenerSpots[2]);
    Wax_Ring = addRing(this, kWaxSpot);
    Spray_Ring = addRing(this, kSpraySpot);
    // These three rings are lent in turn to tools 4, 8 and 9. `showRingsOf` moves them, so the
    // germ places are only a start.
    for (size_t i = 0; i < Shared_Rings.size(); ++i)
        Shared_Rings[i] = addRing(this, kGerms[i]);
}

void Ear_View::addToolParts() {
    getThumb(5)->setAnchorPoint(Vec2(0, 0.8f));
    getThumb(9)->setRotation(20);
    Spray_Shadow = mHelper::addSprite(this, "Ear_t7shadw.png", Vec2(1418, 121), 10);

    Sprite* suction = getDrag(5);
    // A child of the drag picture, so it moves and hides with it while its loop runs on.
    Sprite* flow = mHelper::addSprite(
        suction, "LastFlow_Animation1.png",
        Vec2(suction->getContentSize().width / 2, suction->getContentSize().height / 2));
    flow->runAction(RepeatForever::create(
        Animate::create(Animation::create({"LastFlow_Animation1.png", "LastFlow_Animation2.png",
                                           "LastFlow_Animation3.png", "LastFlow_Animation1.png"},
                                          0.1f))));
    Syringe.build(getDrag(9), {.snapOffset = Vec2(0, -100)});
    Scissors.setup(getDrag(2),
                   {.perFrame = 0.15f, .reach = 18, .needsContact = true, .cutTag = kCut});
}

// --- small helpers -----------------------------------------------------------------

void Ear_View::Idle() {
    Mood.backToIdle();
}

void Ear_View::react() {
    // Called on each move over a spot; the tag test keeps the loop from starting afresh every
    // time.
    if (Char_Skeleton->getTag() != PatientMood::kReacting)
        holdLooping(kSad);
}

void Ear_View::countStep() {
    Steps.countFinished();
}

bool Ear_View::isUsed(int tool) const {
    return getThumb(tool)->getOpacity() == kUsed;
}

// The last three tools can be finished in any order. Each passes the other two, so whichever comes
// last finds both used and opens the Next button.
void Ear_View::unlockIfUsed(int otherA, int otherB) const {
    if (isUsed(otherA) && isUsed(otherB))
        Steps.activateNext(true);
}

// Ends a tool while the finger may still be down. Clearing `Selected_Tool` keeps the remaining
// moves and the release from handling it, so the thumbnail and the drag picture are settled here
// instead of in `releaseTool`.
void Ear_View::finishTool(int tool, const Vec2& at, int burstZ) {
    GameSound::playEffect(kSparkle);
    ToolFinisher::burst(this, kBurst, at, burstZ);
    getThumb(tool)->setOpacity(kUsed);
    getThumb(tool)->setVisible(true);
    getDrag(tool)->setPosition(kFinishedPark);
    Hint_Bubble->setScaleY(0);
    Selected_Tool = 0;
    countStep();
}

void Ear_View::showRingsOf(int tool) {
    switch (tool) {
        case 1:
            Tie_Ring->setVisible(true);
            break;
        case 2:
            Hair_Ring->setVisible(true);
            break;
        case 3:
            Straightener_Ring->setVisible(true);
            break;
        case 5:
            Wax_Ring->setVisible(true);
            break;
        case 6:
            Spray_Ring->setVisible(true);
            break;
        case 7:
            // Tool 7 borrows the spray ring, which is free by then: the seven steps that bring
            // tool 7 in include the spray.
            Spray_Ring->setPosition(kCottonSpot);
            Spray_Ring->setVisible(true);
            break;
        case 4:
        case 8:
        case 9: {
            const auto& spots = getSpots(tool);
            for (size_t i = 0; i < Shared_Rings.size(); ++i) {
                // Tool 9 has two spots for three rings: at i = 2 `has` is false, so no spot is
                // read and the third ring stays hidden.
                const bool has = i < spots.size();
                if (has)
                    Shared_Rings[i]->setPosition(spots[i]->getPosition());
                Shared_Rings[i]->setVisible(has && spots[i]->getTag() != kTreated);
            }
            break;
        }
        default:
            break;
    }
}

void Ear_View::hideAllRings() const {
    for (Node* ring : {Tie_Ring, Hair_Ring, Straightener_Ring, Wax_Ring, Spray_Ring})
        ring->setVisible(false);
    for (Node* ring : Shared_Rings)
        ring->setVisible(false);
}

// --- touch began -------------------------------------------------------------------

bool Ear_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    Vec2 panelPoint;
    pointIn(Tool_Panel, panelPoint);
    // The same tap cannot also pick up a tool: the background stays at `kWaiting` until
    // `Reset_Injection`, and `pickThumbnail` gives up on that.
    if (Syringe.isTapped(TouchPoint))
        inject();
    pickThumbnail(panelPoint);
    return true;
}

bool Ear_View::pickThumbnail(const Vec2& panelPoint) {
    if (Ear_Bg->getOpacity() != kAvailable)
        return false;
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* thumb = getThumb(tool);
        // A thumbnail is hidden while its tool is carried and set to `kUsed` once done; either way
        // it is passed over.
        if (!thumb->isVisible() || thumb->getOpacity() != kAvailable ||
            !ToolContact::contains(thumb, panelPoint)) {
            continue;
        }
        Hint_Bubble->stopAllActions();
        SetHint(mHelper::numbered("earhint%d.png", tool), Hint_Style::Plain);
        GameSound::playEffect(kTap);
        Selected_Tool = tool;
        Sprite* drag = getDrag(tool);
        drag->setPosition(TouchPoint);
        drag->setVisible(true);
        thumb->setVisible(false);
        if (tool == 6)
            Spray_Shadow->setVisible(false);
        showRingsOf(tool);
        // The straightener sounds from pick-up until release or finish, while the suction and
        // cotton sounds need contact.
        if (tool == 3)
            Tool_Sound.start("Kelmo_hair straightener.mp3");
        return true;
    }
    return false;
}

// --- touch moved -------------------------------------------------------------------

void Ear_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    const int tool = Selected_Tool;
    if (tool < 1 || tool > kTools)
        return;
    Vec2 hold;
    if (tool == 8)
        hold = kDropperHold;
    else if (tool == 9)
        hold = kSyringeHold;
    getDrag(tool)->setPosition(TouchPoint + hold);
    // Contact is tested on this tip, not on the drag picture. With tool 9 and the finger at (300,
    // 400), the picture goes to (300, 500) and the tip to (300, 580).
    Brush_Tip->setPosition(TouchPoint + tipOffset(tool));
    switch (tool) {
        case 1:
            tieHair();
            break;
        case 2:
            cutHairs();
            break;
        case 3:
            straighten();
            break;
        case 4:
            pluckGerms();
            break;
        case 5:
            suckWax();
            break;
        case 6:
            spray();
            break;
        case 7:
            wipeCotton();
            break;
        case 8:
            giveDrops();
            break;
        case 9:
            placeSyringe();
            break;
        default:
            break;
    }
}

void Ear_View::tieHair() {
    if (!ToolContact::closerThan(Brush_Tip, Tie_Ring, 30))
        return;
    Tie_Ring->setVisible(false);
    Head->setTexture(mHelper::numbered("Ear_cha%db.png", Selected_Charater));
    // The drag picture stays on the head as the tie, so `finishTool`, which parks it off screen,
    // cannot be used here.
    getDrag(1)->setPosition(kTiePlace);
    Hand_Hint->setVisible(true);
    // Arms the lamp: `onTouchEnded` accepts a tap on it only at this opacity.
    Lamp->setOpacity(kWaiting);
    // The tie is the tool's one step: it is counted here and only here.
    countStep();
    getThumb(1)->setOpacity(kUsed);
    getThumb(1)->setVisible(true);
    GameSound::playEffect(kSparkle);
    ToolFinisher::burst(this, kBurst, kTiePlace);
    SetHint("earhint14.png", Hint_Style::Plain);
    Selected_Tool = 0;
}

void Ear_View::cutHairs() {
    auto& hairs = Spots[2];
    // At most one hair falls per move, since the loop returns after the first cut.
    for (size_t i = 0; i < hairs.size(); ++i) {
        if (!Scissors.canCut(Brush_Tip, hairs[i]))
            continue;
        if (i == 0)
            Hair_Ring->setVisible(false);
        Scissors.cut(hairs[i]);
        if (++Finished_Spots[2] == static_cast<int>(hairs.size()))
            finishTool(2, kHairs[1]);
        return;
    }
}

void Ear_View::straighten() {
    auto& spots = Spots[3];
    for (Sprite* spot : spots) {
        if (spot->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, spot))
            continue;
        Straightener_Ring->setVisible(false);
        react();
        // An unfinished rub goes on to the next spot, so one move can wear down several under the
        // tip. A finished spot gets opacity 0, which the test above then skips.
        if (ToolRub::rub(spot, {2, 51}) != ToolRub::Result::Finished)
            continue;
        spot->setOpacity(0);
        if (++Finished_Spots[3] == static_cast<int>(spots.size())) {
            Tool_Sound.stop();
            finishTool(3, kStraightenerSpots[0]);
            Idle();
            return;
        }
    }
}

void Ear_View::pluckGerms() {
    Sprite* tweezers = getDrag(4);
    // A grip in progress blocks the next, so one quick sweep cannot take all the germs at once.
    if (tweezers->getNumberOfRunningActions() != 0)
        return;
    auto& germs = Spots[4];
    for (size_t i = 0; i < germs.size(); ++i) {
        Sprite* germ = germs[i];
        if (germ->getTag() == kTreated || !ToolContact::closerThan(Brush_Tip, germ, 20))
            continue;
        GameSound::playEffect("plucker.mp3");
        Shared_Rings[i]->setVisible(false);
        // Tagged before the fall, so the germ is not caught or counted again on its way down.
        germ->setTag(kTreated);
        // The wobble is left running: it changes only scale and rotation, while this changes
        // position.
        germ->runAction(Sequence::create(DelayTime::create(0.1f),
                                         MoveTo::create(0.8f, Vec2(germ->getPositionX(), 30)),
                                         Hide::create()));
        tweezers->runAction(
            Animate::create(Animation::create({"Ear_t5close.png", "Ear_t5open.png"}, 0.1f)));
        if (++Finished_Spots[4] == static_cast<int>(germs.size()))
            finishTool(4, kWaxSpot, 5);
        return;
    }
}

void Ear_View::suckWax() {
    Sprite* wax = Spots[5][0];
    const bool over = wax->getOpacity() > 0 && ToolContact::meets(Brush_Tip, wax);
    if (!over) {
        Tool_Sound.stop();
        // Asked first so that moves away from the wax do not restart the idle animation.
        if (Char_Skeleton->getTag() == PatientMood::kReacting)
            Idle();
        return;
    }
    react();
    Tool_Sound.startUnlessPlaying("vakuumCleaner.mp3");
    Wax_Ring->setVisible(false);
    if (ToolRub::rub(wax, {1, 31}) != ToolRub::Result::Finished)
        return;
    wax->setOpacity(0);
    Tool_Sound.stop();
    finishTool(5, kWaxSpot, 5);
}

void Ear_View::spray() {
    Sprite* spot = Spots[6][0];
    if (spot->getOpacity() == 0 || spot->getNumberOfRunningActions() != 0 ||
        !ToolContact::closerThan(Brush_Tip, spot, 30)) {
        return;
    }
    Spray_Ring->setVisible(false);
    // The empty wait is a cooldown: while it runs, the test above rejects further puffs, so there
    // is at most one every 0.15 s however fast the moves come.
    spot->runAction(DelayTime::create(0.15f));
    spot->setOpacity(ClampedOpacity::lowered(spot->getOpacity(), 10));
    GameSound::playEffect("cs5_spray1.mp3");
    ToolFinisher::burst(getDrag(6), "Yellow_spry.plist", Vec2(120, 208));
    // The spot is not worn down to nothing: in steps of 10 from 255, the 18th puff gives 75, and
    // at 80 or less the rest is cleared at once.
    if (spot->getOpacity() > 80)
        return;
    spot->setOpacity(0);
    finishTool(6, kSpraySpot, 5);
}

void Ear_View::wipeCotton() {
    Sprite* spot = Spots[7][0];
    const bool over = spot->getOpacity() > 0 && ToolContact::meets(Brush_Tip, spot);
    // Comes before the return, so that leaving the spot also reaches the sound.
    Tool_Sound.playWhile(over, "Cotton_rub.mp3");
    if (!over)
        return;
    Spray_Ring->setVisible(false);
    if (ToolRub::rub(spot, {2, 31}) != ToolRub::Result::Finished)
        return;
    spot->setOpacity(0);
    Tool_Sound.stop();
    finishTool(7, kCottonSpot, 5);
    unlockIfUsed(8, 9);
}

void Ear_View::giveDrops() {
    auto& spots = Spots[8];
    for (size_t i = 0; i < spots.size(); ++i) {
        Sprite* spot = spots[i];
        if (spot->getTag() == kTreated || !ToolContact::meets(Brush_Tip, spot) ||
            !ToolContact::closerThan(Brush_Tip, spot, 10)) {
            continue;
        }
        GameSound::playEffect("Drop.mp3");
        Shared_Rings[i]->setVisible(false);
        // The tag marks the spot as done at once; its opacity reaches 0 only half a second later.
        spot->setTag(kTreated);
        Sprite* drop = mHelper::addSprite(this, "Ear_t9drop.png", TouchPoint + Vec2(100, -150), 5);
        drop->setAnchorPoint(Vec2(0.5f, 0.9f));
        drop->setScale(0);
        drop->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.2f, 1),
                                           MoveTo::create(0.2f, spot->getPosition() + Vec2(0, 20))),
                             FadeOut::create(0.3f), RemoveSelf::create()));
        // Waits out the drop's 0.2 s flight, so that both fade together over the next 0.3 s.
        spot->runAction(Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.3f)));
        if (++Finished_Spots[8] == static_cast<int>(spots.size())) {
            finishTool(8, kHeadPlace, 5);
            unlockIfUsed(7, 9);
        }
        return;
    }
}

void Ear_View::placeSyringe() {
    for (Sprite* spot : Spots[9]) {
        if (spot->getOpacity() == 0 || spot->getTag() == kTreated ||
            !ToolContact::meets(Brush_Tip, spot)) {
            continue;
        }
        holdLooping("Pain_Without_Movement");
        GameSound::playEffect("sc6_injection.mp3");
        for (Node* ring : Shared_Rings)
            ring->setVisible(false);
        Hint_Bubble->setScaleY(0);
        // Locks `pickThumbnail` until the injection is over; to the eye, 254 hardly differs from
        // full opacity.
        Ear_Bg->setOpacity(kWaiting);
        // Kept for `inject` and `Reset_Injection`, which run later, from another touch and from an
        // action.
        Injected_Spot = spot;
        Syringe.snapTo(spot->getPosition());
        Hand_Hint->setPosition(spot->getPosition() + Vec2(20, -220));
        Hand_Hint->setVisible(true);
        // The syringe is out of the hand while it waits for the tap: it
        // neither follows the finger nor goes back to the panel.
        Tool_Sound.stop();
        Selected_Tool = 0;
        return;
    }
}

void Ear_View::inject() {
    GameSound::playEffect("Injectionshuck.mp3");
    Syringe.getSyringe()->setOpacity(SnapSyringe::kFree);
    Hand_Hint->setVisible(false);
    Syringe.getPlunger()->runAction(MoveBy::create(1.7f, Vec2(0, -45)));
    // The bar times the injection: its end at 1.6 s calls `Reset_Injection`, just after the spot's
    // fade of 1.56 s.
    Syringe.getBar()->runAction(Sequence::create(DelayTime::create(0),
                                                 ProgressTo::create(1.6f, 100),
                                                 CallFunc::create([this] { Reset_Injection(); })));
    Injected_Spot->setTag(kTreated);
    Injected_Spot->runAction(FadeTo::create(1.56f, 0));
}

void Ear_View::Reset_Injection() {
    Idle();
    ++Injection_Count;
    Ear_Bg->setOpacity(kAvailable);
    Syringe.putAway(Vec2(-300, -300));
    // `placeSyringe` cleared `Selected_Tool`, so `releaseTool` does not bring this thumbnail back;
    // it has to be shown here after each injection.
    getThumb(9)->setVisible(true);
    GameSound::playEffect(kSparkle);
    ToolFinisher::burst(this, kBurst, Injected_Spot->getPosition());
    // With two spots, the first injection leaves here and the tool can be picked again; the second
    // marks it used and counts the step.
    if (Injection_Count != static_cast<int>(Spots[9].size()))
        return;
    unlockIfUsed(7, 8);
    getThumb(9)->setOpacity(kUsed);
    countStep();
}

// --- touch ended -------------------------------------------------------------------

void Ear_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    Tool_Sound.stop();
    // At most one of these branches acts per release. A tool finished during the drag has cleared
    // `Selected_Tool`, so nothing is left to return.
    if (Lamp->getOpacity() == kWaiting && ToolContact::contains(Lamp, TouchPoint)) {
        switchOnLamp();
    } else if (ToolContact::contains(Next_Button, TouchPoint) && Steps.isNextActive()) {
        pressNextButton();
    } else if (Selected_Tool != 0) {
        releaseTool();
    }
}

void Ear_View::switchOnLamp() {
    Hint_Bubble->setScaleY(0);
    countStep();
    // Leaves `kWaiting`, so a second tap cannot count the lamp's step again.
    Lamp->setOpacity(kAvailable);
    Hand_Hint->setVisible(false);
    Lamp_Light->runAction(FadeTo::create(0.3f, 255));
    runAction(after(0.25f, [this] {
        // Tools 7 and 8 are not listed because their spots were not added hidden.
        for (int tool : {6, 5, 2, 3, 4, 9}) {
            for (Sprite* spot : Spots[static_cast<size_t>(tool)])
                spot->setVisible(true);
        }
    }));
    // Tool 1 leaves on the left, from x 384 to -516, as tools 2 to 4 come in.
    for (int tool = 1; tool <= 4; ++tool)
        getThumb(tool)->runAction(MoveBy::create(0.3f, kSlide));
}

void Ear_View::pressNextButton() {
    GameSound::playEffect(kTap);
    Steps.pressNextStaged();
    const int count = Steps.finishedCount();
    // At 5, tools 5 and 6 enter as 2 to 4 leave. At 7, the same slides carry 5 and 6 out on the
    // left and bring 7 to 9 to x 120, 380 and 635. Any other count goes on to the germ hunt.
    if (count == 5 || count == 7) {
        getThumb(5)->runAction(MoveBy::create(0.3f, kLongSlide));
        getThumb(6)->runAction(MoveBy::create(0.3f, kSlide));
        if (count == 5)
            Spray_Shadow->runAction(MoveTo::create(0.3f, kShadowIn));
        else
            Spray_Shadow->runAction(MoveBy::create(0.3f, kSlide));
        for (int tool : count == 5 ? std::array<int, 3>{2, 3, 4} : std::array<int, 3>{7, 8, 9})
            getThumb(tool)->runAction(MoveBy::create(0.3f, kSlide));
        return;
    }
    Scene* hunt = SceneRegistry::create(kGermHunt);
    // Without a scene to switch to, the clinic stays on screen.
    if (!hunt) {
        engine::log("scene %s is not built yet", kGermHunt);
        return;
    }
    replaceWithFade(0.3f, hunt);
}

void Ear_View::releaseTool() {
    const int tool = Selected_Tool;
    Hint_Bubble->setScaleY(0);
    for (Node* ring : Shared_Rings)
        ring->setVisible(false);
    Sprite* thumb = getThumb(tool);
    Sprite* drag = getDrag(tool);
    // The thumbnail's place is in panel space, so it passes through world space into the layer's.
    // Reading it at release takes in the slides made so far.
    drag->setPosition(convertToNodeSpace(Tool_Panel->convertToWorldSpace(thumb->getPosition())));
    drag->setVisible(false);
    thumb->setVisible(true);
    if (tool == 6)
        Spray_Shadow->setVisible(true);
    // An idle patient is left alone, so its animation is not started again.
    if (Char_Skeleton->getTag() != PatientMood::kIdle)
        Idle();
    hideAllRings();
    Selected_Tool = 0;
}
