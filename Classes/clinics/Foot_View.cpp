/*
 * Runs the foot clinic scene, where twelve tools in four stages treat one foot. A touch picks a
 * thumbnail, each move drags that tool and tests its tip against the tool's spots, and lifting the
 * finger parks it, while the work already done stays in the spots' tags, opacity and visibility.
 * Tools 1 to 9 each add one to the step count, and counts 3, 6 and 9 close the first three stages.
 * In the last stage the tools unlock one another, 10 then 11 then 12, and the crack band sets the
 * final count itself. While the background is not at its free opacity no thumbnail can be picked,
 * which holds the scene during an injection or a search with the magnifier.
 */
#include "clinics/Foot_View.h"

#include <algorithm>

#include "clinics/ClampedOpacity.h"
#include "clinics/RingHints.h"
#include "clinics/ToolContact.h"
#include "clinics/ToolRub.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/ObjectMask.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Opacity doubles as state here: a thumbnail can be picked at exactly this value, and the
// background counts as free at the same value. Any fade or tint put on those nodes would therefore
// lock them.
constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kUsed = StepTracker::kDone;
/// The background while a syringe or the magnifier waits for a tap.
constexpr uint8_t kWaiting = 254;
/// A hidden object taken out under the magnifier.
constexpr uint8_t kTakenOut = 254;
constexpr int kTreated = Foot_View::kTreated;

constexpr const char* kTap = GameSound::kTapSound;
constexpr const char* kSparkle = "object_tap_sparkle.mp3";
constexpr const char* kBurst = "Durt_Clen.plist";

// The parked positions have negative coordinates, so a tool that is not in use stays clear of the
// spots it would otherwise touch.
const Vec2 kParked(-500, -500);
const Vec2 kFarParked(-800, -800);
const Vec2 kSyringeAway(-300, -300);
const Vec2 kTweezersRest(500, 300);
// The tray waits to the right, is placed at x 720 when the first thorn comes out, and slides on to
// kTrayGoneX after the third.
const Vec2 kTrayHome(1020, 300);
const Vec2 kTrayShown(720, 300);
constexpr float kTrayGoneX = 1200;
// The hold offsets move the picture away from the finger so that it can be seen. They are separate
// from the tip: the tweezers are drawn at touch + (100, 120), but their contact point is touch +
// (200, 250).
const Vec2 kTweezersHold(100, 120);
const Vec2 kSyringeHold(0, 100);

// --- the tool table --------------------------------------------------------------

struct Tool_Look {
    const char* thumb;
    const char* drag;
    Vec2 start;
    Vec2 tip;
    int stage;
};

// Row order is the tool number less one, and that number also indexes Spots and Rings and drives
// the switches below, so a row cannot be moved by itself. The two points are the thumbnail's place
// in the panel and the distance from the finger to the working tip.
const std::array<Tool_Look, Foot_View::kTools> kLooks{{
    {"Scree4_Thumb_Tool1_1.png", "Scree4_Tool1.png", {150, 175}, {0, 0}, 1},
    {"Scree5_Thumb_Tool3.png", "Scree5_Thumb_Tool3.png", {380, 155}, {0, 0}, 1},
    {"t3thumb.png", "twizeropen.png", {620, 150}, {200, 250}, 1},
    {"Scree5_Thumb_Tool2.png", "t4of1.png", {1050, 160}, {0, 180}, 2},
    {"t5.png", "t5.png", {1280, 135}, {0, 0}, 2},
    {"tool6p.png", "tool6p.png", {1525, 235}, {100, 140}, 2},
    {"t7thumb.png", "t7use1.png", {1066.5f, 149.5f}, {80, 140}, 3},
    {"t8thumb.png", "t17use1.png", {1288, 138.5f}, {0, 0}, 3},
    {"t9thumb.png", "t9use2.png", {1530.5f, 145}, {80, 80}, 3},
    {"t12.png", "t12.png", {1010, -70}, {110, 220}, 4},
    {"t10thumb.png", "t10use1.png", {1288, 173.5f}, {220, 0}, 4},
    {"t11.png", "t11.png", {1530.5f, 180}, {110, 220}, 4},
}};

std::vector<Clinic_Tool> makeToolTable() {
    std::vector<Clinic_Tool> tools;
    for (size_t i = 0; i < kLooks.size(); ++i) {
        const Tool_Look& look = kLooks[i];
        const int number = static_cast<int>(i) + 1;
        // The hint picture's name is given as a pattern for the tool number, so tool 3 has
        // foothint3.png, the same name pickThumbnail builds.
        Clinic_Tool tool = Clinic_Tool::panelRow(number, look.thumb, look.drag, look.start,
                                                 look.tip, look.stage, "foothint%d.png");
        // The magnifier and the crack band wait for the tool before them.
        tool.startsLocked = number == 11 || number == 12;
        tools.push_back(tool);
    }
    return tools;
}

/// The rubbing tools: how far one move event wears a spot, the sound while
/// the tip is over a live spot, the patient's reaction, and where the tool
/// is parked when it is done.
struct Rub_Look {
    int step;
    int threshold;
    const char* sound;
    const char* reaction;
    Vec2 park;
};

// Returns null for a tool that does not rub. rubSpots and finishRub use the result unchecked, so a
// tool added to the rubbing cases of onTouchMoved needs an entry here as well.
const Rub_Look* rubLook(int tool) {
    static const Rub_Look kWipe{1, 29, "Tool11.mp3", "Sad", {-300, -800}};
    static const Rub_Look kIce{1, 29, "ice_move.mp3", "Sad", {-500, -500}};
    static const Rub_Look kRub{1, 29, "Cotton_rub.mp3", nullptr, {-300, -800}};
    // The shower has no sound here because pickThumbnail starts its water sound at pick-up and it
    // runs until release or finish. A name here would make rubSpots switch sound by contact
    // instead.
    static const Rub_Look kShower{2, 40, nullptr, nullptr, {-500, -500}};
    switch (tool) {
        case 1:
            return &kWipe;
        case 2:
            return &kIce;
        case 5:
            return &kRub;
        case 10:
            return &kShower;
        default:
            return nullptr;
    }
}

// --- the spots -------------------------------------------------------------------

struct Spot {
    Vec2 place;
    float rotation = 0;
    float scale = 1;
    bool flippedX = false;
};

