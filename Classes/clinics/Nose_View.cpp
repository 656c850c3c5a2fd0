/*
 * Runs the nose treatment as twelve touch-driven tools: 1 to 8 on the scene's panel, 9 to 12 in a
 * close-up pop-up that tool 8 opens. A touch picks a tool into Selected_Tool, each move drags it
 * with its hot spot and lets that tool's method work on its targets, and letting go puts it back.
 * Progress lives in sprite opacities, tags and counters such as Step_Count, which decide what
 * unlocks and what the next button does. The syringes and the water finish in timed callbacks,
 * which free the tools that follow.
 */
#include "clinics/Nose_View.h"

#include <algorithm>

#include "clinics/GermIdleQueue.h"
#include "clinics/RingHints.h"
#include "clinics/ToolContact.h"
#include "clinics/ToolFinisher.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Opacity doubles as a thumbnail's state: at kAvailable it can be picked, at kUsed it is locked or
// finished. Nose_Bg's opacity serves the same way as a busy flag for the panel, so fading either
// for looks would change what can be touched.
constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kUsed = StepTracker::kDone;
constexpr const char* kBurst = "Durt_Clen.plist";
/// A wiped target is clear at this opacity or below.
constexpr int kClearAt = 29;
// One slide moves a panel thumbnail by a whole page: the first tool goes from x 1050 to 150, into
// view, and a second slide takes it to -750, out on the left.
constexpr float kSlideBy = 900;
constexpr float kSlideSeconds = 0.3f;
// Places outside the picture where drag sprites and hot spots wait. Tools are put away by
// position, so a tool left in view has to be moved as well as dropped from Selected_Tool.
const Vec2 kParked(-500, -500);
const Vec2 kPutAway(-300, -500);
const Vec2 kGone(-800, -800);
const Vec2 kTipAway(463, -600);

struct Tool_Look {
    const char* thumb;
    const char* drag;
    Vec2 start;
    /// The drag sprite and the hot spot from the touch.
    Vec2 follow;
    Vec2 tip;
    Vec2 anchor;
    // Number in the hint picture's name, kept apart from the tool number: hint 9 is shown when the
    // close-up opens, so tools 9 to 12 use 10 to 13.
    int hint;
};

// In tool order. Thumbnails 1 to 8 stand in the panel's space off screen to
// the right; 9 to 12 in the close-up's space.
const std::array<Tool_Look, Nose_View::kTools> kLooks{{
    {"Tool1thumb.png", "Tool1use.png", {1050, 175}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 1},
    {"t9thumb.png", "t9use2.png", {1305, 145}, {0, 0}, {85, 85}, {0.5f, 0.5f}, 2},
    {"Nose_3thumb.png", "Nose_3thumb.png", {1520, 150}, {50, 200}, {-70, 220}, {0.5f, 0.5f}, 3},
    {"Tool1thumb.png", "Tool1use.png", {1050, 175}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 4},
    {"Scree5_Thumb_Tool2.png", "t4of1.png", {1280, 160}, {0, 100}, {0, 180}, {0.5f, 0.5f}, 5},
    {"Nose_6thumb1.png", "Nose_6use.png", {1525, 215}, {0, 0}, {0, 180}, {0.5f, 0.1f}, 6},
    {"t12.png", "t12.png", {1010, -70}, {0, 0}, {110, 210}, {0.5f, 0.75f}, 7},
    {"Nose_magnifyingglassthumb.png",
     "Nose_magnifyingglassuse.png",
     {1430, 155},
     {0, 0},
     {50, 130},
     {0.1f, 0.1f},
     8},
    {"Tool1thumb.png", "Tool1use.png", {140, 175}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 10},
    {"Nose_10thumb.png", "t4of1.png", {340, 155}, {0, 100}, {0, 180}, {0.5f, 0.5f}, 11},
    {"Nose_surgeryknifethumb.png",
     "Nose_surgeryknife.png",
     {460, 160},
     {0, 0},
     {7, 295},
     {0.5f, 0.1f},
     12},
    {"Nose_cottontray.png", "Nose_cotton.png", {630, 160}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 13},
}};

std::vector<Clinic_Tool> makeToolTable() {
    std::vector<Clinic_Tool> tools;
    for (size_t i = 0; i < kLooks.size(); ++i) {
        const Tool_Look& look = kLooks[i];
        const int number = static_cast<int>(i) + 1;
        // The close-up makes its own thumbnails; the panel holds 1 to 8.
        const int stage = number <= Nose_View::kPanelTools ? 1 : 0;
        Clinic_Tool tool = Clinic_Tool::panelRow(number, look.thumb, look.drag, look.start,
                                                 look.tip, stage, "nosehint%d.png")
                               .drawn(look.anchor, 0, 8)
                               .following(look.follow);
        tool.hint = mHelper::numbered("nosehint%d.png", look.hint);
        // Tool 3 waits for the bubbles and hairs of tools 1 and 2, tool 8 for the end of the
        // washing in Reset_Water().
        tool.startsLocked = number == 3 || number == 8;
        tools.push_back(tool);
    }
    return tools;
}

constexpr std::array<Vec2, Nose_View::kHairs> kHairPlaces{{{360, 491},
                                                           {401, 489},
                                                           {404.5f, 490.5f},
                                                           {366, 488.5f},
                                                           {406, 488.5f},
                                                           {367.5f, 489},
                                                           {358.5f, 490.5f}}};
