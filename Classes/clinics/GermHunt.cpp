/*
 * Runs a search under a magnifying glass: a dark overlay covers the scene, and targets respond to
 * a tool only where the invisible lens zone touches them or their target ring. A touch picks up
 * either the glass or one of four tools; each move event then moves the tool, tests its tip
 * against the targets and finally moves the glass. Tool 1 wears a spot down to a wound, tool 2
 * turns the wound into a fading cream mark, tool 3 catches germs and tool 4 washes colonies away.
 * Node tags and visibility hold much of the progress, and the clear counts turn it into check
 * marks that set Next pulsing. The ways out share `Has_Left`, so that one of them wins.
 */
#include "clinics/GermHunt.h"

#include <cmath>
#include <utility>

#include "clinics/ToolContact.h"
#include "clinics/ToolFinisher.h"
#include "core/GameSound.h"
#include "core/HitDetectHelper.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/Setting_panel.h"

using namespace engine;

// Five candidate places per kind of target. Each screen shuffles its own copies and site n takes
// entry n, so a place added here must suit every site. A spot, its wound and its cream mark share
// one entry.
const GermHunt::Places GermHunt::kSpotPlaces{
    {{384, 645.83f}, {634.59f, 568.91f}, {447.89f, 769.58f}, {363.53f, 415.58f}, {235.74f, 512}}};
const GermHunt::Places GermHunt::kColonyPlaces{{{272.68f, 691.7f},
                                                {453.39f, 571.9f},
                                                {593.65f, 700.69f},
                                                {324.1f, 362.75f},
                                                {84.22f, 387.2f}}};
const GermHunt::Places GermHunt::kGermPlaces{{{101.46f, 636.8f},
                                              {449.89f, 452.1f},
                                              {650.06f, 662.75f},
                                              {348.06f, 562.92f},
                                              {221.77f, 782.56f}}};

namespace {

constexpr int kSettingsZ = 15;
constexpr int kTopZ = 100;
// The overlay lies above the rings at 1, while the panel and the bursts at 3 lie above the overlay
// and so are not darkened by it.
constexpr int kOverlayZ = 2;
constexpr int kPanelZ = 3;
constexpr int kGlassZ = 10;
constexpr int kTipZ = 11;
constexpr int kDragZ = 15;
constexpr int kBurstZ = 3;

// These offsets chain: overlay to glass, then glass to lens zone. With the overlay at (384, 512)
// the glass is at (397, 554) and the lens zone at (407, 554).
const Vec2 kGlassOffset(13, 42);
const Vec2 kLensOffset(10, 0);
constexpr float kNextRest = 0.8f;
constexpr float kNextPressed = 0.6f;
/// Tools 1 and 4 stop rising above these heights.
constexpr float kSpotToolTop = 800;
constexpr float kFlowToolTop = 700;
/// The glass follows sideways only between these.
constexpr float kGlassLeft = 119;
constexpr float kGlassRight = 645;
/// A returning tool flies this many units a second.
constexpr float kReturnSpeed = 1000;

// A spot's tag counts its rubs, starting from the tag a new sprite carries. Each rub takes
// `kSpotStep` off the scale, so changing either number also changes how small a spot gets before
// it goes.
constexpr int kSpotWornTag = 17;
constexpr float kSpotStep = 0.05f;
constexpr float kWoundReach = 20;
// Tool 4 works only in the ring between these two distances, measured from its tip to the colony's
// position. Both limits are excluded: at exactly 60 or 100 nothing happens.
constexpr float kColonyNear = 60;
constexpr float kColonyFar = 100;
// Opacity lost per move event. From 255, 98 events leave 59, the first value below `kColonyGone`,
// and the colony is cleared.
constexpr uint8_t kColonyStep = 2;
constexpr uint8_t kColonyGone = 60;

const std::array<Vec2, GermHunt::kTools> kThumbPlaces{
    {{80, 91}, {315.11f, 215.99f}, {485.33f, 216.49f}, {674.51f, 124.14f}}};
const std::array<Vec2, GermHunt::kTools> kToolAnchors{
    {{0.8f, 0.85f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.1f, 0.83f}}};
const Vec2 kCatcherDragAnchor(0.5f, 0.3f);

/// The rotation a site's wound and cream mark get.
float siteRotation() {
    static constexpr float kRotations[] = {-30, 90, 25};
    return kRotations[engine::random().next() % 3];
}

/// A uniform random permutation on the engine's source.
void shuffleOnce(GermHunt::Places& places) {
    // Walks from the last place down and swaps each with one drawn from index 0 to i. Index 0
    // needs no turn of its own, as nothing is left to swap it with.
    for (int i = GermHunt::kPlaces - 1; i > 0; --i)
        std::swap(places[static_cast<size_t>(i)],
                  places[static_cast<size_t>(engine::random().nextInt(0, i))]);
}

// The node has a running action from then on, so a `runsNoAction` test on it fails until its
// actions are stopped. Use it on spots, wounds or thumbnails and they would stop responding.
void runForever(Node* node, FiniteTimeAction* action) {
    node->runAction(RepeatForever::create(action));
}

/// The colonies of sites 1 and 3 lean to and fro; the one of site 2 squashes.
FiniteTimeAction* colonyWobble(int site) {
    if (site == 2) {
        // The last step returns to scale 1, so the loop restarts without a jump. The skews below
        // end at 0 for the same reason.
        return Sequence::create(ScaleTo::create(0.3f, 1.03f, 0.9f),
                                ScaleTo::create(0.3f, 0.95f, 1.1f), ScaleTo::create(0.3f, 1, 1));
    }
    const Vec2 first = site == 1 ? Vec2(-5, 0) : Vec2(5, -5);
    const Vec2 second = site == 1 ? Vec2(5, 3) : Vec2(-5, 0);
    return Sequence::create(SkewTo::create(0.5f, first.x, first.y), SkewTo::create(0.5f, 0, 0),
                            SkewTo::create(0.5f, second.x, second.y), SkewTo::create(0.5f, 0, 0));
}

}  // namespace