// Each entry gives place, rotation, scale and mirroring, and what is left out keeps its default.
// For example, the third thorn is turned by 20, at scale 1 and flipped. The order matters where a
// second list runs in step with it, as with the rings, cream blobs and bandages.
const std::vector<Spot> kDirt{{{265, 752}}, {{378, 610}}, {{260.5f, 446.5f}}};
const std::vector<Spot> kToes{
    {{196.5f, 791}}, {{257, 839.5f}}, {{321.5f, 870.5f}}, {{386, 891.5f}}, {{474.5f, 893}}};
const std::vector<Spot> kThorns{{{447, 750}}, {{315, 538}, -20}, {{390, 467}, 20, 1, true}};
const std::vector<Spot> kSwellings{{{344.5f, 353.5f}}, {{239.5f, 565}, 0, 0.8f}, {{324, 748}}};
const std::vector<Spot> kRubSpot{{{362, 280}}};
// The rubbed spot is centred at (362, 280), but its ring sits 50 lower, so addSpots takes this
// place for tool 5 instead of the spot's own.
const Vec2 kRubRing(362, 230);
const std::vector<Spot> kSpraySpots{{{447.5f, 645}}, {{315.5f, 428.5f}}, {{247.5f, 650}, 60}};
const std::vector<Spot> kCreamSpots{{{351, 626.5f}}, {{431, 464.5f}}, {{500, 680}, -35}};
const std::vector<Spot> kCuts{
    {{384.5f, 703}, -20}, {{346.5f, 530}, 0, 1, true}, {{484.5f, 581.5f}}};
const std::vector<Spot> kHairs{{{277, 756}, 0, 0.7f},
                               {{341.5f, 799.5f}, 0, 0.8f},
                               {{384, 830}, 0, 0.7f},
                               {{461, 859}},
                               {{535, 863.5f}}};
const std::vector<Spot> kShowerSpots{{{418, 578.5f}}, {{391, 357.5f}, 70}, {{529.5f, 781.5f}, -30}};
const Vec2 kSkinPlace(417.5f, 569);
const std::array<Spot, 2> kObjects{{{{394, 815.5f}, 20}, {{390, 737.5f}, -10}}};
const Vec2 kCrackRing(569, 664);
const std::array<Vec2, 3> kTrayThorns{{{100, 70}, {90, 30}, {140, 40}}};

Sprite* addSpot(Node* parent, const std::string& picture, const Spot& spot, int z = 0) {
    Sprite* sprite = mHelper::addSprite(parent, picture, spot.place, z);
    sprite->setRotation(spot.rotation);
    sprite->setScale(spot.scale);
    sprite->setFlippedX(spot.flippedX);
    return sprite;
}

// Rings start hidden; showRingsOf turns them on when the tool is picked up.
Node* addRing(Node* parent, const Vec2& place) {
    Node* ring = RingHints::createRing(parent, place, 0);
    ring->setScale(0.5f);
    ring->setVisible(false);
    return ring;
}

// A spot is live while there is work left on it. Visibility matters as much as opacity: the three
// toes that are not chosen are hidden at full opacity and must not react to the ice.
bool isLive(const Node* spot) {
    return spot->isVisible() && spot->getOpacity() > 0;
}

}  // namespace

// The table is built once, on the first call, and shared by every instance, so the returned
// reference stays valid and tipOffset can read it at each move event.
const std::vector<Clinic_Tool>& Foot_View::toolTable() {
    static const std::vector<Clinic_Tool> table = makeToolTable();
    return table;
}

// Tool numbers start at 1, so 0, which means no tool in Selected_Tool, must not be passed in.
Vec2 Foot_View::tipOffset(int tool) {
    return toolTable()[static_cast<size_t>(tool - 1)].tipOffset;
}

REGISTER_SCENE(Foot_View, SceneVariants::clinic(2));

Scene* Foot_View::createScene() {
    return createSceneOf<Foot_View>("Foot_View");
}

Foot_View* Foot_View::create() {
    return createLayer<Foot_View>();
}

Foot_View::~Foot_View() = default;

// --- building ----------------------------------------------------------------------

bool Foot_View::init() {
    if (!Layer::init())
        return false;

    addLayout();
    addSpots();
    setTools(toolTable());
    addToolPanel("Com_Panel.png", Vec2(384, 15), Vec2(0, 0), 0);
    parkDragImages(kParked);
    addBrushTip("Brush_1.png", -1);
    addToolParts();
    addHintBubble("foothint1.png", Vec2(90, 950), Vec2(0.5f, 1), 0);
    addNextButton("View_Next.png", Vec2(727, 980), 35);
    buildSteps();
    Steps.setStageEnds({3, 6, 9});
    addPulsingHandHint(Vec2(), 40);
    addChooser();
    addSettingsPanel(20);

    Char_Expration();
    addInputListeners();
    return true;
}