constexpr std::array<Vec2, 3> kRedSpotPlaces{{{430, 521}, {348, 582}, {331.5f, 522}}};
constexpr std::array<Vec2, 3> kPatchPlaces{{{329.5f, 563}, {407.5f, 582.5f}, {433, 554.5f}}};
constexpr std::array<Vec2, 3> kDirtPlaces{{{271, 485.5f}, {465.5f, 631}, {272, 642.5f}}};
constexpr std::array<Vec2, 3> kGermPlaces{{{524.5f, 576.5f}, {262, 520}, {285.5f, 708}}};
constexpr std::array<Vec2, 3> kGermAreaPlaces{{{524.5f, 626.5f}, {262, 520}, {285.5f, 708}}};
constexpr Vec2 kSorePlace{463, 564.5f};

float nosePictureY() {
    switch (Selected_Charater) {
        case 1:
            return 521;
        case 2:
            return 526;
        default:
            return 516;
    }
}

bool holds(const Node* node, const Vec2& point) {
    return ToolContact::contains(node, point);
}

/// Lowers `target`'s opacity by `step`, never below 0; the new opacity.
int wear(Sprite* target, int step) {
    // Without the clamp the cast would wrap: opacity 1 less a step of 2 is -1, which as uint8_t is
    // 255, a full target again.
    const int left = std::max(0, target->getOpacity() - step);
    target->setOpacity(static_cast<uint8_t>(left));
    return left;
}

ParticleSystem* addRing(Node* parent, const Vec2& place, int z = 0) {
    ParticleSystem* ring = RingHints::createRing(parent, place, z);
    ring->setScale(0.5f);
    ring->setVisible(false);
    return ring;
}

}  // namespace

REGISTER_SCENE(Nose_View, SceneVariants::clinic(5));

Scene* Nose_View::createScene() {
    return createSceneOf<Nose_View>("Nose_View");
}

Nose_View* Nose_View::create() {
    return createLayer<Nose_View>();
}

Nose_View::~Nose_View() = default;

const std::vector<Clinic_Tool>& Nose_View::toolTable() {
    static const std::vector<Clinic_Tool> table = makeToolTable();
    return table;
}

Vec2 Nose_View::tipOffset(int tool) {
    return toolTable()[static_cast<size_t>(row(tool))].tipOffset;
}

// --- building ------------------------------------------------------------------

bool Nose_View::init() {
    if (!Layer::init())
        return false;

    Nose_Bg = mHelper::addSprite(this, "bg.png", Vec2(384, 512));
    addSettingsPanel(20);
    addNextButton("View_Next.png", Vec2(727, 980), 35);
    Steps.setNextButton(Next_Button, {.pressSeconds = 0.2f});
    addHintBubble("nosehint14.png", Vec2(90, 950), Vec2(0.5f, 1), 10);
    Hint_Bubble->runAction(Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0.2f, 1)));
    mHelper::addSprite(this, "Nose_chair.png", Vec2(384, 432));
    addPatient(Patient_Scene::Nose);
    addNose();

    // The order matters from here on: the tools need their table before the panel, the pop-up
    // takes the cover, addPopupTools() fills the pop-up, and addRingsAndGerms() reads the
    // positions of bubbles, spots and sores made earlier.
    setTools(toolTable());
    addToolPanel("Com_Panel.png", Vec2(384, 15), Vec2(0, 0), 0);
    Dark_Cover = mHelper::addSprite(this, "Black_Image.png", Vec2(384, 512));
    Dark_Cover->setOpacity(0);
    addCloseUp();
    addToolParts();
    addPopupTools();
    addRingsAndGerms();

    Hand_Hint->setPosition(Bubbles[0]->getPosition() + Vec2(25, -30));
    Hand_Hint->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    addInputListeners();
    return true;
}

void Nose_View::addNose() {
    Nose_Picture = mHelper::addSprite(this, mHelper::numbered("rnch%d.png", Selected_Charater),
                                      Vec2(381, nosePictureY()));
    // Hidden until the spreader is set: spreadNose() shows this picture together with the two
    // halves, the third bubble and the red and patch spots.
    Opened_Nose =
        addHidden(this, mHelper::numbered("snch%d.png", Selected_Charater), Vec2(381, 551));
    Bubbles[2] = addHidden(this, "Nose_Bubble.png", Vec2(293.5f, 543), 1);
    Bubbles[2]->setFlippedX(true);
    Bubbles[2]->setScale(0.42f);
    for (size_t i = 0; i < Red_Spots.size(); ++i)
        Red_Spots[i] = addHidden(this, "Nose_tool5injury.png", kRedSpotPlaces[i]);
    for (size_t i = 0; i < Patch_Spots.size(); ++i)
        Patch_Spots[i] = addHidden(this, "Nose_tool6injury.png", kPatchPlaces[i]);
    Patch_Spots[1]->setRotation(100);
    Spreaders[0] = addHidden(this, "Nose_3use.png", Vec2(626, 546.5f));
    Spreaders[1] = addHidden(this, "Nose_3use.png", Vec2(136, 546.5f));
    Spreaders[1]->setFlippedX(true);

    addPulsingHandHint(Vec2(355, 515), 40);

    for (size_t i = 0; i < Hairs.size(); ++i) {
        Hairs[i] = mHelper::addSprite(
            this, mHelper::numbered("Nose_tool2injury%d.png", static_cast<int>(i) + 1),
            kHairPlaces[i]);
    }
    Bubbles[0] = mHelper::addSprite(this, "Nose_Bubble.png", Vec2(330, 545));
    Bubbles[0]->setFlippedX(true);
    Bubbles[0]->setScale(0.6f);
    Bubbles[1] = mHelper::addSprite(this, "Nose_Bubble.png", Vec2(441, 577.5f));
}

void Nose_View::addCloseUp() {
    // The same pop-up as the hand clinic's magnifier: it stays where it is
    // and only grows and shrinks.
    Glass_Popup = PopupLayer::create(Dark_Cover, Vec2(0, 0), Vec2(0, 0));
    addChild(Glass_Popup);
    mHelper::addSprite(Glass_Popup, "bnch1.png", Vec2(384, 612));
    mHelper::addSprite(Glass_Popup, "Com_Panel.png", Vec2(384, 15));
}