GermHunt::~GermHunt() = default;

// One call in twenty keeps the order of the table. Otherwise it shuffles at least once, and the
// limit is drawn anew after every pass: after the first pass a draw of 0 or 1 stops it. No draw
// exceeds 19, so 19 passes are the most.
void GermHunt::shuffleSites(Places& places) {
    if (engine::random().next() % 20 == 0)
        return;
    unsigned done = 0;
    do {
        shuffleOnce(places);
        ++done;
    } while (done < engine::random().next() % 20);
}

// --- building ------------------------------------------------------------------

bool GermHunt::init() {
    if (!Layer::init())
        return false;
    Setting_Layer = Setting_panel::create();
    addChild(Setting_Layer, kSettingsZ);
    mHelper::addSprite(this, "Germs_Bg.png", Vec2(384, 512));

    Hint_Bubble = mHelper::addSprite(this, "Germs_Hint_1.png", Vec2(90, 900), kTopZ);
    Hint_Bubble->setAnchorPoint(Vec2(0.5f, 0.95f));
    // Zero height hides the bubble. `SetHint` grows it to full height and `putToolBack` flattens
    // it again.
    Hint_Bubble->setScale(1, 0);
    Next_Button = mHelper::addSprite(this, "View_Next.png", Vec2(725, 978), kTopZ);
    Next_Button->setScale(kNextRest);

    buildSites();
    buildGlass();
    buildTools();
    // Must come after `buildGlass`, since it is placed from the glass. It stays invisible and
    // serves only as the area that `underLens` tests against.
    Lens_Zone = mHelper::addSprite(this, "Germs_dumy_glass.png",
                                   Magnifier->getPosition() + kLensOffset, kTopZ);
    Lens_Zone->setColor(Color3B::RED);
    Lens_Zone->setVisible(false);
    addInputListeners();
    return true;
}

void GermHunt::buildSites() {
    // The shuffles must precede `buildSite`, which reads the places. They are independent of each
    // other, so the spot, the colony and the germ of one site usually lie far apart.
    shuffleSites(Spot_Places);
    shuffleSites(Colony_Places);
    shuffleSites(Germ_Places);
    for (int site = 1; site <= kSites; ++site)
        buildSite(site);
}

