/*
 * Runs a teeth-cleaning scene in which two side tasks take over the touch: choosing tooth designs
 * from a pop-up and treating an abscess on a small second panel. A touch goes first to the pop-up,
 * then to the second panel, and to the base scene when neither is up. On the panel, Ing_Selected
 * holds the tool in the hand; a step that reaches its target clears it, plays its animation and
 * ends in Reset_Ing. Reset_Ing sends the tool home and opens the next thumbnail, and after the
 * spray it closes the panel and reports the mirror's work as finished.
 */
#include "dental/Screen8.h"

#include "clinics/RingHints.h"
#include "core/GameSound.h"
#include "core/SceneRegistry.h"
#include "core/SoundAction.h"
#include "core/mHelper.h"
#include "dental/DentalCues.h"
#include "dental/DentalRows.h"
#include "dental/DentalTools.h"
#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using namespace engine;

REGISTER_SCENE(Screen8, SceneVariants::clinic(6));

namespace {

// Panel units per second for a tool flying home.
constexpr float kToolSpeed = 1000;
// Opacity doubles as state on the second panel: pickIngTool takes a thumbnail only at exactly
// kOpen, so a faded one is a locked step.
constexpr uint8_t kLocked = 150;
constexpr uint8_t kOpen = 255;
constexpr float kRingScale = 0.5f;
/// The pus is wiped away at this opacity.
constexpr int kPusGone = 30;
// Taken off per touch move, not per second. From full opacity 255 the pus needs 75 moves to reach
// 30, since 75 * 3 = 225, and the soaked cotton gains the same 225.
constexpr int kRubStep = 3;
constexpr const char* kCottonThumb = "Ing_Tool_thumb_3.png";
constexpr const char* kCottonInHand = "Ing_Tool_thumb_3_1.png";

// In the order of Ing_Tool, like the other per-tool arrays here; slot() gives the index.
constexpr std::array<Vec2, Screen8::kIngTools> kIngThumbPlaces{
    {{120, 155}, {280, 160}, {480, 150}, {650, 210}}};
// Parking place outside the panel for drag sprites and the hot spot, so that an idle hot spot box
// lies over no ring.
constexpr Vec2 kIngAway{-500, -500};
constexpr Vec2 kInjectionRing{270, 560};
constexpr Vec2 kIncisionRing{320.5f, 426};
constexpr Vec2 kSprayRing{285, 640};
/// Where each tool's hot spot sits from the finger.
constexpr std::array<Vec2, Screen8::kIngTools> kHotSpotOffsets{
    {{-30, -100}, {-190, -100}, {0, 0}, {-100, 100}}};
constexpr Vec2 kScalpelFromFinger{0, 50};
constexpr Vec2 kScalpelAtWork{500.5f, 803};
constexpr Vec2 kSprayAtWork{407.5f, 553};
constexpr float kSprayHotSpotScale = 1.8f;

// Ing_Tool counts from 1 because 0 means no tool, so Injection (1) maps to index 0 and Spray (4)
// to index 3. No_Ing must not be passed: -1 would wrap to a huge index.
size_t slot(int tool) {
    return static_cast<size_t>(tool - 1);
}

}  // namespace

Scene* Screen8::createScene() {
    return createSceneOf<Screen8>("Screen8");
}

Screen8* Screen8::create() {
    return createLayer<Screen8>();
}