void Nose_View::addToolParts() {
    for (int tool = 1; tool <= kPanelTools; ++tool)
        getDragTool(tool)->setPosition(kParked);

    Sprite* patchThumb = getThumb(6);
    const Size patchSize = patchThumb->getContentSize();
    // A separate piece on the sixth thumbnail, hidden while the tool is in the hand and shown
    // again when it is put down, because the thumbnail itself stays visible.
    Patch_Thumb_Top = mHelper::addSprite(patchThumb, "Nose_6thumb2.png",
                                         Vec2(patchSize.width / 2 - 30, patchSize.height / 2 - 35));

    // The spreader is drawn as its two halves.
    Sprite* spreader = getDragTool(3);
    spreader->setFlippedX(true);
    const Size spreaderSize = spreader->getContentSize();
    // With a sprite w wide, its own centre is at w / 2 and the second half's at -w / 2 - 10, so
    // the halves stand w + 10 apart and leave a gap of 10.
    mHelper::addSprite(spreader, "Nose_3thumb.png",
                       Vec2(-spreaderSize.width / 2 - 10, spreaderSize.height / 2));

    ParticleSystem* spray = ParticleSystem::create("Nose_Water.plist");
    spray->setPosition(188, 928);
    getDragTool(7)->addChild(spray, 10);

    Water = ParticleSystem::create("Nose_Water2.plist");
    Water->setPosition(399, 547);
    Water->setVisible(false);
    addChild(Water, 10);
    Water_Ring = addRing(this, Vec2(347.5f, 552.5f), 2);
}

void Nose_View::addPopupTools() {
    for (int tool = kPanelTools + 1; tool <= kTools; ++tool) {
        const Clinic_Tool& look = toolRow(row(tool));
        Sprite* thumb = mHelper::addSprite(Glass_Popup, look.thumb, look.start);
        // Locked at first. tapGerms() frees 9 and 10, the emptied syringe frees 11, and the cut
        // sore frees 12.
        thumb->setOpacity(kUsed);
        Sprite* drag = mHelper::addSprite(Glass_Popup, look.drag, kParked, look.dragZ);
        drag->setAnchorPoint(look.anchor);
        setToolNodes(row(tool), thumb, drag);
    }
    Sprite* tray = getThumb(12);
    Tray_Cotton =
        mHelper::addSprite(tray, "Nose_cotton.png", Vec2(tray->getContentSize().width / 2, 80));
    Tray_Cotton->setOpacity(kUsed);

    Red_Syringe.build(getDragTool(5), {.bar = "t4of3.png",
                                       .plunger = "t4of2.png",
                                       .barOffset = Vec2(3, -5),
                                       .plungerOffset = Vec2(0, 2),
                                       .snapOffset = Vec2(-2, -90)});

    // Drawn bottom up: the tool-12 sore under the tool-11 sore under tool 10's.
    Sores[2] = mHelper::addSprite(Glass_Popup, "Nose_tool12injury.png", kSorePlace);
    Sores[1] = mHelper::addSprite(Glass_Popup, "Nose_tool11injury.png", kSorePlace);
    Sores[0] = mHelper::addSprite(Glass_Popup, "Nose_tool10injury.png", kSorePlace);
    // Two hot spots, one in each coordinate space: Popup_Tip for tools 9 to 12 and Brush_Tip for
    // the panel tools. They are added hidden and serve as the shape that targets are tested
    // against.
    Popup_Tip = addHidden(Glass_Popup, "Brush_1.png", kTipAway, 15);
    Brush_Tip = addHidden(this, "Brush_1.png", kTipAway);
    for (int tool = 10; tool <= kTools; ++tool)
        setToolTip(row(tool), Popup_Tip);
}

void Nose_View::addRingsAndGerms() {
    for (size_t k = 0; k < 3; ++k) {
        Bubble_Rings[k] = addRing(this, Bubbles[k]->getPosition());
        Red_Rings[k] = addRing(this, Red_Spots[k]->getPosition());
        Patch_Rings[k] = addRing(this, Patch_Spots[k]->getPosition());
        Dirt_Spots[k] = mHelper::addSprite(
            Glass_Popup, mHelper::numbered("Nose_tool9injury%d.png", static_cast<int>(k) + 1),
            kDirtPlaces[k]);

        const int number = static_cast<int>(k) + 1;
        SkeletonAnimation* germ =
            mHelper::createAnimation(mHelper::numbered("Germs_%d.json", number),
                                     mHelper::numbered("Germs_%d.atlas", number), 1);
        germ->setPosition(kGermPlaces[k]);
        germ->setScale(k == 0 ? 0.15f : 0.25f);
        Glass_Popup->addChild(germ);
        GermIdleQueue::fill(germ);
        Germs[k] = germ;

        // An unseen sprite takes the tap in place of the skeleton, so the touch area is set by its
        // scale and place and not by the germ's animation.
        Sprite* area = addHidden(Glass_Popup, "Draw_Brush.png", kGermAreaPlaces[k]);
        if (k == 0)
            area->setScale(0.8f, 1.5f);
        else
            area->setScale(0.7f);
        Germ_Areas[k] = area;
    }
    // Tools 3 and 8 measure their distance to this ring, so moving it changes where they work as
    // well as where the hint shows.
    Nose_Ring = addRing(this, Nose_Picture->getPosition() + Vec2(0, -15));

    Popup_Syringe.build(getDragTool(10), {.bar = "Nose_10use2.png",
                                          .plunger = "t4of2.png",
                                          .barOffset = Vec2(3, -5),
                                          .plungerOffset = Vec2(0, -48),
                                          .snapOffset = Vec2(-10, -100)});
    // The close-up syringe comes full and is emptied into the sore.
    Popup_Syringe.getBar()->setPercentage(100);
    // One ring is enough for tools 10 to 12, as their sores lie at the same place.
    Sore_Ring = addRing(Glass_Popup, Sores[0]->getPosition());
}