void GermHunt::buildSite(int site) {
    const size_t n = slot(site);
    // Drawn once and given to both wound and cream mark, so the cream appears at the same angle as
    // the wound it replaces.
    const float rotation = siteRotation();
    Germ_Spots[n] = mHelper::addSprite(this, "Germs_inj_1.png", Spot_Places[n]);
    Germ_Wounds[n] = mHelper::addSprite(this, "Germs_inj_2.png", Spot_Places[n]);
    Germ_Wounds[n]->setVisible(false);
    Germ_Wounds[n]->setRotation(rotation);

    Sprite* colony = mHelper::addSprite(this, "Germs_inj_3.png", Colony_Places[n]);
    // Anchored near its lower edge, the colony leans and squashes from its foot instead of its
    // middle.
    colony->setAnchorPoint(Vec2(0.5f, 0.1f));
    runForever(colony, colonyWobble(site));
    Germ_Colonies[n] = colony;

    Cream_Marks[n] = mHelper::addSprite(this, "Germs_Use_2.png", Spot_Places[n]);
    Cream_Marks[n]->setVisible(false);
    Cream_Marks[n]->setRotation(rotation);

    Germs[n] = addGerm(site);

    // The ring waits at the origin until `SetHint` moves it to a target of the picked tool. Its
    // scale runs from 0 to 1 and back in 1.6 seconds, and the contact tests use it although it is
    // invisible.
    Sprite* ring = mHelper::addSprite(this, "Hint_Round indication.png", Vec2(), 1);
    ring->setVisible(false);
    ring->setScale(0);
    // Never shown: the pulse only sizes the target zone.
    runForever(ring, Sequence::create(ScaleTo::create(0.8f, 1), ScaleTo::create(0.8f, 0)));
    Target_Rings[n] = ring;
}

// The moves of each loop must add up to zero, or the germ would drift away from its place. For
// site 1 the x steps are -20 + 20 + 12 - 12 and the y steps 10 - 10. The movement must also stay a
// single action, because `germInReach` counts running actions.
void GermHunt::runGermMovement(Node* germ, int site) {
    switch (site) {
        case 1:
            runForever(germ, Sequence::create(MoveBy::create(0.3f, Vec2(-20, 0)),
                                              MoveBy::create(0.3f, Vec2(20, 0)),
                                              MoveBy::create(0.3f, Vec2(12, 10)),
                                              MoveBy::create(0.3f, Vec2(-12, -10))));
            break;
        case 2:
            runForever(germ, JumpBy::create(1.5f, Vec2(), 30, 2));
            break;
        default:
            runForever(germ, Sequence::create(MoveBy::create(0.3f, Vec2(20, 0)),
                                              MoveBy::create(0.3f, Vec2(0, -20)),
                                              MoveBy::create(0.3f, Vec2(-20, 0)),
                                              MoveBy::create(0.3f, Vec2(0, 20))));
            break;
    }
}

void GermHunt::buildGlass() {
    Black_Overlay = mHelper::addSprite(this, "Germs_Black_image.png", Vec2(384, 512), kOverlayZ);
    Magnifier = mHelper::addSprite(this, "Find_Glass.png",
                                   Black_Overlay->getPosition() + kGlassOffset, kGlassZ);
    Brush_Tip = mHelper::addSprite(this, "Brush_1.png", Vec2(), kTipZ);
    Brush_Tip->setVisible(false);
}