// Adds the nodes from back to front: background, mirror with the patient, dark overlay and panel,
// then the foot and the tray. The mirror parts and the front of the foot are built now but stay
// hidden until setFront_Charcter.
void Foot_View::addLayout() {
    Foot_Bg = mHelper::addSprite(this, "footbg.png", Vec2(384, 512));
    const Vec2 mirror(708, 841.5f);
    Mirror_Frames[0] = addHidden(this, "Foot_Mirror1.png", mirror);
    Mirror_Shape = addHidden(this, "Foot_Mirror2.png", mirror);
    addPatient(Patient_Scene::Foot);
    // The background with the mirror's shape cut out: the patient shows
    // through the hole only.
    Mirror_Shape->setVisible(true);
    // The shape has to be visible while the mask is made and drawn, since a hidden node draws
    // nothing. It is hidden again right after, along with the mask itself.
    Mirror_Mask = ObjectMask::createMaskForObject(Foot_Bg, Mirror_Shape);
    Mirror_Mask->setPosition(Vec2());
    addChild(Mirror_Mask);
    Mirror_Mask->mask();
    Mirror_Shape->setVisible(false);
    Mirror_Mask->setVisible(false);
    // The patient is seen only in the mirror, which hangs from stage 3 on.
    Char_Skeleton->setVisible(false);
    Mirror_Frames[1] = addHidden(this, "Foot_Mirror1.png", mirror);
    Mirror_Glass = addHidden(this, "Foot_Mirror3.png", mirror);
    mHelper::addSprite(this, "foobgblack.png", Vec2(384, 512));
    mHelper::addSprite(this, "footpanel.png", Vec2(384, 103));

    const Size window = Director::getInstance()->getWinSize();
    // The texture has the size of the window and is handed to the magnifier in addToolParts, so it
    // has to exist before that call.
    Snapshot =
        RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    Snapshot->setPosition(Vec2(384, 512));
    Snapshot->setVisible(false);
    addChild(Snapshot);

    Sole = mHelper::addSprite(this, mHelper::numbered("char_Foot_Back_%d.png", Selected_Charater),
                              Vec2(407, 575));
    Top_Foot = addHidden(this, mHelper::numbered("char_Foot_Front_%d.png", Selected_Charater),
                         Vec2(307, 472));

    Tray = mHelper::addSprite(this, "Tray.png", kTrayHome);
    // These thorns are children of the tray and move with it. They stay hidden until
    // putThornInTray shows the one that belongs to the current count.
    for (size_t i = 0; i < Tray_Thorns.size(); ++i) {
        Tray_Thorns[i] = addHidden(Tray, "foot_tool3injury.png", kTrayThorns[i]);
        Tray_Thorns[i]->setRotation(90);
        Tray_Thorns[i]->setScale(0.7f);
    }
    for (size_t i = 0; i < Crack_Bars.size(); ++i) {
        auto* bar = ProgressTimer::create(
            Sprite::create(mHelper::numbered("t11use%d.png", static_cast<int>(i) + 1)));
        bar->setType(ProgressTimer::Type::BAR);
        // A midpoint at x 1 with change along x alone makes the bar fill from right to left, the
        // same way the crack band sweeps in applyCrackBand.
        bar->setMidpoint(Vec2(1, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(Vec2(429, 614));
        addChild(bar, 7);
        Crack_Bars[i] = bar;
    }
}

void Foot_View::addSpots() {
    // Files the spots under their tool number, in list order. The picture argument is called with
    // the spot's number from 1, so one helper serves both a fixed name and a numbered one.
    auto addAll = [this](int tool, const std::vector<Spot>& spots, auto picture) {
        for (size_t i = 0; i < spots.size(); ++i) {
            Sprite* spot = addSpot(this, picture(static_cast<int>(i) + 1), spots[i]);
            // Counting starts from 0: a new node carries -1.
            spot->setTag(0);
            Spots[static_cast<size_t>(tool)].push_back(spot);
        }
    };
    auto named = [](const char* name) { return [name](int) { return std::string(name); }; };
    auto numbered = [](const char* format) {
        return [format](int n) { return mHelper::numbered(format, n); };
    };

    addAll(1, kDirt, named("foot_tool1injury.png"));
    for (Sprite* dirt : Spots[1])
        dirt->setScale(0.8f + 0.2f * engine::random().nextFloat());
    addAll(2, kToes, numbered("foot_Finger_%d.png"));
    // Two different toes are drawn, and the second is drawn again until it differs. rubSpots
    // relies on this: it ends the ice after two finished toes, which could not be reached if both
    // draws gave the same one.
    Shown_Toes[0] = engine::random().nextInt(1, 5);
    do {
        Shown_Toes[1] = engine::random().nextInt(1, 5);
    } while (Shown_Toes[1] == Shown_Toes[0]);
    for (size_t i = 0; i < Spots[2].size(); ++i) {
        const int toe = static_cast<int>(i) + 1;
        Spots[2][i]->setVisible(toe == Shown_Toes[0] || toe == Shown_Toes[1]);
    }
    addAll(3, kThorns, named("foot_tool3injury.png"));
    addAll(4, kSwellings, named("foot_tool4injury.png"));
    addAll(5, kRubSpot, named("foot_tool5injury.png"));
    addAll(6, kSpraySpots, named("foot_tool6injury.png"));
    addAll(7, kCreamSpots, named("foot_tool7injury.png"));
    for (Sprite* spot : Spots[7]) {
        // Each blob lies exactly on its cream spot and has the same index. It is transparent but
        // stays visible, because applyCream tests the tip against the blob and later fades it in.
        Sprite* blob = mHelper::addSprite(this, "t7use2.png", spot->getPosition());
        blob->setOpacity(0);
        Cream_Blobs.push_back(blob);
    }
    addAll(8, kCuts, numbered("foot_Cut_%d.png"));
    // The hidden bandage marks the place of its cut. The tip is tested against the bandage, not
    // the cut, and the two share an index.
    for (Sprite* cut : Spots[8])
        Cut_Bandages.push_back(addHidden(this, "t17use9.png", cut->getPosition()));
    // The five hairs share two pictures; the spot number less one picks the entry, so hair 3 uses
    // picture 2.
    constexpr std::array<int, 5> kHairPictures{2, 1, 2, 1, 2};
    addAll(9, kHairs, [&kHairPictures](int n) {
        return mHelper::numbered("foot_Hair_%d.png", kHairPictures[static_cast<size_t>(n - 1)]);
    });
    addAll(10, kShowerSpots, named("foot_tool12injury.png"));
    // These spots belong to the front of the foot, which is not shown until stage 3.
    // setFront_Charcter shows the same four groups.
    for (int tool : {7, 8, 9, 10}) {
        for (Sprite* spot : Spots[static_cast<size_t>(tool)])
            spot->setVisible(false);
    }

    Skin_Layer = addHidden(this, "t10use3.png", kSkinPlace);
    Hidden_Objects[0] = addSpot(this, "t10use4.png", kObjects[0]);
    Hidden_Objects[1] = addSpot(this, "t10use5.png", kObjects[1]);
    // Tag 0 means the object cannot be taken yet. lookThroughLens sets the tag that allows it.
    for (Sprite* object : Hidden_Objects) {
        object->setVisible(false);
        object->setTag(0);
    }

    // One ring is made for each spot in the same order, so an index into Rings[tool] also fits
    // Spots[tool]. Tool 11 gets no ring, and tool 12 gets the single crack ring although it has no
    // spot.
    for (int tool = 1; tool <= 10; ++tool) {
        for (Sprite* spot : Spots[static_cast<size_t>(tool)]) {
            const Vec2 place = tool == 5 ? kRubRing : spot->getPosition();
            Rings[static_cast<size_t>(tool)].push_back(addRing(this, place));
        }
    }
    Crack_Ring = addRing(this, kCrackRing);
    Rings[12].push_back(Crack_Ring);
}

void Foot_View::addToolParts() {
    Sprite* tweezers = getDrag(3);
    tweezers->setRotation(40);
    // The held thorn is a child of the tweezers, so it follows them without any code of its own.
    // It is shown while the tweezers carry the kTreated tag.
    Held_Thorn = addHidden(tweezers, "foot_tool3injury.png", Vec2(-13, 380));
    Held_Thorn->setRotation(-90);
    Sprite* ice = getDrag(2);
    auto* smoke = ParticleSystem::create("Ice_Smok.plist");
    smoke->setPosition(Vec2(ice->getContentSize().width / 2, ice->getContentSize().height / 2));
    ice->addChild(smoke, -1);
    Syringe.build(getDrag(4), {.plungerOffset = Vec2(0, -5), .snapOffset = Vec2(0, -100)});
    // The anchor decides which part of the picture lies under the finger. At (0.5, 0.1) the tool
    // is held near its lower end and reaches upwards, in line with a tip offset such as (100,
    // 140).
    getDrag(6)->setAnchorPoint(Vec2(0.5f, 0.1f));
    getDrag(7)->setAnchorPoint(Vec2(0.5f, 0.1f));
    getDrag(7)->setRotation(30);
    // The tag given as cutTag is the one showRingsOf looks for on hairs, so a hair that was cut
    // gets no ring the next time the scissors are picked up.
    Scissors.setup(getDrag(9), {.perFrame = 0.2f,
                                .reach = 20,
                                .needsContact = true,
                                .fallDelay = 0.12f,
                                .cutTag = kTreated});
    Sprite* shower = getDrag(10);
    shower->setAnchorPoint(Vec2(0.5f, 0.75f));
    auto* water = ParticleSystem::create("Tool1_Particle.plist");
    water->setPosition(Vec2(193, 928.25f));
    shower->addChild(water);
    Sprite* magnifier = getDrag(11);
    // The magnifier is held near its left end, and its tip offset of (220, 0) puts the contact
    // point to the right of the finger, towards the glass.
    magnifier->setAnchorPoint(Vec2(0.1f, 0.5f));
    const Size size = magnifier->getContentSize();
    Sprite* glass =
        mHelper::addSprite(magnifier, "t10use2.png", Vec2(size.width / 2, size.height / 2));
    Lens.setup(Snapshot, magnifier, glass);

    const auto addShadow = [](Sprite* thumb, const char* picture, const Vec2& place) {
        mHelper::addSprite(thumb, picture, place, -1);
    };
    const float width5 = getThumb(5)->getContentSize().width;
    addShadow(getThumb(5), "t5shadow.png", Vec2(width5 / 2, 18));
    addShadow(getThumb(6), "tool6shadow.png", Vec2(getThumb(6)->getContentSize().width / 2, 0));
    addShadow(getThumb(2), "Scree5_Thumb_Tool3_shadow.png",
              Vec2(getThumb(2)->getContentSize().width / 2, 0));
}

void Foot_View::addChooser() {
    // The dimmer has z 36, one above the Next button, and the chooser has 40, so the popup covers
    // both. An opacity other than 0 is also what onTouchBegan takes as a sign that the chooser is
    // up.
    Dimmer = mHelper::addSprite(this, "Black_Image.png", Vec2(384, 512), 36);
    Dimmer->setOpacity(0);
    Chooser.build(this, 40, Dimmer,
                  BandageChooser::onCentredPopup({.seconds = 0.3f, .coverSeconds = 0.2f}));
}

// --- small helpers -----------------------------------------------------------------

bool Foot_View::isBackgroundFree() const {
    return Foot_Bg->getOpacity() == kAvailable;
}

// Called on every move event over a live spot, so a reaction that is already running is left alone
// instead of being started again each time. Code that must change one reaction into another, such
// as inject, calls holdLooping directly.
void Foot_View::react(const char* animation) {
    if (Char_Skeleton->getTag() == PatientMood::kReacting)
        return;
    holdLooping(animation);
}

void Foot_View::countStep() {
    Steps.countFinished();
}

// The thumbnail was hidden when the tool was picked up, so it is shown again here, now at an
// opacity that pickThumbnail refuses.
void Foot_View::markUsed(int tool) {
    getThumb(tool)->setOpacity(kUsed);
    getThumb(tool)->setVisible(true);
}

// Marks the places that still need work. What counts as work left differs: cream spots and hairs
// are judged by their own tag, cuts by the tag of their bandage, and the others by being live. For
// the magnifier the list is empty, so nothing is shown.
void Foot_View::showRingsOf(int tool) const {
    const auto& rings = Rings[static_cast<size_t>(tool)];
    for (size_t i = 0; i < rings.size(); ++i) {
        bool show = false;
        switch (tool) {
            case 7:
            case 9:
                show = getSpots(tool)[i]->getTag() != kTreated;
                break;
            case 8:
                show = Cut_Bandages[i]->getTag() != kTreated;
                break;
            case 12:
                show = true;
                break;
            default:
                show = isLive(getSpots(tool)[i]);
                break;
        }
        rings[i]->setVisible(show);
    }
}

void Foot_View::hideRingsOf(int tool) const {
    for (Node* ring : Rings[static_cast<size_t>(tool)])
        ring->setVisible(false);
}

// --- touch began -------------------------------------------------------------------

bool Foot_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    // Thumbnails are children of the panel, so they are tested with the touch in panel
    // coordinates, while spots and tools use TouchPoint.
    Vec2 panelPoint;
    pointIn(Tool_Panel, panelPoint);

    if (Dimmer->getOpacity() != 0) {
        // A choice counts only while the chooser stands open: a second tap
        // while it closes must not bandage the same cut twice.
        if (const int design = Chooser.choiceAt(convertToWorldSpace(TouchPoint)))
            chooseBandage(design);
        return true;
    }
    if (Syringe.isTapped(TouchPoint)) {
        inject();
        return true;
    }
    pickThumbnail(panelPoint);
    return true;
}

// Takes the first thumbnail under the finger that is visible and available, and makes it the
// selected tool. Returns false when the background is busy or nothing was hit, and Selected_Tool
// is then left as it was.
bool Foot_View::pickThumbnail(const Vec2& panelPoint) {
    if (!isBackgroundFree())
        return false;
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* thumb = getThumb(tool);
        if (!thumb->isVisible() || thumb->getOpacity() != kAvailable ||
            !ToolContact::contains(thumb, panelPoint)) {
            continue;
        }
        GameSound::playEffect(kTap);
        SetHint(mHelper::numbered("foothint%d.png", tool), Hint_Style::Plain);
        Selected_Tool = tool;
        Sprite* drag = getDrag(tool);
        drag->setPosition(tool == 4 ? TouchPoint + kSyringeHold : TouchPoint);
        drag->setVisible(true);
        // The first tool's thumbnail stays in the panel while its drag image is out; the others
        // look lifted from their place.
        if (tool != 1)
            thumb->setVisible(false);
        showRingsOf(tool);
        if (tool == 10)
            Tool_Sound.start("Kelmo_shower.mp3");
        return true;
    }
    return false;
}