// --- small rules -----------------------------------------------------------------

void Nose_View::sparkleAt(Node* target) {
    // Uses the target's own parent and position, so the effect lands on it both in the scene and
    // in the close-up without converting points.
    ToolFinisher::sparkleAndBurst(target->getParent(), kBurst, target->getPosition());
}

void Nose_View::pulseNext() {
    Steps.activateNext(true);
}

void Nose_View::slideThumbs(std::initializer_list<int> tools) {
    for (int tool : tools) {
        // Lets pressNextButton() pass numbers worked out from Step_Count: a count of 7 would give
        // 5 to 10, and 9 and 10 are dropped here.
        if (tool < 1 || tool > kPanelTools)
            continue;
        Sprite* thumb = getThumb(tool);
        // The goal is reckoned from where the thumbnail stands at the call, so a slide has to end
        // before the next begins, or the thumbnail would miss its place.
        thumb->runAction(MoveTo::create(
            kSlideSeconds, Vec2(thumb->getPositionX() - kSlideBy, thumb->getPositionY())));
    }
}

// Tools 1 and 2 can be finished in either order. This covers the bubbles ending last; cutHairs()
// makes the same check for the hairs ending last.
void Nose_View::unlockThumbThree() {
    if (getThumb(1)->getOpacity() == kUsed && Hair_Count == kHairs)
        getThumb(3)->setOpacity(kAvailable);
}

// The hot spot is chosen by Selected_Tool, so a method must do its contact tests before doneWith()
// or doneInPopup() clears it: at 0 the scene's tip would be used.
bool Nose_View::meets(Node* target) const {
    Node* tip = Selected_Tool > kPanelTools ? static_cast<Node*>(Popup_Tip) : Brush_Tip;
    return ToolContact::meets(tip, target);
}

bool Nose_View::within(Node* target, float distance) const {
    Node* tip = Selected_Tool > kPanelTools ? static_cast<Node*>(Popup_Tip) : Brush_Tip;
    return ToolContact::closerThan(tip, target, distance);
}

// Ends a panel tool in the middle of a drag. Clearing Selected_Tool makes later moves do nothing
// and keeps release() from parking the tool again; the thumbnail is shown because picking may have
// hidden it.
void Nose_View::doneWith(int tool) {
    Sprite* thumb = getThumb(tool);
    thumb->setOpacity(kUsed);
    thumb->setVisible(true);
    getDragTool(tool)->setPosition(kPutAway);
    foldHint();
    Selected_Tool = 0;
}

void Nose_View::doneInPopup(int tool) {
    Sprite* thumb = getThumb(tool);
    thumb->setOpacity(kUsed);
    thumb->setVisible(true);
    getDragTool(tool)->setPosition(kPutAway);
    Selected_Tool = 0;
}

// --- touch began ---------------------------------------------------------------

bool Nose_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    Vec2 closeUp;
    const bool inCloseUp = Glass_Popup->pointIn(convertToWorldSpace(TouchPoint), closeUp);
    // Syringes waiting on a target come before the thumbnails, so a tap on one starts the
    // injection and picks up nothing beneath it. The result is true even when nothing is hit, so
    // the moves and the end of the touch still arrive.
    if (inCloseUp && tapPopupSyringe(closeUp))
        return true;
    if (tapRedSyringe())
        return true;
    if (inCloseUp && pickPopupTool(closeUp))
        return true;
    pickPanelTool();
    return true;
}

bool Nose_View::tapPopupSyringe(const Vec2& closeUp) {
    if (!Popup_Syringe.isTapped(closeUp))
        return false;
    Popup_Syringe.getSyringe()->setOpacity(SnapSyringe::kFree);
    Popup_Syringe.getPlunger()->runAction(MoveBy::create(1.6f, Vec2(0, 45)));
    Popup_Syringe.getBar()->runAction(
        Sequence::create(DelayTime::create(0), ProgressTo::create(1.6f, 0),
                         CallFunc::create([this] { Reset_Injection(); })));
    // The sore is gone after 1.56 s, just before Reset_Injection() runs at 1.6 s and unlocks the
    // next tool.
    getSore(10)->runAction(FadeTo::create(1.56f, 0));
    return true;
}

bool Nose_View::tapRedSyringe() {
    if (!Red_Syringe.isTapped(TouchPoint))
        return false;
    Hand_Hint->setVisible(false);
    Red_Syringe.getSyringe()->setOpacity(SnapSyringe::kFree);
    Red_Syringe.getPlunger()->runAction(MoveBy::create(1.7f, Vec2(0, -45)));
    Red_Syringe.getBar()->runAction(
        Sequence::create(DelayTime::create(0), ProgressTo::create(1.6f, 100),
                         CallFunc::create([this] { Red_injection_set(); })));
    // Opacity 0 marks the spot as treated, since snapRedSyringe() and the ring hints skip clear
    // targets. The fade of 1.56 s ends before Red_injection_set() runs at 1.6 s.
    getRedSpot(Injection_Spot)->runAction(FadeTo::create(1.56f, 0));
    for (ParticleSystem* ring : Red_Rings)
        ring->setVisible(false);
    return true;
}