// The five dust places are spots 0 to 4. Spot 0 is the abscess, which belongs to the mirror, and
// the wiper takes spots 1 to 3.
DentalScene::Screen_Setup Screen8::setup() {
    Screen_Setup setup;
    setup.screen = Dental_Screen::Screen8;
    setup.dustPicture = "Scree8_Dust%d.png";
    setup.dustPlaces = {{256, 409.5f}, {409.5f, 390}, {244.5f, 545}, {493, 409.5f}, {372, 412}};
    setup.dustZ = {2};
    setup.dustRingZ = 1;
    setup.idleAtStart = false;

    Dental_Tool water = DentalTools::water({88.5f, 367.5f});

    Dental_Tool wiper =
        DentalRows::counted("Scree1_Thumb_Tool2.png", "", {125, 225}, "Hint_thumb_3.png");
    wiper.tipOffset = {20, 130};
    wiper.work = Dental_Work::Wipe;
    wiper.spots = {1, 2, 3};

    Dental_Tool rinse = DentalTools::rinse({290, 180}, 4);

    Dental_Tool design = DentalRows::counted("Scree6_Tool1.png", "Scree6_Tool1_2.png",
                                             {470, 222.5f}, "Hint_thumb_17.png");
    design.pickFace = false;
    design.tipOffset = {0, 155};
    // Custom leaves the work to afterWork, which opens the pop-up for this tool and the second
    // panel for the mirror.
    design.work = Dental_Work::Custom;

    Dental_Tool mirror =
        DentalRows::counted("Scree8_Thumb_1.png", "", {610, 222.5f}, "Hint_thumb_23.png");
    mirror.tipOffset = {0, 150};
    mirror.work = Dental_Work::Custom;
    mirror.spots = {kAbscess};

    Dental_Tool suction = DentalTools::suction({743.5f, 277.5f});
    suction.pickFace = false;

    // The order must match the Tool enum, because thumb(), dragSprite() and the index given to
    // afterWork use those values.
    setup.tools = {water, wiper, rinse, design, mirror, suction};
    return setup;
}

bool Screen8::init() {
    return initDental(setup());
}

void Screen8::addScreenNodes() {
    getCharWater()->setPosition(Vec2(376, 443.5f));
    addShadows();
    addGaps();
    Designer.popup().build(this);
    addIngPanel();
}

// Each shadow is a child of its thumbnail at z -1, so it is drawn behind the tool and hides
// together with it. The bottom-centre anchor stands it on the thumbnail's lower edge.
void Screen8::addShadows() {
    for (auto [tool, picture] : {std::pair{Mirror, "Scree8_Thumb_1_shadow.png"},
                                 std::pair{Design, "Scree6_Tool1_shadow.png"},
                                 std::pair{Wiper, "Scree1_Thumb_Tool2_shadow.png"}}) {
        Sprite* holder = thumb(tool);
        Sprite* shadow =
            mHelper::addSprite(holder, picture, Vec2(holder->getContentSize().width / 2, 0), -1);
        shadow->setAnchorPoint(Vec2(0.5f, 0));
    }
}

void Screen8::addGaps() {
    DentalGaps& gaps = Designer.gaps();
    // The number of gaps made in this method must equal kGaps, which chooseDesign compares with
    // the design count to finish the tool.
    const int upper = gaps.addTooth(this, true, 4, Vec2(447.5f, 569.5f), "Design_teeth_Use_2.png",
                                    toothOverlay(true, 4));
    gaps.fitDesign(upper, 0.7f, 0);
    const int lower = gaps.addTooth(this, false, 3, Vec2(274, 411.5f), "Design_teeth_Use_2.png",
                                    toothOverlay(false, 3));
    gaps.fitDesign(lower, 0.55f, -20);
    for (int gap : {upper, lower}) {
        // Both teeth are missing: the gaps wait for their designs.
        gaps.tooth(gap).overlay->setScale(0);
        gaps.markGap(gap);
        gaps.addRing(gap, this, 1);
    }
}