void GermHunt::buildTools() {
    Tool_Panel = Layer::create();
    addChild(Tool_Panel, kPanelZ);
    for (int tool = 1; tool <= kTools; ++tool) {
        const size_t i = slot(tool);
        Sprite* thumb = mHelper::addSprite(Tool_Panel, thumbPicture(tool), kThumbPlaces[i]);
        Sprite* drag = mHelper::addSprite(this, dragPicture(tool), Vec2(), kDragZ);
        drag->setVisible(false);
        thumb->setAnchorPoint(kToolAnchors[i]);
        // A drag picture shares its thumbnail's anchor, so showing it at the thumbnail's position
        // causes no visible jump. The catcher is the exception and is held lower down.
        drag->setAnchorPoint(tool == 3 ? kCatcherDragAnchor : kToolAnchors[i]);
        // The check mark sits low in the middle of every thumbnail.
        const Size size = thumb->getContentSize();
        // As a child of the thumbnail, the mark disappears with it while the tool is in use.
        Tool_Done[i] = mHelper::addSprite(thumb, "Right_complet.png", Vec2(size.width / 2, 35));
        Tool_Done[i]->setVisible(false);
        Panel_Tools[i] = thumb;
        Drag_Tools[i] = drag;
    }

    // Index 3 is tool 4. The water is a child of the tool picture, so it moves, shows and hides
    // with it and needs no handling in `pickTool`.
    Sprite* shower = Drag_Tools[3];
    const Size showerSize = shower->getContentSize();
    Sprite* flow =
        mHelper::addSprite(shower, "LastFlow_Animation1.png", Vec2(-20, showerSize.height - 45));
    flow->setColor(Color3B{0, 255, 0});
    flow->setRotation(20);
    flow->runAction(RepeatForever::create(Animate::create(Animation::create(
        {"LastFlow_Animation1.png", "LastFlow_Animation2.png", "LastFlow_Animation3.png"}, 0.2f))));

    Sprite* wearer = Drag_Tools[0];
    const Size wearerSize = wearer->getContentSize();
    // Drawn behind the tool because of the -1. Unlike the water of tool 4, it is also switched by
    // hand, on in `pickTool` and off in `putToolBack`, so it is gone during the flight back.
    Tool1_Effect = mHelper::addSprite(wearer, "Germs_Use_1_1.png",
                                      Vec2(wearerSize.width, wearerSize.height - 60), -1);
    Tool1_Effect->runAction(RepeatForever::create(Animate::create(Animation::create(
        {"Germs_Use_1_1.png", "Germs_Use_1_2.png", "Germs_Use_1_3.png"}, 0.25f))));
    dressCatcher(Drag_Tools[2]);
}

std::string GermHunt::thumbPicture(int tool) const {
    return mHelper::numbered("Germs_Tool_%d.png", tool);
}

std::string GermHunt::dragPicture(int tool) const {
    return thumbPicture(tool);
}

std::string GermHunt::hintPicture(int tool) const {
    return mHelper::numbered("Germs_Hint_%d.png", tool);
}

// --- touch began -------------------------------------------------------------------

bool GermHunt::onTouchBegan(Touch* touch, Event*) {
    // Every path returns true, so the touch is claimed and its move and end events still arrive;
    // the end event is what puts a tool back.
    updateTouchPoint(touch);
    if (Has_Left)
        return true;
    // Next answers at any time, and the touch still goes on.
    if (ToolContact::contains(Next_Button, TouchPoint))
        pressNext();
    // Tested before the thumbnails, so where the two overlap the glass wins and no tool is picked
    // by this touch.
    if (ToolContact::contains(Magnifier, TouchPoint)) {
        Glass_Drag = true;
        return true;
    }
    const Vec2 world = convertToWorldSpace(TouchPoint);
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* thumb = Panel_Tools[slot(tool)];
        // A thumbnail is hidden while its tool is out or flying back, so the same tool cannot be
        // picked twice. The first match in tool order ends the search.
        if (thumb->isVisible() && runsNoAction(thumb) && canPick(tool) &&
            HitDetectHelper::hitTest(thumb, thumb->convertToNodeSpace(world))) {
            pickTool(tool);
            break;
        }
    }
    return true;
}

void GermHunt::pressNext() {
    GameSound::playTap();
    // Drops both the pulse and any press still under way. A second tap within the 0.4 seconds
    // therefore restarts the press, and `Next` runs once, not twice.
    Next_Button->stopAllActions();
    Next_Button->runAction(Sequence::create(ScaleTo::create(0.2f, kNextPressed),
                                            ScaleTo::create(0.2f, kNextRest),
                                            CallFunc::create([this] { Next(); })));
}

// Shows the drag picture where the thumbnail was. Only tools 1 and 4 have a sound while held,
// which runs until the touch ends or the scene is left.
void GermHunt::pickTool(int tool) {
    GameSound::playTap();
    if (tool == 1) {
        Tool_Sound.start("Kelmo_hairstraightener.mp3");
        Tool1_Effect->setVisible(true);
    } else if (tool == 4) {
        Tool_Sound.start("Kelmo_shower.mp3");
    }
    Sprite* thumb = Panel_Tools[slot(tool)];
    thumb->setVisible(false);
    Sprite* drag = Drag_Tools[slot(tool)];
    drag->setPosition(thumb->getPosition());
    drag->setVisible(true);
    // Must be set before `SetHint`, which takes both the hint picture and the ring places from it.
    Selected_Tool = tool;
    SetHint();
}