// --- touch moved -------------------------------------------------------------------

void Foot_View::onTouchMoved(Touch* touch, Event*) {
    // Works on the selected tool alone. When a handler finishes a tool it sets Selected_Tool to 0,
    // so later moves of the same finger stop here and do not pull the parked image back.
    updateTouchPoint(touch);
    const int tool = Selected_Tool;
    if (tool < 1 || tool > kTools)
        return;
    followFinger(tool);
    switch (tool) {
        case 1:
        case 2:
        case 5:
        case 10:
            rubSpots(tool);
            break;
        case 3:
            useTweezers();
            break;
        case 4:
            placeSyringe();
            break;
        case 6:
            spray();
            break;
        case 7:
            applyCream();
            break;
        case 8:
            for (size_t i = 0; i < Cut_Bandages.size(); ++i) {
                if (Cut_Bandages[i]->getTag() != kTreated &&
                    ToolContact::meets(Brush_Tip, Cut_Bandages[i])) {
                    openChooserOn(i);
                    break;
                }
            }
            break;
        // The five hairs are cut by contact during the drag, with no tap needed.
        case 9:
            cutHairs();
            break;
        case 11:
            lookThroughLens();
            break;
        case 12:
            applyCrackBand();
            break;
        default:
            break;
    }
}

// Moves the picture and the invisible tip separately. Tweezers, spray can and scissors stay put
// while one of their actions runs, so the finger does not disturb it, but the tip goes on
// following the touch and contact is still judged from there.
void Foot_View::followFinger(int tool) {
    Sprite* drag = getDrag(tool);
    const bool waitsForItsAction = tool == 3 || tool == 6 || tool == 9;
    if (!waitsForItsAction || drag->getNumberOfRunningActions() == 0) {
        Vec2 hold;
        if (tool == 3)
            hold = kTweezersHold;
        else if (tool == 4)
            hold = kSyringeHold;
        drag->setPosition(TouchPoint + hold);
    }
    Brush_Tip->setPosition(TouchPoint + tipOffset(tool));
}