void Screen8::addIngPanel() {
    Ing_Panel = Layer::create();
    addChild(Ing_Panel, 25);
    // Scale 0 is the closed state that isIngPanelOpen tests. The nodes are all built now, and
    // findAbscess later just scales the panel up.
    Ing_Panel->setScale(0);
    mHelper::addSprite(Ing_Panel, "Com_Panel.png", Vec2(384, 25));
    mHelper::addSprite(Ing_Panel, "Ing_panel.png", Vec2(384, 622));
    Swelling = mHelper::addSprite(Ing_Panel, "Ing_injury.png", Vec2(473, 484.5f));
    Swelling->setAnchorPoint(Vec2(0.4f, 0.3f));
    addIngTools();

    // The cotton gets no ring, so its slot in Ing_Rings stays null and code that takes a ring by
    // tool must allow for that.
    for (auto [tool, place, z] :
         {std::tuple{Injection, kInjectionRing, 2}, std::tuple{Spray, kSprayRing, 5}}) {
        ParticleSystem* ring = RingHints::createRing(Ing_Panel, place, z);
        ring->setScale(kRingScale);
        Ing_Rings[slot(tool)] = ring;
    }
    Incision_Line = ProgressTimer::create(Sprite::create("Ing_incision.png"));
    // A bar that changes in height alone, with its midpoint at the top edge, so the cut grows
    // downwards along with the scalpel.
    Incision_Line->setType(ProgressTimer::Type::BAR);
    Incision_Line->setMidpoint(Vec2(0.5f, 1));
    Incision_Line->setBarChangeRate(Vec2(0, 1));
    // A short piece of the line shows from the start; cut() fills it from 10 to 100 percent.
    Incision_Line->setPercentage(10);
    Incision_Line->setPosition(Vec2(295.5f, 550));
    Ing_Panel->addChild(Incision_Line, 2);
    Pus = mHelper::addSprite(Ing_Panel, "Ing_pus.png", Vec2(287.5f, 513), 3);
    Pus->setAnchorPoint(Vec2(0.1f, 1));
    // Hidden by scale until the incision is over, when Reset_Ing grows it from its top edge, where
    // the anchor sits.
    Pus->setScale(0);
    ParticleSystem* incisionRing = RingHints::createRing(Ing_Panel, kIncisionRing, 3);
    incisionRing->setScale(kRingScale);
    Ing_Rings[slot(Incision)] = incisionRing;

    // Needs addIngTools to have run. The soaked picture is a child of the dragged cotton, so it
    // follows the finger, and rubPus fades it in as the pus fades out.
    Sprite* cotton = ingDrag(Cotton);
    Soaked_Cotton = mHelper::addSprite(
        cotton, "Color_cotton.png",
        Vec2(cotton->getContentSize().width / 2, cotton->getContentSize().height / 2));
    Soaked_Cotton->setOpacity(0);
}

void Screen8::addIngTools() {
    for (int tool = Injection; tool <= Spray; ++tool) {
        Sprite* holder =
            mHelper::addSprite(Ing_Panel, mHelper::numbered("Ing_Tool_thumb_%d.png", tool),
                               kIngThumbPlaces[slot(tool)]);
        // Only the first step is open at the start.
        holder->setOpacity(tool == Injection ? kOpen : kLocked);
        Ing_Thumbs[slot(tool)] = holder;
    }
    Sprite* sprayHolder = ingThumb(Spray);
    mHelper::addSprite(sprayHolder, "Ing_Tool_thumb_4_shadow.png",
                       Vec2(35 + sprayHolder->getContentSize().width / 2, 0), -1);
    Cotton_Mark = mHelper::addSprite(ingThumb(Cotton), "Ing_Tool_Use_3.png", Vec2(100, 80));
    Cotton_Mark->setOpacity(kLocked);
    Cotton_Mark->setVisible(false);

    // The sprites that follow the finger are separate from the thumbnails: they wait hidden off
    // the panel until pickIngTool shows them.
    for (auto [tool, picture] :
         {std::pair{Injection, "Scree5_Use_Tool2_Part1.png"},
          std::pair{Incision, "Ing_Tool_Use_2.png"}, std::pair{Cotton, "Ing_Tool_Use_3.png"},
          std::pair{Spray, "Ing_Tool_thumb_4.png"}}) {
        Sprite* drag = mHelper::addSprite(Ing_Panel, picture, kIngAway, 5);
        drag->setVisible(false);
        Ing_Drags[slot(tool)] = drag;
    }
    ingDrag(Injection)->setRotation(200);
    ingDrag(Incision)->setAnchorPoint(Vec2(0.5f, 0.8f));
    ingDrag(Incision)->setRotation(50);
    // Never made visible: it serves through its bounding box, which is tested against the rings
    // and the pus.
    Hot_Spot = mHelper::addSprite(Ing_Panel, "Brush_1.png", kIngAway, 20);
    Hot_Spot->setVisible(false);

    Syringe_Parts.attach(
        ingDrag(Injection),
        {"ing_injection_liq.png", {2, -80}, "Scree5_Use_Tool2_Part2.png", {5, -53}});
    // This syringe starts full: the push empties it.
    Syringe_Parts.liquid()->setScale(1);
    Sprite* spray = ingDrag(Spray);
    // As a child of the can the mist moves with it and is seen only while the can is.
    ParticleSystem* mist = ParticleSystem::create("Popup_sp2.plist");
    mist->setPosition(Vec2(4, 210));
    spray->addChild(mist);
}