// Opens the hint for the picked tool, rocks it without end and moves the rings to that tool's
// remaining targets. The rings are placed only here, so they do not follow a germ that moves.
void GermHunt::SetHint() {
    Hint_Bubble->setTexture(hintPicture(Selected_Tool));
    Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
    Hint_Bubble->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.2f, -5), RotateTo::create(0.2f, 0),
                         RotateTo::create(0.2f, 5), RotateTo::create(0.2f, 0))));
    for (int site = 1; site <= kSites; ++site) {
        const size_t n = slot(site);
        Sprite* ring = Target_Rings[n];
        // A ring whose target is gone keeps its old place.
        switch (Selected_Tool) {
            case 1:
                if (Germ_Spots[n]->isVisible())
                    ring->setPosition(Germ_Spots[n]->getPosition());
                break;
            case 2:
                if (Germ_Wounds[n]->isVisible())
                    ring->setPosition(Germ_Spots[n]->getPosition());
                break;
            case 3:
                if (Germs[n]->isVisible())
                    ring->setPosition(Germ_Places[n] + Vec2(0, 20));
                break;
            case 4:
                if (Germ_Colonies[n]->isVisible())
                    ring->setPosition(Colony_Places[n] + Vec2(0, 30));
                break;
            default:
                break;
        }
    }
}

// --- touch moved -------------------------------------------------------------------

void GermHunt::onTouchMoved(Touch* touch, Event*) {
    // The work comes before `moveGlass`, so contacts are judged with the lens where the previous
    // event left it.
    updateTouchPoint(touch);
    if (Selected_Tool >= 1 && Selected_Tool <= kTools) {
        followTool();
        switch (Selected_Tool) {
            case 1:
                workSpots();
                break;
            case 2:
                workWounds();
                break;
            case 3:
                workGerms();
                break;
            default:
                workColonies();
                break;
        }
    }
    moveGlass();
}

void GermHunt::followTool() {
    Sprite* drag = Drag_Tools[slot(Selected_Tool)];
    switch (Selected_Tool) {
        case 1:
        case 4: {
            // These two stop rising near the top and only follow sideways.
            const float top = Selected_Tool == 1 ? kSpotToolTop : kFlowToolTop;
            // Above the limit the picture keeps its last height. For tool 1 with the finger at y
            // 850, only x changes.
            const float y = TouchPoint.y <= top ? TouchPoint.y : drag->getPositionY();
            drag->setPosition(Vec2(TouchPoint.x, y));
            // Tool 1's tip hangs on the picture and stops rising with it. Tool 4's tip is measured
            // from the finger, so it goes on rising while the picture stays below 700.
            Brush_Tip->setPosition(Selected_Tool == 1 ? drag->getPosition() + Vec2(190, 245)
                                                      : TouchPoint + Vec2(-100, 290));
            break;
        }
        case 2:
            drag->setPosition(TouchPoint);
            Brush_Tip->setPosition(TouchPoint + Vec2(0, 100));
            break;
        default:
            drag->setPosition(TouchPoint);
            Brush_Tip->setPosition(TouchPoint + Vec2(0, 200));
            break;
    }
}

bool GermHunt::underLens(const Node* node) const {
    return ToolContact::meets(node, Lens_Zone);
}

bool GermHunt::ringUnderLens(int site) const {
    return underLens(Target_Rings[slot(site)]);
}

// A rub needs the spot under the lens and the tip on the ring. Each rub starts a 0.2 second
// shrink, and `runsNoAction` refuses the next until that ends, so the pace does not depend on how
// many move events arrive. It also means the scale read here is the settled one.
void GermHunt::workSpots() {
    for (int site = 1; site <= kSites; ++site) {
        const size_t n = slot(site);
        Sprite* spot = Germ_Spots[n];
        if (!underLens(spot) || !spot->isVisible() ||
            !ToolContact::meets(Brush_Tip, Target_Rings[n]) || !runsNoAction(spot)) {
            continue;
        }
        Target_Rings[n]->setVisible(false);
        spot->setTag(spot->getTag() + 1);
        spot->runAction(ScaleTo::create(0.2f, spot->getScale() - kSpotStep));
        if (spot->getTag() >= kSpotWornTag)
            clearSpot(site);
    }
}