// Wears down every live spot under the tip by one step per move event, so progress depends on
// movement and holding still does nothing. A spot that is not finished keeps its progress when the
// tool is dropped and picked up again.
void Foot_View::rubSpots(int tool) {
    const Rub_Look& look = *rubLook(tool);
    auto& spots = Spots[static_cast<size_t>(tool)];
    bool over = false;
    for (size_t i = 0; i < spots.size(); ++i) {
        Sprite* spot = spots[i];
        if (!isLive(spot) || !ToolContact::meets(Brush_Tip, spot))
            continue;
        over = true;
        Rings[static_cast<size_t>(tool)][i]->setVisible(false);
        if (look.reaction)
            react(look.reaction);
        // The limit passed on is one above the table's threshold: 29 gives 30 for the wipe, and 40
        // gives 41 for the shower, which wears by 2 at a time.
        if (ToolRub::rub(spot, {look.step, look.threshold + 1}) != ToolRub::Result::Finished)
            continue;
        spot->setOpacity(0);
        GameSound::playEffect(kSparkle);
        ToolFinisher::burst(this, kBurst, spot->getPosition());
        // Just two of the five toes are shown, so the ice is done after two; the other rubbing
        // tools need their whole list.
        const int needed = tool == 2 ? 2 : static_cast<int>(spots.size());
        if (++Finished_Spots[static_cast<size_t>(tool)] == needed) {
            finishRub(tool);
            // Returns at once, because finishRub has stopped the sound and the playWhile call
            // after the loop would see contact and start it again.
            return;
        }
    }
    if (look.sound)
        Tool_Sound.playWhile(over, look.sound);
}

// Puts away a rubbing tool whose last spot is gone. It has to do the parking, ring hiding and hint
// folding itself, since clearing Selected_Tool makes onTouchEnded skip releaseTool.
void Foot_View::finishRub(int tool) {
    Tool_Sound.stop();
    if (tool == 1 || tool == 2)
        Char_Expration();
    getDrag(tool)->setPosition(rubLook(tool)->park);
    markUsed(tool);
    hideRingsOf(tool);
    Selected_Tool = 0;
    foldHint();
    // The shower is not counted as a step. It unlocks the magnifier instead, and the crack band
    // later sets the count for the whole last stage.
    if (tool == 10)
        getThumb(11)->setOpacity(kAvailable);
    else
        countStep();
}

// --- the tweezers and the tray -----------------------------------------------------

void Foot_View::useTweezers() {
    Sprite* tweezers = getDrag(3);
    if (tweezers->getTag() == kTreated) {
        if (ToolContact::meets(Brush_Tip, Tray))
            putThornInTray();
        return;
    }
    auto& thorns = Spots[3];
    for (size_t i = 0; i < thorns.size(); ++i) {
        if (!thorns[i]->isVisible() || !ToolContact::meets(Brush_Tip, thorns[i]))
            continue;
        react("Pain");
        // The patient calms down after 1.3 seconds even if the thorn is still held.
        runAction(after(1.3f, [this] { Char_Expration(); }));
        GameSound::playEffect("plucker.mp3");
        tweezers->setTexture("twizerclose.png");
        thorns[i]->setVisible(false);
        Rings[3][i]->setVisible(false);
        Held_Thorn->setVisible(true);
        tweezers->setTag(kTreated);
        Tray->setPosition(kTrayShown);
        return;
    }
}