Sprite* Screen8::ingThumb(int tool) const {
    return Ing_Thumbs[slot(tool)];
}

Sprite* Screen8::ingDrag(int tool) const {
    return Ing_Drags[slot(tool)];
}

// Null for the cotton.
ParticleSystem* Screen8::ingRing(int tool) const {
    return Ing_Rings[slot(tool)];
}

bool Screen8::isIngPanelOpen() const {
    // The action test covers the first moment of opening, when the scale may still be 0. It also
    // means that a touch stays with the panel until its delayed closing has run.
    return Ing_Panel->getScale() != 0 || !runsNoAction(Ing_Panel);
}

bool Screen8::panelOpen() const {
    // The second panel covers the tool panel while it is open.
    return !isIngPanelOpen() && !Designer.popup().isUp();
}

// --- touch began ---------------------------------------------------------------

bool Screen8::onTouchBegan(Touch* touch, Event* event) {
    // Must come first: chooseDesign and panelPoint both read TouchPoint.
    updateTouchPoint(touch);
    if (Designer.popup().isUp()) {
        // The pop-up is up but not yet ready for a choice, so the touch is not claimed and nothing
        // beneath it reacts.
        if (!Designer.popup().isOpen())
            return false;
        chooseDesign();
        return true;
    }
    if (isIngPanelOpen()) {
        // The touch is claimed even if it hits no tool, so that it cannot reach the main tools
        // behind the panel.
        pickIngTool();
        return true;
    }
    return DentalScene::onTouchBegan(touch, event);
}

void Screen8::chooseDesign() {
    // A result of 0 means that the touch chose no design, and nothing changes.
    if (Designer.choose(convertToWorldSpace(TouchPoint)) == 0)
        return;
    Reacted = false;
    Char_idel();
    // With one gap filled the count is 1 and the tool stays unfinished; the second design brings
    // it to kGaps.
    if (Designer.designCount() == kGaps)
        toolFinished(Design);
}

// Thumbnails, rings and the hot spot are placed in the panel's own space, so the layer's touch
// point goes through world space to get there.
Vec2 Screen8::panelPoint() const {
    return Ing_Panel->convertToNodeSpace(convertToWorldSpace(TouchPoint));
}