// Showing the wound is what opens the site to tool 2, so at each site tool 1 has to finish first.
// Hiding the spot keeps `workSpots` from counting it again.
void GermHunt::clearSpot(int site) {
    const size_t n = slot(site);
    Sprite* spot = Germ_Spots[n];
    spot->setVisible(false);
    spot->setTag(kClearedTag);
    Germ_Wounds[n]->setVisible(true);
    sparkleAt(spot->getPosition());
    countCleared(1);
}

// One contact is enough here, but a strict one: the pictures must meet and the tip must also be
// closer than 20 units to the wound.
void GermHunt::workWounds() {
    for (int site = 1; site <= kSites; ++site) {
        const size_t n = slot(site);
        Sprite* wound = Germ_Wounds[n];
        if (!underLens(wound) || !wound->isVisible() || !ToolContact::meets(Brush_Tip, wound) ||
            !ToolContact::closerThan(Brush_Tip, wound, kWoundReach) || !runsNoAction(wound)) {
            continue;
        }
        Target_Rings[n]->setVisible(false);
        clearWound(site);
    }
}

void GermHunt::clearWound(int site) {
    const size_t n = slot(site);
    Sprite* wound = Germ_Wounds[n];
    wound->setVisible(false);
    wound->setTag(kClearedTag);
    Sprite* cream = Cream_Marks[n];
    cream->setVisible(true);
    GameSound::playEffect("sc3_kremica.mp3");
    // It stays in the scene, invisible.
    cream->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(1.5f, 0)));
    sparkleAt(wound->getPosition());
    countCleared(2);
}

// The lens is tested against the ring, which stands still at the germ's place, but the reach
// against the germ itself, which moves. A germ can thus be under the lens and still out of reach
// for a moment.
bool GermHunt::germInReach(int site) const {
    const Node* germ = Germs[slot(site)];
    // Its endless movement is one action; a second is a step still running.
    return ringUnderLens(site) && germ->isVisible() &&
           ToolContact::closerThan(Brush_Tip, germ, catchReach()) && germ->getTag() != kGoneTag &&
           germ->getNumberOfRunningActions() < 2;
}

void GermHunt::workGerms() {
    for (int site = 1; site <= kSites; ++site) {
        // Readiness is asked again for each site, so a catch that occupies the catcher bars the
        // sites after it within the same event.
        if (catcherReady() && germInReach(site))
            catchGerm(site);
    }
}

// Nothing limits the pace here: each move event within the distance band takes one step of
// opacity, so a finger held still washes nothing away.
void GermHunt::workColonies() {
    for (int site = 1; site <= kSites; ++site) {
        const size_t n = slot(site);
        Sprite* colony = Germ_Colonies[n];
        const float distance = Brush_Tip->getPosition().distance(colony->getPosition());
        if (!ringUnderLens(site) || !colony->isVisible() || colony->getTag() == kGoneTag ||
            distance <= kColonyNear || distance >= kColonyFar) {
            continue;
        }
        Target_Rings[n]->setVisible(false);
        const uint8_t opacity = colony->getOpacity();
        // The test keeps the unsigned value from wrapping round: 1 less 2 would become 255, a
        // fully visible colony.
        colony->setOpacity(opacity > kColonyStep ? opacity - kColonyStep : 0);
        if (colony->getOpacity() < kColonyGone)
            clearColony(site);
    }
}

void GermHunt::clearColony(int site) {
    const size_t n = slot(site);
    Sprite* colony = Germ_Colonies[n];
    colony->setOpacity(0);
    colony->setVisible(false);
    colony->setTag(kGoneTag);
    // `SetHint` put the ring 30 units above the colony's place, so the burst appears over its
    // body, not at its foot.
    sparkleAt(Target_Rings[n]->getPosition());
    countCleared(4);
}

void GermHunt::sparkleAt(const Vec2& at) {
    GameSound::playEffect(ToolFinisher::kSparkleSound);
    ToolFinisher::burst(this, kBurst, at, kBurstZ);
}

// Expects one call per target. The test is for equality, so the check mark and `Complet` come
// once, on the call that reaches `kToolTargets`, and not again if the count goes further.
void GermHunt::countCleared(int tool) {
    int& count = Clear_Count[slot(tool)];
    ++count;
    if (count != kToolTargets)
        return;
    showToolDone(tool);
    Complet();
}