void Foot_View::putThornInTray() {
    Sprite* tweezers = getDrag(3);
    GameSound::playEffect(kTap);
    tweezers->setPosition(kTweezersRest);
    Held_Thorn->setVisible(false);
    // The count includes thorns dropped outside the tray, and it also picks the tray slot. If the
    // first thorn was dropped, the next one makes the count 2 and shows slot 1, leaving slot 0
    // empty.
    ++Thorn_Count;
    tweezers->setTag(0);
    // While this short swing runs, followFinger leaves the tweezers at their rest position; they
    // return to the finger at the first move after it ends.
    tweezers->runAction(Sequence::create(RotateTo::create(0.1f, 80), RotateTo::create(0.1f, 40)));
    tweezers->setTexture("twizeropen.png");
    Sprite* landed = Tray_Thorns[static_cast<size_t>(Thorn_Count - 1)];
    landed->setVisible(true);
    landed->runAction(JumpBy::create(0.2f, Vec2(), 20, 1));
    if (Thorn_Count < 3)
        return;
    foldHint();
    getThumb(3)->setOpacity(kUsed);
    Tray->runAction(Sequence::create(DelayTime::create(0.2f),
                                     MoveTo::create(0.3f, Vec2(kTrayGoneX, kTrayShown.y))));
    tweezers->setPosition(kParked);
    getThumb(3)->setVisible(true);
    Selected_Tool = 0;
    countStep();
}

// Ends the tool when the third thorn was dropped rather than laid in the tray. releaseTool has
// already parked the tweezers, shown the thumbnail and cleared the selection, so just the count,
// the used mark and the tray are left.
void Foot_View::finishThorns() {
    countStep();
    getThumb(3)->setOpacity(kUsed);
    Tray->runAction(MoveTo::create(0.3f, Vec2(kTrayGoneX, Tray->getPositionY())));
}

// --- the syringe -------------------------------------------------------------------

void Foot_View::placeSyringe() {
    for (Sprite* swelling : Spots[4]) {
        if (swelling->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, swelling))
            continue;
        GameSound::playEffect("sc6_injection.mp3");
        holdLooping("Sad");
        Foot_Bg->setOpacity(kWaiting);
        hideRingsOf(4);
        Injected_Swelling = swelling;
        Syringe.snapTo(swelling->getPosition());
        Hand_Hint->setPosition(swelling->getPosition() + Vec2(20, -220));
        Hand_Hint->setVisible(true);
        Selected_Tool = 0;
        return;
    }
}

// Plays one injection on the swelling that placeSyringe stored. The bar fills in 1.5 seconds, and
// the plunger ends after 0.1 + 1.8 = 1.9 seconds and then calls Injection_Reset, which frees the
// scene.
void Foot_View::inject() {
    Hand_Hint->setVisible(false);
    GameSound::playEffect(kTap);
    holdLooping("Pain");
    GameSound::playEffect("Injectionshuck.mp3");
    Injected_Swelling->runAction(FadeTo::create(2, 0));
    Sprite* syringe = Syringe.getSyringe();
    syringe->setOpacity(SnapSyringe::kFree);
    Syringe.getPlunger()->runAction(
        Sequence::create(DelayTime::create(0.1f), MoveBy::create(1.8f, Vec2(0, -43)),
                         CallFunc::create([this] { Injection_Reset(); })));
    Syringe.getBar()->runAction(
        Sequence::create(DelayTime::create(0), ProgressTo::create(1.5f, 100)));
}

// Each swelling needs its own pick-up, so the thumbnail comes back after every injection and
// remains available until the third, which marks it used and counts the step.
void Foot_View::Injection_Reset() {
    Mood.backToIdle();
    Foot_Bg->setOpacity(kAvailable);
    Syringe.putAway(kSyringeAway);
    getThumb(4)->setVisible(true);
    foldHint();
    GameSound::playEffect(kSparkle);
    ToolFinisher::burst(this, kBurst, Injected_Swelling->getPosition());
    if (++Injection_Count == 3) {
        getThumb(4)->setOpacity(kUsed);
        countStep();
    }
}

// --- the spray and the cream -------------------------------------------------------

void Foot_View::spray() {
    Sprite* can = getDrag(6);
    if (can->getNumberOfRunningActions() != 0)
        return;
    auto& spots = Spots[6];
    for (size_t i = 0; i < spots.size(); ++i) {
        Sprite* spot = spots[i];
        // Both tests must pass: the tip has to touch the spot and also be closer than 40, so
        // brushing the edge does not trigger a puff.
        if (spot->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, spot) ||
            !ToolContact::closerThan(Brush_Tip, spot, 40)) {
            continue;
        }
        can->runAction(
            Sequence::create(Animate::create(Animation::create({"tool5o.png", "tool6p.png"}, 0.1f)),
                             DelayTime::create(0.3f)));
        Rings[6][i]->setVisible(false);
        // Five puffs of 50 clear a spot; the fade never wraps past 0.
        const uint8_t faded = ClampedOpacity::lowered(spot->getOpacity(), 50);
        spot->runAction(Sequence::create(DelayTime::create(0.1f), FadeTo::create(0.2f, faded)));
        ToolFinisher::burst(can, "Spar.plist", Vec2(158, 168), -1);
        GameSound::playEffect("cs5_spray1.mp3");
        // The tag counts the puffs on this spot and survives dropping the can. It starts from the
        // 0 set in addSpots.
        spot->setTag(spot->getTag() + 1);
        if (spot->getTag() < kPuffsPerSpot)
            return;
        Tool_Sound.stop();
        GameSound::playEffect(kSparkle);
        ToolFinisher::burst(this, kBurst, spot->getPosition());
        // Steps of 50 from 255 give 205, 155, 105, 55 and 5, so fading alone would leave a trace.
        // The last puff stops the fade and clears the spot, which also keeps it from being sprayed
        // again.
        spot->stopAllActions();
        spot->setOpacity(0);
        if (++Finished_Spots[6] < 3)
            return;
        foldHint();
        can->runAction(Sequence::create(DelayTime::create(0.1f), Place::create(kParked)));
        markUsed(6);
        countStep();
        Selected_Tool = 0;
        return;
    }
}