bool Screen8::pickIngTool() {
    const Vec2 point = panelPoint();
    for (int tool = Injection; tool <= Spray; ++tool) {
        Sprite* holder = ingThumb(tool);
        // A running action means that the tool is still flying back, and an invisible thumbnail
        // that it is away, so neither can be taken twice.
        if (holder->getOpacity() != kOpen || !runsNoAction(holder) || !holder->isVisible() ||
            !holder->getBoundingBox().containsPoint(point))
            continue;
        GameSound::playTap();
        Sprite* drag = ingDrag(tool);
        // Cotton can be grabbed again while it still flies home. Without this stop the old flight
        // would pull it from the finger and then hide it.
        drag->stopAllActions();
        drag->setPosition(point);
        drag->setVisible(true);
        Ing_Selected = tool;
        Hot_Spot->setScale(1);
        switch (tool) {
            case Cotton:
                // The cotton is taken from a box that stays.
                holder->setTexture(kCottonInHand);
                break;
            case Spray:
                holder->setVisible(false);
                // The spray sounds from the moment it is picked up, not from the hit; Reset_Ing or
                // returnIngTool stops it.
                Ing_Sound.start("Teeth_Spary.mp3");
                ingRing(tool)->setVisible(true);
                Hot_Spot->setScale(kSprayHotSpotScale);
                break;
            default:
                holder->setVisible(false);
                ingRing(tool)->setVisible(true);
                break;
        }
        return true;
    }
    return false;
}

// --- the second panel at work --------------------------------------------------

void Screen8::onTouchMoved(Touch* touch, Event* event) {
    // Also true in the middle of a touch, once a step has reached its target and cleared
    // Ing_Selected; the rest of that touch goes to the base scene and cannot drag the tool off its
    // animation.
    if (Ing_Selected == No_Ing) {
        DentalScene::onTouchMoved(touch, event);
        return;
    }
    updateTouchPoint(touch);
    workIng();
}

void Screen8::workIng() {
    const Vec2 point = panelPoint();
    Sprite* drag = ingDrag(Ing_Selected);
    drag->setPosition(Ing_Selected == Incision ? point + kScalpelFromFinger : point);
    // The hot spot sits at the working end of the tool, not under the finger. For the injection a
    // finger at (300, 660) puts it at (270, 560), exactly on kInjectionRing.
    Hot_Spot->setPosition(point + kHotSpotOffsets[slot(Ing_Selected)]);
    switch (Ing_Selected) {
        case Injection:
            if (hotSpotReaches(Injection))
                inject();
            break;
        case Incision:
            if (hotSpotReaches(Incision))
                cut();
            break;
        case Cotton:
            rubPus();
            break;
        case Spray:
            if (hotSpotReaches(Spray))
                spray();
            break;
        default:
            break;
    }
}

// The ring's position must lie inside the hot spot's box; touching the ring's edge is not enough.
// Not for the cotton, which has no ring.
bool Screen8::hotSpotReaches(int tool) const {
    return Hot_Spot->getBoundingBox().containsPoint(ingRing(tool)->getPosition());
}

void Screen8::inject() {
    ingRing(Injection)->setVisible(false);
    const Size window = getContentSize();
    Syringe_Parts.barrel()->setPosition(Vec2(window.width / 2 - 80, window.height / 2 + 120));
    // Letting go here makes the release skip returnIngTool, so lifting the finger does not cut the
    // injection short.
    Ing_Selected = No_Ing;
    Sprite* barrel = Syringe_Parts.barrel();
    // Without the sound action the push still runs, just silently.
    if (SoundAction* push = SoundAction::create("injection_push.mp3", 1.2))
        barrel->runAction(Sequence::create(DelayTime::create(0.1f), push));
    // When the push is over, the plunger waits another 0.3 seconds before the step ends.
    Syringe_Parts.push({0.1f, 1.2f, 0.1f, {0, 47}}, [this] {
        Syringe_Parts.plunger()->runAction(Sequence::create(
            DelayTime::create(0.3f), CallFunc::create([this] { Reset_Ing(Injection); })));
    });
}