void GermHunt::showToolDone(int tool) {
    Tool_Done[slot(tool)]->setVisible(true);
    // `Complet` counts this tag, not the visibility, so a mark that is only made visible would not
    // count as done.
    Tool_Done[slot(tool)]->setTag(kDoneTag);
}

// Recounts the marks each time, so the tools may be finished in whatever order. Next pulses only
// as an invitation, since it can be pressed earlier too.
void GermHunt::Complet() {
    int done = 0;
    for (const Sprite* mark : Tool_Done)
        done += mark->getTag() == kDoneTag ? 1 : 0;
    if (done != kTools)
        return;
    runForever(Next_Button, Sequence::create(ScaleTo::create(0.2f, kNextPressed),
                                             ScaleTo::create(0.2f, kNextRest)));
}

void GermHunt::moveGlass() {
    if (!Glass_Drag)
        return;
    // The overlay, not the glass, is centred under the finger: its hole
    // travels with the glass.
    const float x = TouchPoint.x >= kGlassLeft && TouchPoint.x <= kGlassRight
                        ? TouchPoint.x
                        : Black_Overlay->getPositionX();
    Black_Overlay->setPosition(Vec2(x, TouchPoint.y));
    // The order matters, as each position is derived from the one before. A finger at (300, 500)
    // puts the glass at (313, 542) and the lens zone at (323, 542).
    Magnifier->setPosition(Black_Overlay->getPosition() + kGlassOffset);
    Lens_Zone->setPosition(Magnifier->getPosition() + kLensOffset);
}

// --- touch ended -------------------------------------------------------------------

void GermHunt::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (logsTouchEnd())
        logTouchPoint();
    Glass_Drag = false;
    Tool_Sound.stop();
    if (Selected_Tool != 0)
        putToolBack();
}

// Needs a picked tool, because `Selected_Tool` selects the pictures; that is why it is cleared
// last.
void GermHunt::putToolBack() {
    Hint_Bubble->setScaleY(0);
    Hint_Bubble->stopAllActions();
    Hint_Bubble->setRotation(0);
    Tool1_Effect->setVisible(false);
    Sprite* thumb = Panel_Tools[slot(Selected_Tool)];
    Sprite* drag = Drag_Tools[slot(Selected_Tool)];
    // The flight time grows with the distance: 500 units take half a second. The thumbnail waits
    // equally long, so it appears just as the drag picture arrives and hides.
    const float seconds = drag->getPosition().distance(thumb->getPosition()) / kReturnSpeed;
    drag->runAction(
        Sequence::create(MoveTo::create(seconds, thumb->getPosition()), Hide::create()));
    thumb->runAction(Sequence::create(DelayTime::create(seconds), Show::create()));
    for (Sprite* ring : Target_Rings)
        ring->setVisible(false);
    Selected_Tool = 0;
}

// --- leaving -------------------------------------------------------------------------

bool GermHunt::isRunningScene() const {
    return getParent() && getParent() == Director::getInstance()->getRunningScene();
}

void GermHunt::Next() {
    // A way out already taken (the back key, the settings panel) wins over
    // a press of Next still under way.
    if (Has_Left || !isRunningScene())
        return;
    // No touch end follows a change without a fade: the tool's loop stops here.
    Tool_Sound.stop();
    mHelper::showFullScreenAd();
    // Should the next scene fail to build, the hunt stays playable.
    Has_Left = leaveHunt();
}

// Changes the scene without a fade. If the registry gives no scene, the current one stays and
// false is returned, so the caller can tell that nothing happened.
bool GermHunt::replaceAtOnce(const char* name) {
    Scene* next = SceneRegistry::create(name);
    if (next)
        Director::getInstance()->replaceScene(next);
    return next != nullptr;
}

void GermHunt::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back || Has_Left)
        return;
    // Set before anything else, so that new touches are ignored and a late `Next` returns at once.
    Has_Left = true;
    // The pending change of a pressed Next is dropped: the back key leaves.
    Next_Button->stopAllActions();
    setTouchOff();
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}

void GermHunt::onExit() {
    // Covers leaving with a tool still in hand, when no touch end would come to stop its sound.
    Tool_Sound.stop();
    SceneBase::onExit();
}