bool Nose_View::pickPopupTool(const Vec2& closeUp) {
    for (int i = 1; i <= 4; ++i) {
        const int tool = kPanelTools + i;
        Sprite* thumb = getThumb(tool);
        // A thumbnail lifted into the hand (its syringe waiting on the sore,
        // or emptying) is not there to be picked.
        if (!thumb->isVisible() || thumb->getOpacity() != kAvailable || !holds(thumb, closeUp))
            continue;
        foldHint();
        Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
        Hint_Bubble->setTexture(toolRow(row(tool)).hint);
        GameSound::playTap();
        // Popup_Tool is the place in the close-up's row, 1 to 4, and Selected_Tool the tool
        // number: the syringe is 2 and 10. release() relies on both being set together.
        Popup_Tool = i;
        Selected_Tool = tool;
        switch (i) {
            case 2:
                Sore_Ring->setVisible(true);
                thumb->setVisible(false);
                // The offset matches the tool's follow value in kLooks, so the syringe does not
                // jump at the first move.
                getDragTool(tool)->setPosition(closeUp + Vec2(0, 100));
                break;
            case 3:
                Sore_Ring->setVisible(true);
                thumb->setVisible(false);
                getDragTool(tool)->setPosition(closeUp);
                break;
            case 4:
                Sore_Ring->setVisible(true);
                // The tray stays in place and just its cotton is lifted, so release() brings back
                // Tray_Cotton and not the thumbnail.
                Tray_Cotton->setVisible(false);
                getDragTool(tool)->setPosition(closeUp);
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

void Nose_View::pickPanelTool() {
    // Panel tools wait while the background is busy.
    if (Nose_Bg->getOpacity() != kAvailable)
        return;
    const Vec2 panelPoint = Tool_Panel->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    for (int tool = 1; tool <= kPanelTools; ++tool) {
        Sprite* thumb = getThumb(tool);
        if (!thumb->isVisible() || thumb->getOpacity() != kAvailable || !holds(thumb, panelPoint))
            continue;
        foldHint();
        Hint_Bubble->setTexture(toolRow(row(tool)).hint);
        Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
        GameSound::playTap();
        Selected_Tool = tool;
        getDragTool(tool)->setPosition(TouchPoint);
        showRingsOnPick(tool);
        // One tool in the hand at a time.
        return;
    }
}

void Nose_View::showRingsOnPick(int tool) {
    auto ringUnlessClear = [](ParticleSystem* ring, const Sprite* target) {
        if (target->getOpacity() != 0)
            ring->setVisible(true);
    };
    switch (tool) {
        case 1:
            ringUnlessClear(Bubble_Rings[0], Bubbles[0]);
            ringUnlessClear(Bubble_Rings[1], Bubbles[1]);
            break;
        case 2:
        case 3:
        case 8:
            Nose_Ring->setVisible(true);
            // The thumbnail itself is lifted into the hand. release() or the end of the tool's
            // work shows it again, except that tool 3's stays hidden once the spreader sits in the
            // nose.
            getThumb(tool)->setVisible(false);
            break;
        case 4:
            ringUnlessClear(Bubble_Rings[2], Bubbles[2]);
            break;
        case 5:
            for (size_t k = 0; k < 3; ++k)
                ringUnlessClear(Red_Rings[k], Red_Spots[k]);
            getThumb(tool)->setVisible(false);
            break;
        case 6:
            for (size_t k = 0; k < 3; ++k)
                ringUnlessClear(Patch_Rings[k], Patch_Spots[k]);
            Patch_Thumb_Top->setVisible(false);
            break;
        case 7:
            Water_Ring->setVisible(true);
            getThumb(tool)->setVisible(false);
            break;
        default:
            break;
    }
}

// --- touch moved ---------------------------------------------------------------

void Nose_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Selected_Tool == 0)
        return;
    Vec2 closeUp;
    if (Selected_Tool > kPanelTools &&
        !Glass_Popup->pointIn(convertToWorldSpace(TouchPoint), closeUp)) {
        return;
    }
    followAndWork(Selected_Tool, closeUp);
}

void Nose_View::followAndWork(int tool, const Vec2& closeUp) {
    const Clinic_Tool& look = toolRow(row(tool));
    const bool inPopup = tool > kPanelTools;
    const Vec2 finger = inPopup ? closeUp : TouchPoint;
    // Tool and hot spot move first, because the methods below measure from the hot spot's new
    // position.
    getDragTool(tool)->setPosition(finger + look.follow);
    (inPopup ? Popup_Tip : Brush_Tip)->setPosition(finger + look.tipOffset);
    switch (tool) {
        case 1:
            wipeBubbles();
            unlockThumbThree();
            break;
        case 2:
            cutHairs();
            break;
        case 3:
            spreadNose();
            break;
        case 4:
            wipeBubbleThree();
            break;
        case 5:
            snapRedSyringe();
            break;
        case 6:
            patchSpots();
            break;
        case 7:
            washNose();
            break;
        case 8:
            if (within(Nose_Ring, 30))
                openCloseUp();
            break;
        case 9:
            wipeDirt();
            break;
        case 10:
            snapPopupSyringe();
            break;
        case 11:
            cutSore();
            break;
        case 12:
            dabSore();
            break;
        default:
            break;
    }
}

void Nose_View::wipeBubbles() {
    // One bubble per move: the second only while the first is not worked.
    for (size_t b = 0; b < 2; ++b) {
        Sprite* bubble = Bubbles[b];
        if (bubble->getOpacity() == 0 || !meets(bubble))
            continue;
        Bubble_Rings[b]->setVisible(false);
        // From opacity 255 a step of 2 needs 113 moves in contact: 255 - 226 = 29, which is
        // kClearAt. The rest is then dropped at once.
        if (wear(bubble, 2) <= kClearAt) {
            bubble->setOpacity(0);
            sparkleAt(bubble);
        }
        break;
    }
    if (Bubbles[0]->getOpacity() == 0 && Bubbles[1]->getOpacity() == 0) {
        ++Step_Count;
        doneWith(1);
    }
}

void Nose_View::cutHairs() {
    for (Sprite* hair : Hairs) {
        // The opacity test skips hairs that are already falling, and the action test holds off the
        // next cut while Nose_Bg still runs its delay, which the first cut in this loop starts.
        if (hair->getOpacity() != kAvailable || !runsNoAction(Nose_Bg) || !meets(hair))
            continue;
        Nose_Ring->setVisible(false);
        // At most one cut per 0.05 s.
        Nose_Bg->runAction(DelayTime::create(0.05f));
        ++Hair_Count;
        Sprite* scissors = getDragTool(2);
        if (runsNoAction(scissors))
            scissors->runAction(framesOf({{"t9use2.png", "t9use1.png", "t9use2.png"}, 0.1f}));
        hair->setOpacity(kBusy);
        // Fall and spin last equally long: 1 s down, and 5 turns of 0.2 s.
        hair->runAction(
            Sequence::create(MoveTo::create(1, Vec2(hair->getPositionX(), 0)), Hide::create()));
        hair->runAction(Repeat::create(RotateBy::create(0.2f, 360), 5));
    }
    if (Hair_Count != kHairs)
        return;
    ++Step_Count;
    doneWith(2);
    getDragTool(2)->setPosition(kParked);
    sparkleAt(Nose_Picture);
    if (getThumb(1)->getOpacity() == kUsed)
        getThumb(3)->setOpacity(kAvailable);
}

void Nose_View::spreadNose() {
    if (!within(Nose_Ring, 25))
        return;
    foldHint();
    pulseNext();
    Nose_Ring->setVisible(false);
    getDragTool(3)->setPosition(kGone);
    // Selected_Tool goes to 0 without doneWith(): the spreader remains in the nose as the two
    // Spreaders, so its thumbnail is not given back.
    Selected_Tool = 0;
    Opened_Nose->setVisible(true);
    for (Sprite* half : Spreaders)
        half->setVisible(true);
    Bubbles[2]->setVisible(true);
    // This is the third step, so the next button now takes the branch that slides tools 1 to 6.
    ++Step_Count;
    sparkleAt(Nose_Picture);
    for (size_t k = 0; k < 3; ++k) {
        Red_Spots[k]->setVisible(true);
        Patch_Spots[k]->setVisible(true);
    }
}

void Nose_View::wipeBubbleThree() {
    Sprite* bubble = Bubbles[2];
    if (bubble->getOpacity() == 0 || !meets(bubble))
        return;
    Bubble_Rings[2]->setVisible(false);
    if (wear(bubble, 2) > kClearAt)
        return;
    bubble->setOpacity(0);
    ++Step_Count;
    sparkleAt(bubble);
    doneWith(4);
    // Tools 4, 5 and 6 may be finished in any order. Each of them, when done, checks the other
    // two, so the last one wakes the next button.
    if (getThumb(6)->getOpacity() == kUsed && getThumb(5)->getOpacity() == kUsed)
        pulseNext();
}

void Nose_View::snapRedSyringe() {
    for (size_t k = 0; k < 3; ++k) {
        Sprite* spot = Red_Spots[k];
        if (spot->getOpacity() == 0 || !meets(spot))
            continue;
        Red_Rings[k]->setVisible(false);
        Red_Syringe.snapTo(spot->getPosition());
        // Drops the tool without putting it back, so lifting the finger leaves the syringe on the
        // spot, waiting for a tap in tapRedSyringe().
        Selected_Tool = 0;
        Injection_Spot = static_cast<int>(k) + 1;
        Hand_Hint->setPosition(Red_Rings[k]->getPosition() + Vec2(20, -220));
        Hand_Hint->setVisible(true);
        // Blocks the panel until Red_injection_set() frees it, so that no second tool is picked
        // while the syringe waits or fills.
        Nose_Bg->setOpacity(kBusy);
        for (ParticleSystem* ring : Red_Rings)
            ring->setVisible(false);
        return;
    }
}

void Nose_View::patchSpots() {
    for (size_t k = 0; k < 3; ++k) {
        Sprite* spot = Patch_Spots[k];
        if (spot->getOpacity() == 0 || !meets(spot))
            continue;
        Patch_Rings[k]->setVisible(false);
        // Several spots may wear in one move, by 1 each: from 255 that takes 226 moves. Spots
        // already at 0 were skipped above, so none is counted twice.
        if (wear(spot, 1) > kClearAt)
            continue;
        ++Patch_Count;
        spot->setOpacity(0);
        sparkleAt(spot);
    }
    if (Patch_Count != 3)
        return;
    Patch_Thumb_Top->setVisible(true);
    Patch_Thumb_Top->setOpacity(kUsed);
    ++Step_Count;
    doneWith(6);
    if (getThumb(4)->getOpacity() == kUsed && getThumb(5)->getOpacity() == kUsed)
        pulseNext();
}

void Nose_View::washNose() {
    if (!within(Water_Ring, 20))
        return;
    ++Step_Count;
    foldHint();
    // The panel stays blocked for the 2.5 s of washing, until Reset_Water() frees it and unlocks
    // tool 8.
    Nose_Bg->setOpacity(kBusy);
    Water_Ring->setVisible(false);
    Water->setVisible(true);
    getDragTool(7)->setPosition(159, 340.5f);
    Selected_Tool = 0;
    Water->runAction(after(2.5f, [this] { Reset_Water(); }));
}

void Nose_View::openCloseUp() {
    foldHint();
    Hint_Bubble->setTexture(mHelper::numbered("nosehint%d.png", 9));
    ++Step_Count;
    // Out of the hand at once: further moves must not open it again.
    Selected_Tool = 0;
    Sprite* magnifier = getDragTool(8);
    magnifier->setPosition(333, 380);
    Nose_Ring->setVisible(false);
    // Keeps the panel tools from being picked behind the close-up; Reset_Injection() lifts the
    // block.
    Nose_Bg->setOpacity(kBusy);
    // One rock takes 0.6 s and two take 1.2 s, the same as the pop-up's wait below, so the
    // magnifier is gone just as the close-up starts to grow. Change the two together.
    FiniteTimeAction* rock = Sequence::create(
        RotateBy::create(0.2f, 20), RotateBy::create(0.2f, -20), RotateTo::create(0.2f, 0));
    magnifier->runAction(Sequence::create(Repeat::create(rock, 2), Place::create(kGone)));
    Glass_Popup->open({.wait = 1.2f,
                       .seconds = 0.3f,
                       .coverWait = 1.1f,
                       .coverSeconds = 0.3f,
                       .travel = PopupLayer::Travel::Stay});
    Hint_Bubble->runAction(Sequence::create(DelayTime::create(1.2f), ScaleTo::create(0.3f, 1)));
    Sprite* thumb = getThumb(8);
    thumb->runAction(after(1.3f, [thumb] {
        thumb->setOpacity(kUsed);
        thumb->setVisible(true);
    }));
    // The panel leaves downwards after 1.3 s, as the close-up brings its own; closeCloseUp() puts
    // it back.
    Tool_Panel->runAction(Sequence::create(
        DelayTime::create(1.3f), MoveTo::create(0.2f, Vec2(Tool_Panel->getPositionX(), -800))));
}

void Nose_View::wipeDirt() {
    for (Sprite* spot : Dirt_Spots) {
        if (spot->getOpacity() == 0 || !meets(spot))
            continue;
        if (wear(spot, 1) > kClearAt)
            continue;
        sparkleAt(spot);
        ++Dirt_Count;
        spot->setOpacity(0);
    }
    if (Dirt_Count != 3)
        return;
    doneInPopup(9);
    // A tag marks the finish here, because close-up thumbnails also start at kUsed and opacity
    // could not tell locked from done. Tools 9 and 12 end in either order, and the later one
    // closes the close-up.
    getThumb(9)->setTag(kDoneTag);
    if (getThumb(12)->getTag() == kDoneTag)
        closeCloseUp();
}

void Nose_View::snapPopupSyringe() {
    Sprite* sore = getSore(10);
    if (!meets(sore))
        return;
    Sore_Ring->setVisible(false);
    Popup_Syringe.snapTo(sore->getPosition());
    // As with the red syringe, the tool is left on its target for a tap. Nose_Bg is still busy
    // since openCloseUp(), so no flag is set here.
    Selected_Tool = 0;
}

void Nose_View::cutSore() {
    Sprite* sore = getSore(11);
    // Touching is not enough: the hot spot also has to come within 18 of the sore.
    if (!meets(sore) || !within(sore, 18))
        return;
    Sore_Ring->setVisible(false);
    // Scale 0 takes this sore away at one stroke and bares the tool-12 sore drawn beneath it.
    sore->setScale(0);
    doneInPopup(11);
    getThumb(12)->setOpacity(kAvailable);
    Tray_Cotton->setOpacity(kAvailable);
}

void Nose_View::dabSore() {
    Sprite* sore = getSore(12);
    if (sore->getOpacity() == 0 || !meets(sore))
        return;
    Sore_Ring->setVisible(false);
    if (wear(sore, 1) > kClearAt)
        return;
    sparkleAt(sore);
    doneInPopup(12);
    getThumb(12)->setTag(kDoneTag);
    if (getThumb(9)->getTag() == kDoneTag)
        closeCloseUp();
}

void Nose_View::closeCloseUp() {
    // Set outright, because the four close-up tools add nothing to the count; the eight panel
    // tools bring it to 8. pressNextButton() relies on this value to leave the scene.
    Step_Count = kCloseUpDone;
    pulseNext();
    Opened_Nose->setVisible(false);
    for (Sprite* half : Spreaders)
        half->setVisible(false);
    Glass_Popup->close({.wait = 1,
                        .seconds = 0,
                        .coverWait = 1,
                        .coverSeconds = 0,
                        .travel = PopupLayer::Travel::Stay});
    Tool_Panel->runAction(Sequence::create(DelayTime::create(1), Place::create(Vec2(0, 0))));
}

// --- the timed ends ------------------------------------------------------------

void Nose_View::Red_injection_set() {
    ++Injection_Count;
    Nose_Bg->setOpacity(kAvailable);
    Red_Syringe.putAway(Vec2(-300, -300));
    getThumb(5)->setVisible(true);
    sparkleAt(getRedSpot(Injection_Spot));
    if (Injection_Count != 3)
        return;
    if (getThumb(4)->getOpacity() == kUsed && getThumb(6)->getOpacity() == kUsed)
        pulseNext();
    getThumb(5)->setOpacity(kUsed);
    ++Step_Count;
}

// The step was counted in washNose(); here the water is cleared away, tool 8 unlocked and the
// panel freed.
void Nose_View::Reset_Water() {
    sparkleAt(Opened_Nose);
    Water->setVisible(false);
    getDragTool(7)->setPosition(kGone);
    getThumb(7)->setVisible(true);
    getThumb(7)->setOpacity(kUsed);
    getThumb(8)->setOpacity(kAvailable);
    Nose_Bg->setOpacity(kAvailable);
}

// Runs when the close-up syringe is empty. From here the chain goes on with tool 11, which in turn
// unlocks tool 12.
void Nose_View::Reset_Injection() {
    Nose_Bg->setOpacity(kAvailable);
    Popup_Syringe.getSyringe()->setPosition(-300, -300);
    getThumb(10)->setVisible(true);
    getThumb(10)->setOpacity(kUsed);
    sparkleAt(getSore(10));
    getThumb(11)->setOpacity(kAvailable);
}

// --- touch ended ---------------------------------------------------------------

void Nose_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    if (holds(Next_Button, TouchPoint) && Next_Button->getOpacity() == kAvailable)
        pressNextButton();
    // Popping a bubble skips release(). That leaves no tool behind, as the thumbnails slide in
    // when both bubbles are popped and a popped bubble no longer answers here.
    if (!popBubbles())
        release();
    Vec2 closeUp;
    if (Glass_Popup->pointIn(convertToWorldSpace(TouchPoint), closeUp))
        tapGerms(closeUp);
}