void Screen8::cut() {
    ingRing(Incision)->setVisible(false);
    Sprite* scalpel = ingDrag(Incision);
    scalpel->setPosition(kScalpelAtWork);
    // Moves the hot spot below the panel, away from the ring.
    Hot_Spot->setPosition(Vec2(Hot_Spot->getPositionX(), -500));
    Ing_Selected = No_Ing;
    SoundAction* first = SoundAction::create("Cut_Sound.mp3", 1.22);
    SoundAction* second = SoundAction::create("Cut_Sound.mp3", 1.06);
    if (first && second)
        Incision_Line->runAction(Sequence::create(first, second));
    // 2.28 is the sum of the two cut sounds, 1.22 and 1.06. The scalpel's sequence takes 2 + 0.3 =
    // 2.3 seconds, so the line is complete just before Reset_Ing runs.
    Incision_Line->runAction(ProgressFromTo::create(2.28f, 10, 100));
    scalpel->runAction(Sequence::create(MoveBy::create(2, Vec2(10, -190)), DelayTime::create(0.3f),
                                        CallFunc::create([this] { Reset_Ing(Incision); })));
}

// Runs once per touch move. Progress is kept in the opacity of the pus, so a cotton lifted halfway
// goes on from there when it is taken again.
void Screen8::rubPus() {
    const bool onPus = Hot_Spot->getBoundingBox().intersectsRect(Pus->getBoundingBox()) &&
                       Pus->getOpacity() > kPusGone;
    Ing_Sound.playWhile(onPus, "Cotton_rub.mp3");
    if (!onPus)
        return;
    // Clamped because the opacity is a byte: going below 0 would wrap round to nearly opaque.
    Pus->setOpacity(static_cast<uint8_t>(std::max(0, Pus->getOpacity() - kRubStep)));
    Soaked_Cotton->setOpacity(
        static_cast<uint8_t>(std::min(255, Soaked_Cotton->getOpacity() + kRubStep)));
    if (Pus->getOpacity() > kPusGone)
        return;
    Ing_Sound.stop();
    Pus->setOpacity(0);
    ParticleSystem* burst = ParticleSystem::create("Clean.plist");
    burst->setPosition(Pus->getPosition());
    Ing_Panel->addChild(burst, 20);
    // Cleared before the reset, so that the end of this touch does not send the cotton home a
    // second time.
    Ing_Selected = No_Ing;
    Reset_Ing(Cotton);
}

void Screen8::spray() {
    Sprite* can = ingDrag(Spray);
    can->setPosition(kSprayAtWork);
    can->runAction(MoveBy::create(1.6f, Vec2(-5, -180)));
    ParticleSystem* target = ingRing(Spray);
    // The ring's 0.2 second wait and 1.4 second fade add up to the can's 1.6 second move, so the
    // step ends as the can stops.
    target->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(1.4f, 0),
                                       CallFunc::create([this] { Reset_Ing(Spray); })));
    Ing_Selected = No_Ing;
}

void Screen8::Reset_Ing(int step) {
    Ing_Sound.stop();
    Ing_Step = step;
    Sprite* holder = ingThumb(step);
    const float seconds = flyHome(step);
    // The thumbnail comes back, locked, at the moment the tool lands. Until then this action keeps
    // pickIngTool away from it, although its opacity is still kOpen.
    holder->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([holder] {
                                           holder->setOpacity(kLocked);
                                           holder->setVisible(true);
                                       })));
    switch (step) {
        case Injection:
            DentalCues::sparkle(Ing_Panel, kInjectionRing, 20);
            ingThumb(Incision)->setOpacity(kOpen);
            break;
        case Incision: {
            DentalCues::sparkle(Ing_Panel, kIncisionRing, 20);
            Pus->runAction(Sequence::create(DelayTime::create(0.7f), ScaleTo::create(1, 1)));
            Swelling->runAction(Sequence::create(DelayTime::create(0.7f), ScaleTo::create(1, 0)));
            Sprite* cotton = ingThumb(Cotton);
            Sprite* mark = Cotton_Mark;
            // 1.7 seconds is the 0.7 second wait plus the 1 second in which the pus grows, so the
            // cotton opens when the pus has its full size.
            cotton->runAction(
                Sequence::create(DelayTime::create(1.7f), CallFunc::create([cotton, mark] {
                                     cotton->setOpacity(kOpen);
                                     mark->setOpacity(kOpen);
                                 })));
            break;
        }
        case Cotton:
            // The pus is gone: the spray is next.
            ingThumb(Spray)->setOpacity(kOpen);
            break;
        case Spray: {
            DentalCues::sparkle(Ing_Panel, kSprayRing, 20);
            Layer* panel = Ing_Panel;
            // The panel stays for a second to show the sparkle. This pending action keeps
            // isIngPanelOpen true, so the main tools remain blocked meanwhile.
            panel->runAction(Sequence::create(DelayTime::create(1),
                                              CallFunc::create([panel] { panel->setScale(0); })));
            Sprite* abscess = dust()[kAbscess];
            abscess->setScale(0);
            // The abscess was treated on the panel and not by a main tool, so it has to be marked
            // as cleaned by hand.
            abscess->setTag(kCleanedTag);
            dustRing(kAbscess)->setTag(kDoneTag);
            // findAbscess hid the mirror in the hand; its thumbnail comes back here.
            thumb(Mirror)->setVisible(true);
            Reacted = false;
            Char_idel();
            // The mirror's work is done: this may light Next.
            toolFinished(Mirror);
            break;
        }
        default:
            break;
    }
}