// One touch is enough for a spot, and the kTreated tag set at once keeps further move events from
// applying cream twice while the fades run.
void Foot_View::applyCream() {
    for (size_t i = 0; i < Cream_Blobs.size(); ++i) {
        Sprite* blob = Cream_Blobs[i];
        Sprite* spot = Spots[7][i];
        if (spot->getTag() == kTreated || !ToolContact::meets(Brush_Tip, blob) ||
            !ToolContact::closerThan(Brush_Tip, blob, 30)) {
            continue;
        }
        Rings[7][i]->setVisible(false);
        spot->setTag(kTreated);
        blob->runAction(Sequence::create(FadeTo::create(0.2f, 255), DelayTime::create(0.6f),
                                         FadeTo::create(0.5f, 0)));
        GameSound::playEffect("sc3_kremica.mp3");
        // The spot starts to fade after 0.8 seconds, which is the blob's 0.2 to appear plus 0.6 to
        // stay, so both vanish together over the last half second.
        spot->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(0.5f, 0)));
        GameSound::playEffect(kSparkle);
        ToolFinisher::burst(this, kBurst, blob->getPosition());
        if (++Finished_Spots[7] < 3)
            return;
        getDrag(7)->setPosition(kFarParked);
        markUsed(7);
        Selected_Tool = 0;
        foldHint();
        countStep();
        return;
    }
}

// --- the bandages ------------------------------------------------------------------

void Foot_View::openChooserOn(size_t cut) {
    Cut_Bandages[cut]->setTag(kTreated);
    Chooser.getFrame()->setPosition(Vec2(200, 665));
    Chooser.open();
    hideRingsOf(8);
    Chosen_Cut = cut;
    getDrag(8)->setPosition(kFarParked);
    getThumb(8)->setVisible(true);
    Selected_Tool = 0;
}

// Puts the chosen design on the stored cut. The first two calls end there, and the player picks
// the tool up again for the next cut; the third finishes the tool.
void Foot_View::chooseBandage(int design) {
    GameSound::playEffect(kTap);
    Chooser.choose(design);
    Sprite* bandage = Cut_Bandages[Chosen_Cut];
    bandage->setTexture(mHelper::numbered("t17use%d.png", design));
    bandage->setVisible(true);
    if (++Bandage_Count < 3)
        return;
    getThumb(8)->setOpacity(kUsed);
    countStep();
    foldHint();
    // The bandages stay for one second after the last choice, then they and the cuts beneath them
    // disappear together. The pointers are captured by value because the callback runs long after
    // the loop has ended.
    for (size_t i = 0; i < Cut_Bandages.size(); ++i) {
        Sprite* placed = Cut_Bandages[i];
        Sprite* cut = Spots[8][i];
        placed->runAction(Sequence::create(
            DelayTime::create(1), Hide::create(), CallFunc::create([this, placed, cut] {
                cut->setVisible(false);
                GameSound::playEffect(kSparkle);
                ToolFinisher::burst(this, kBurst, placed->getPosition());
            })));
    }
}

// --- the scissors ------------------------------------------------------------------

void Foot_View::cutHairs() {
    auto& hairs = Spots[9];
    for (size_t i = 0; i < hairs.size(); ++i) {
        if (!Scissors.canCut(Brush_Tip, hairs[i]))
            continue;
        Rings[9][i]->setVisible(false);
        Scissors.cut(hairs[i]);
        if (++Finished_Spots[9] < static_cast<int>(hairs.size()))
            return;
        getDrag(9)->setPosition(Vec2(-300, -900));
        markUsed(9);
        Selected_Tool = 0;
        foldHint();
        GameSound::playEffect(kSparkle);
        ToolFinisher::burst(this, kBurst, kHairs[1].place);
        countStep();
        return;
    }
}

// --- the magnifier -----------------------------------------------------------------

void Foot_View::snapLens() {
    std::vector<Node*> layers{Skin_Layer};
    for (Sprite* object : Hidden_Objects) {
        if (object->getOpacity() != kTakenOut)
            layers.push_back(object);
    }
    Lens.snap(layers);
    Lens.showAt(TouchPoint + Vec2(70, -150), 30);
}

// Refreshes the view at each move until the tip meets the first object. Then both objects become
// tappable and the selection is cleared, so lifting the finger leaves the magnifier and its
// picture in place for takeOutObjects.
void Foot_View::lookThroughLens() {
    snapLens();
    Sprite* first = Hidden_Objects[0];
    if (!ToolContact::meets(Brush_Tip, first))
        return;
    for (Sprite* object : Hidden_Objects)
        object->setTag(kTreated);
    Hand_Hint->setPosition(first->getPosition() + Vec2(30, -15));
    Hand_Hint->setVisible(true);
    Foot_Bg->setOpacity(kWaiting);
    Selected_Tool = 0;
}

// Called at the end of every touch, whatever the tool. The kTreated tag makes it harmless before
// the magnifier has found its place, and clearing the tag keeps an object from being taken twice.
void Foot_View::takeOutObjects() {
    for (Sprite* object : Hidden_Objects) {
        if (object->getTag() != kTreated || !ToolContact::contains(object, TouchPoint))
            continue;
        object->setOpacity(kTakenOut);
        object->setTag(0);
        object->setRotation(0);
        snapLens();
        Hand_Hint->setVisible(false);
        break;
    }
    const auto out = std::count_if(Hidden_Objects.begin(), Hidden_Objects.end(),
                                   [](const Sprite* o) { return o->getOpacity() == kTakenOut; });
    // With one object out, the hand moves to the one that remains.
    if (out == 1) {
        for (Sprite* object : Hidden_Objects) {
            if (object->getOpacity() != kTakenOut && object->getTag() == kTreated) {
                Hand_Hint->setPosition(object->getPosition() + Vec2(30, -10));
                Hand_Hint->setVisible(true);
            }
        }
        return;
    }
    // Both out finishes the magnifier once; later taps find nothing to do.
    if (out != 2 || Magnifier_Done)
        return;
    Magnifier_Done = true;
    // The background stays busy for one more second, the same delay after which the crack band is
    // unlocked and the magnifier put away.
    Foot_Bg->runAction(Sequence::create(
        DelayTime::create(1), CallFunc::create([this] { Foot_Bg->setOpacity(kAvailable); })));
    foldHint();
    GameSound::playEffect(kSparkle);
    Lens.removePicture();
    Sprite* magnifier = getDrag(11);
    ToolFinisher::burst(this, kBurst, magnifier->getPosition() + Vec2(250, 0), 30);
    runAction(after(1, [this] {
        getThumb(12)->setOpacity(kAvailable);
        getThumb(12)->setVisible(true);
        getDrag(11)->setPosition(Vec2(-500, -300));
        markUsed(11);
    }));
}