void Nose_View::pressNextButton() {
    Steps.pressNext();
    engine::log("tool count %d ", Step_Count);
    // Tools 1 to 6 are done: 4 to 6 slide out to the left and 7 and 8 come in, from x 1010 to 110
    // and from 1430 to 530.
    if (Step_Count == 6) {
        slideThumbs({4, 5, 6, 7, 8});
    } else if (Step_Count > 13) {
        Current_Lavel = 5;
        mHelper::showFullScreenAd();
        replaceWithFade(0.3f, SceneRegistry::create("Color_View"));
    } else {
        // At a count of 3 this moves 1 to 6: the first three leave and 4 to 6 arrive, tool 4 going
        // from x 1050 to 150.
        slideThumbs({Step_Count - 2, Step_Count - 1, Step_Count, Step_Count + 1, Step_Count + 2,
                     Step_Count + 3});
    }
}

bool Nose_View::popBubbles() {
    for (int bubble = 1; bubble <= 2; ++bubble) {
        Sprite* sprite = getBubble(bubble);
        // The tag makes each bubble pop once; afterwards it stays in the scene with its popped
        // picture for tool 1 to wipe.
        if (sprite->getTag() != kDoneTag && holds(sprite, TouchPoint)) {
            pop(bubble);
            return true;
        }
    }
    return false;
}