// --- the main tools ------------------------------------------------------------

void Screen8::onToolPicked(int index) {
    if (index == Design)
        Designer.gaps().showRings();
}

void Screen8::afterWork(int index) {
    if (index == Design) {
        // Once the pop-up opens the tool is dropped, so the rest of this touch no longer works
        // with it.
        if (Designer.openOver(getBrushTip()->getBoundingBox(), getHintBubble(), dragSprite(Design),
                              thumb(Design)))
            Selected_Tool = 0;
    } else if (index == Mirror) {
        findAbscess();
    }
}

void Screen8::findAbscess() {
    // Moves can keep coming while the panel grows; the open test stops them from starting the
    // opening again.
    if (isCleaned(kAbscess) || isIngPanelOpen() || !tipMeets(kAbscess))
        return;
    dragSprite(Mirror)->setVisible(false);
    dustRing(kAbscess)->setVisible(false);
    Ing_Panel->runAction(ScaleTo::create(0.1f, 1));
    DentalCues::collapseHint(getHintBubble());
    Char_idel();
}

void Screen8::onToolReleased(int) {
    // Done for whichever tool is released; the rings are shown for the design tool alone.
    Designer.gaps().hideRings();
}

// --- touch ended ---------------------------------------------------------------

void Screen8::onTouchEnded(Touch* touch, Event* event) {
    if (Ing_Selected != No_Ing)
        returnIngTool();
    DentalScene::onTouchEnded(touch, event);
}

void Screen8::returnIngTool() {
    // Lifted before it reached its place: the tool goes back and can be taken
    // again.
    const int tool = Ing_Selected;
    // Cleared after the copy above, since the rest of the method still needs the tool.
    Ing_Selected = No_Ing;
    Ing_Sound.stop();
    Sprite* holder = ingThumb(tool);
    const float seconds = flyHome(tool);
    // The cotton's thumbnail never left, so it just gets its first picture back; the other
    // thumbnails reappear when their tool lands.
    if (tool == Cotton)
        holder->setTexture(kCottonThumb);
    else
        holder->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
    if (ingRing(tool))
        ingRing(tool)->setVisible(false);
    // Undoes the spray's larger hot spot and parks it, so that the next tool starts clean.
    Hot_Spot->setScale(1);
    Hot_Spot->setPosition(kIngAway);
}

float Screen8::flyHome(int tool) {
    Sprite* drag = ingDrag(tool);
    const Vec2 home = ingThumb(tool)->getPosition();
    // The time follows the distance: 500 units take 0.5 seconds. Callers delay the thumbnail's
    // return by the same value.
    const float seconds = drag->getPosition().distance(home) / kToolSpeed;
    // Ends a work move that may still be running, which would otherwise add to the flight home.
    drag->stopAllActions();
    drag->runAction(Sequence::create(MoveTo::create(seconds, home), Hide::create()));
    return seconds;
}