// --- the crack band ----------------------------------------------------------------

void Foot_View::applyCrackBand() {
    Sprite* band = getDrag(12);
    if (!Crack_Ring->isVisible() ||
        !band->getBoundingBox().intersectsRect(Crack_Ring->getBoundingBox())) {
        return;
    }
    Crack_Ring->setVisible(false);
    band->setPosition(Crack_Ring->getPosition() + Vec2(-20, -30));
    // Three strokes to the left, each followed by a jump back or the final parking. From (549,
    // 634) the first ends at (219, 584); a jump to (549, 644) starts the second, and one to (549,
    // 594) the third. The strokes take 1 + 1.2 + 1.1 = 3.3 seconds, the delay used below for the
    // used mark.
    band->runAction(
        Sequence::create(MoveBy::create(1, Vec2(-330, -50)), MoveBy::create(0, Vec2(330, 60)),
                         MoveBy::create(1.2f, Vec2(-330, 30)), MoveBy::create(0, Vec2(330, -80)),
                         MoveBy::create(1.1f, Vec2(-330, 60)), Place::create(Vec2(-300, -300)),
                         CallFunc::create([this] { Crack_Band_Complet(); })));
    runAction(after(3.3f, [this] { markUsed(12); }));
    foldHint();
    // Bar i starts after i seconds and takes one second, so the strips are laid one after another
    // while the band sweeps over them.
    for (size_t i = 0; i < Crack_Bars.size(); ++i) {
        Crack_Bars[i]->runAction(
            Sequence::create(DelayTime::create(static_cast<float>(i)), ProgressTo::create(1, 100)));
    }
    Selected_Tool = 0;
}

// Sets the count directly, because the shower and the magnifier added nothing to it, and switches
// Next on itself. pressNextButton recognises this count as the end of the scene.
void Foot_View::Crack_Band_Complet() {
    Steps.setFinishedCount(kLastStep);
    GameSound::playEffect(kSparkle);
    ToolFinisher::burst(this, kBurst, Cut_Bandages[0]->getPosition());
    Steps.activateNext(true);
}

// --- touch ended -------------------------------------------------------------------

void Foot_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    const Vec2 bar = Crack_Bars[0]->getPosition();
    engine::log("Tool_Thumb[%d]->setPosition(Vec2(%0.2f,%0.2f));", Finished_Spots[9], bar.x, bar.y);
    Tool_Sound.stop();
    takeOutObjects();
    if (Selected_Tool != 0)
        releaseTool();
    if (ToolContact::contains(Next_Button, TouchPoint) && Steps.isNextActive())
        pressNextButton();
}

// Puts back a tool that was let go before it was finished. The thumbnail returns at its old
// opacity, so the tool can be picked up again and go on from the state kept in its spots.
void Foot_View::releaseTool() {
    const int tool = Selected_Tool;
    foldHint();
    if (Char_Skeleton->getTag() == PatientMood::kReacting)
        Char_Expration();
    getDrag(tool)->setPosition(kParked);
    getThumb(tool)->setVisible(true);
    hideRingsOf(tool);
    if (tool == 1 && Finished_Spots[1] == 3)
        getThumb(1)->setOpacity(kUsed);
    Sprite* tweezers = getDrag(3);
    if (tool == 3 && tweezers->getTag() == kTreated) {
        // A thorn dropped anywhere is out of the foot all the same.
        tweezers->setTag(0);
        Held_Thorn->setVisible(false);
        ++Thorn_Count;
        tweezers->setTexture("twizeropen.png");
        // The falling thorn is a new sprite, since the held one belongs to the tweezers, which
        // have just been parked. It starts at the tip and removes itself once it is below the
        // screen.
        Sprite* falling =
            mHelper::addSprite(this, "foot_tool3injury.png", Brush_Tip->getPosition(), 10);
        falling->setRotation(-90);
        falling->runAction(Sequence::create(
            MoveTo::create(0.6f, Vec2(falling->getPositionX(), -300)), RemoveSelf::create()));
        if (Thorn_Count == 3)
            finishThorns();
    }
    // The picture is removed here when the magnifier is dropped before finding anything. After a
    // find the selection is already 0, and takeOutObjects removes it instead.
    if (tool == 11)
        Lens.removePicture();
    Selected_Tool = 0;
}

void Foot_View::pressNextButton() {
    GameSound::playEffect(kTap);
    Steps.pressNextStaged();
    const int count = Steps.finishedCount();
    if (count == kLastStep) {
        leaveForDecoration();
        return;
    }
    // Each of the first three stages has three tools, so the count gives the stage just closed: 6
    // / 3 = 2 slides stage 2 out and stage 3 in.
    const int stage = count / 3;
    // The view turns to the front of the foot between stages 2 and 3, before the new tools slide
    // in, so their spots are already visible.
    if (count == 6)
        setFront_Charcter();
    Steps.slideOut(stage);
    Steps.slideIn(stage + 1);
}

void Foot_View::leaveForDecoration() {
    Current_Lavel = 1;
    mHelper::showFullScreenAd();
    replaceWithFade(0.8f, SceneRegistry::create("Color_View"));
}

// Swaps the sole for the front of the foot, hangs up the mirror with the patient in it, and shows
// the spots for stage 3 along with those for the shower in stage 4.
void Foot_View::setFront_Charcter() {
    for (Sprite* frame : Mirror_Frames)
        frame->setVisible(true);
    Mirror_Mask->setVisible(true);
    Mirror_Glass->setVisible(true);
    Char_Skeleton->setVisible(true);
    Top_Foot->setVisible(true);
    Sole->setVisible(false);
    for (int tool : {7, 8, 10, 9}) {
        for (Sprite* spot : Spots[static_cast<size_t>(tool)])
            spot->setVisible(true);
    }
}