void Nose_View::pop(int bubble) {
    Sprite* sprite = getBubble(bubble);
    Sprite* other = getBubble(3 - bubble);
    Hand_Hint->setVisible(false);
    ToolFinisher::burst(this, "Bubble_Plist.plist", sprite->getPosition());
    ToolFinisher::burst(this, "Bubble_Plist2.plist", sprite->getPosition());
    sprite->setTag(kDoneTag);
    sprite->setTexture("Nose_bubblep.png");
    if (other->getTag() == kDoneTag) {
        if (bubble == 2)
            foldHint();
        slideThumbs({1, 2, 3});
        return;
    }
    Hand_Hint->setPosition(other->getPosition() + Vec2(25, -30));
    Hand_Hint->setVisible(true);
    if (bubble == 1)
        foldHint();
}

// Puts back whatever is still in the hand. A tool that finished or a syringe that snapped has
// already set Selected_Tool to 0, so just the last line applies to it.
void Nose_View::release() {
    if (Selected_Tool >= 1 && Selected_Tool <= kPanelTools) {
        const int tool = Selected_Tool;
        Nose_Ring->setVisible(false);
        foldHint();
        for (ParticleSystem* ring : Bubble_Rings)
            ring->setVisible(false);
        if (tool == 6) {
            Patch_Thumb_Top->setVisible(true);
            for (ParticleSystem* ring : Patch_Rings)
                ring->setVisible(false);
        }
        if (tool == 5) {
            for (ParticleSystem* ring : Red_Rings)
                ring->setVisible(false);
        }
        getDragTool(tool)->setPosition(kParked);
        getThumb(tool)->setVisible(true);
    } else if (Selected_Tool >= 9 && Selected_Tool <= 11) {
        foldHint();
        for (ParticleSystem* ring : Bubble_Rings)
            ring->setVisible(false);
        Sore_Ring->setVisible(false);
        Nose_Ring->setVisible(false);
        // Equals Selected_Tool, since pickPopupTool() set both: place 3 gives 8 + 3 = 11.
        const int tool = kPanelTools + Popup_Tool;
        getThumb(tool)->setVisible(true);
        getDragTool(tool)->setPosition(kPutAway);
    } else if (Selected_Tool == kTools) {
        Sore_Ring->setVisible(false);
        Tray_Cotton->setVisible(true);
        getDragTool(kTools)->setPosition(kPutAway);
    }
    Selected_Tool = 0;
}

void Nose_View::tapGerms(const Vec2& closeUp) {
    // Only a close-up that stands open can be tapped: a collapsed one would
    // map every touch onto its origin.
    if (!Glass_Popup->isOpen())
        return;
    for (size_t i = 0; i < Germs.size(); ++i) {
        SkeletonAnimation* germ = Germs[i];
        // A tapped germ keeps its tag while it plays and fades, so a second tap neither restarts
        // it nor adds to Germ_Count.
        if (germ->getTag() == kDoneTag || !holds(Germ_Areas[i], closeUp))
            continue;
        germ->setTag(kDoneTag);
        // Clears all tracks, with any animation still queued on them, so that the tap plays alone.
        germ->clearTracks();
        germ->setAnimation(0, "Tap", false);
        germ->runAction(Sequence::create(DelayTime::create(1.47f), FadeTo::create(0.5f, 0)));
        // The third germ opens two tools at once, 9 and 10, which can then be used in either
        // order.
        if (++Germ_Count == 3) {
            ToolFinisher::sparkleAndBurst(Glass_Popup, kBurst, Vec2(384, 612));
            getThumb(9)->setOpacity(kAvailable);
            getThumb(10)->setOpacity(kAvailable);
        }
    }
}
