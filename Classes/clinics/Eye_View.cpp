/*
 * Runs the eye clinic: ten tools in four stages, then a lens test and a colour plate test, after
 * which the scene fades to Color_View. A touch picks a tool or lens when it begins, works on the
 * patient while it moves, and puts the tool back or presses a button when it ends. The
 * finished-step count decides what the Next button does, so each part of the game must leave that
 * count at the value pressNextButton expects. Much of the state sits on the sprites themselves:
 * opacity says available, busy or used, and tags say treated or done. The background sprite
 * doubles as the scene's lock, through its opacity or a running delay.
 */
#include "clinics/Eye_View.h"

#include <algorithm>
#include <numeric>

#include "clinics/RingHints.h"
#include "clinics/ToolContact.h"
#include "clinics/ToolFinisher.h"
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

// These opacity values are also states. A thumbnail can be picked only at kAvailable, and
// finishTool sets it to kUsed, so fading one of these sprites for looks alone would change the
// game's logic.
constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kUsed = StepTracker::kDone;
constexpr const char* kBurst = "Durt_Clen.plist";
constexpr const char* kSparkle = ToolFinisher::kSparkleSound;
constexpr const char* kIdle = "Idle_Without_EB";
// The distance within which the drop, syringe, puff and lens rules take a tool as being on its
// spot.
constexpr float kNear = 20;
constexpr float kSlide = 0.3f;
// Where a tool's drag picture is parked once it is put down, far from every zone.
const Vec2 kToolAway(-500, -700);
const Vec2 kLensAway(-900, -800);
const Vec2 kLensDropped(-900, -500);
constexpr float kLensColumnX = 70;

/// One value for each patient, 1 to 4.
template <class T>
using PerPatient = std::array<T, 4>;

// The clamp keeps every per-patient table lookup in bounds: a Selected_Charater of 0 gives index
// 0, and one of 9 gives index 3.
size_t patientIndex() {
    return static_cast<size_t>(std::clamp(Selected_Charater, 1, 4) - 1);
}
// The result refers into the table passed in, so that table must outlive every use of the result.
template <class T>
const T& forPatient(const PerPatient<T>& values) {
    return values[patientIndex()];
}

// --- the tool table ------------------------------------------------------------

struct Tool_Look {
    const char* thumb;
    const char* drag;
    // The point of the drag picture that sits on the finger.
    Vec2 anchor;
    // Offset from the finger to the working tip. Contact is tested at the tip, not at the finger.
    Vec2 tip;
    // Where the thumbnail starts in the panel. For stages 2 to 4 this is 900 to the right of its
    // working place.
    Vec2 start;
    // The stage, 1 to 4, whose thumbnails slide in and out together. The number of rows per stage
    // must agree with the stage ends set in init.
    int stage;
};

// In tool order; a stage's thumbnails slide in by (-900, 0) and out by as much.
const std::array<Tool_Look, Eye_View::kTools> kLooks{{
    {"Scree4_Thumb_Tool1_1.png", "Scree4_Tool1.png", {0.5f, 0.5f}, {0, 0}, {150, 175}, 1},
    {"t8thumb.png", "t17thumb1.png", {0.5f, 0.5f}, {0, 0}, {395, 140}, 1},
    {"Eye_t3thumb.png", "Eye_t3use.png", {0.25f, 0.1f}, {80, 300}, {620, 150}, 1},
    {"Eye_t4thumb.png", "Eye_t4use.png", {0.5f, 0.1f}, {0, 270}, {1170, 135}, 2},
    {"Ear_t8thumb.png", "Ear_t8use.png", {0.5f, 0.15f}, {0, 160}, {1420, 135}, 2},
    {"Eye_t6use.png", "Eye_t6use.png", {0.5f, 0.5f}, {0, 60}, {1050, 195}, 3},
    {"Scree5_Thumb_Tool2.png",
     "Scree5_Use_Tool2_Part1.png",
     {0.5f, 0.1f},
     {0, 170},
     {1295, 160},
     3},
    {"Scree1_Thumb_Tool4.png",
     "Scree1_Thumb_Tool4.png",
     {0.65f, 0.78f},
     {70, 230},
     {1480, -200},
     3},
    {"Eye_laser2thumb.png", "Eye_Laser2.png", {0.3f, 0.2f}, {170, 305}, {1135, 155}, 4},
    {"Scree2_Thumb_Tool1_1.png",
     "Scree2_Thumb_Tool1_1.png",
     {0.5f, 0.2f},
     {80, 120},
     {1420, 235},
     4},
}};

// Turns the look table into the rows the base class works with. Tool 4, for example, starts at x
// 1170, stands in the panel at 270 and leaves to -630, while tool 1 starts and stands at 150 and
// leaves to -750.
std::vector<Clinic_Tool> makeToolTable() {
    std::vector<Clinic_Tool> tools;
    for (size_t i = 0; i < kLooks.size(); ++i) {
        const Tool_Look& look = kLooks[i];
        // The work is marked custom with no slots because the rules for all ten tools are in
        // followAndWork and the methods it calls.
        Clinic_Tool tool = Clinic_Tool::make(mHelper::numbered("tool %d", static_cast<int>(i) + 1),
                                             look.tip, "", Tool_Work::custom(), {})
                               .drawn(look.anchor, 0, 8);
        tool.thumb = look.thumb;
        tool.drag = look.drag;
        tool.hint = mHelper::numbered("Eye_Hint_%d.png", static_cast<int>(i) + 1);
        // The stage goes into the row's step field, so all thumbnails of one stage carry the same
        // number.
        tool.step = look.stage;
        tool.start = look.start;
        // The first stage stands in the panel from the start.
        const float shift = look.stage == 1 ? 0 : 900;
        tool.panelX = look.start.x - shift;
        tool.outX = tool.panelX - 900;
        tools.push_back(tool);
    }
    return tools;
}

// --- the wear rule -------------------------------------------------------------

struct Wear_Rule {
    // Opacity a zone loses for each move event that touches it.
    int step;
    // At or below this opacity the zone counts as finished. From 255, a step of 3 and a threshold
    // of 39 take 72 touching moves; a step of 2 takes 108 moves to 39 and 113 to 29.
    int threshold;
    const char* sound;
    // Skeleton slots that fade along with the zones. They are matched by index, so slot 0 must
    // belong to the first place in the tool's zone table.
    std::array<const char*, 2> slots;
};

/// Tools 1, 3, 4, 5, 8 and 9 wear their two zones down; a null sound: none
/// of its own (tool 4), or the pick sound plays for the whole drag (8, 9).
const Wear_Rule* wearRule(int tool) {
    static const Wear_Rule kTears{3, 39, "Tool11.mp3", {"Left_tear", "R_tear"}};
    static const Wear_Rule kTweezers{
        2, 39, "Cotton_rub.mp3", {"Left_twizer_dirt", "Right_twizer_dirt"}};
    static const Wear_Rule kEyeparts{2, 39, nullptr, {"l_eyepart", "r_eyepart"}};
    static const Wear_Rule kCotton{
        2, 29, "Cotton_rub.mp3", {"Left_cotton_dirt", "Right_cotton_dirt"}};
    static const Wear_Rule kSpray{2, 29, nullptr, {"White_dust_l", "R_white_dust"}};
    static const Wear_Rule kLaser{2, 39, nullptr, {"Laser_dirt_l", "Laser_dirt_r"}};
    // Tools 2, 6, 7 and 10 have no wear rule. wearZones uses the result without a null check, so
    // followAndWork has to send those four elsewhere first.
    switch (tool) {
        case 1:
            return &kTears;
        case 3:
            return &kTweezers;
        case 4:
            return &kEyeparts;
        case 5:
            return &kCotton;
        case 8:
            return &kSpray;
        case 9:
            return &kLaser;
        default:
            return nullptr;
    }
}

// Sound that starts when the tool is picked and runs until onTouchEnded stops it, whether or not
// the tool touches a zone. Null means the tool starts silently.
const char* pickSound(int tool) {
    if (tool == 9)
        return "lessar_light.mp3";
    if (tool == 8)
        return "cs5_spray1.mp3";
    return nullptr;
}

// --- places per patient --------------------------------------------------------

using Pair = std::array<Vec2, 2>;

const PerPatient<Pair> kTearZones{{{{{266, 573}, {492.5f, 580.5f}}},
                                   {{{266, 578}, {492.5f, 580.5f}}},
                                   {{{289, 552}, {497.5f, 547.5f}}},
                                   {{{297.5f, 683}, {482.5f, 683.5f}}}}};
const PerPatient<Pair> kBandageZones{{{{{276, 693.5f}, {500.5f, 689}}},
                                      {{{281, 693.5f}, {510.5f, 689}}},
                                      {{{276, 693.5f}, {500.5f, 689}}},
                                      {{{297.5f, 792.5f}, {487, 801.5f}}}}};
const PerPatient<Pair> kTweezerZones{{{{{268, 718.5f}, {507, 708.5f}}},
                                      {{{268, 718.5f}, {507, 708.5f}}},
                                      {{{268, 718.5f}, {507, 708.5f}}},
                                      {{{308.5f, 815}, {494.5f, 807.5f}}}}};
const PerPatient<Pair> kCottonZones{{{{{227.5f, 611}, {533.5f, 607}}},
                                     {{{237.5f, 621}, {533.5f, 615}}},
                                     {{{245.5f, 586}, {533.5f, 607}}},
                                     {{{273, 729.5f}, {514, 732}}}}};
// The index links a ring to its slot in kDropSlots. Patient 4 lists the larger x first, unlike the
// other three, so go by index and not by which place is further left.
const PerPatient<Pair> kDropRings{{{{{268, 718.5f}, {507, 718.5f}}},
                                   {{{268, 718.5f}, {507, 718.5f}}},
                                   {{{268, 718.5f}, {507, 718.5f}}},
                                   {{{482, 805}, {298, 805}}}}};
// The index decides the slot in kInjectionSlots and also which injection locks the scene. Patient
// 1 has the smaller x first and patients 2 to 4 the larger, so swapping two points changes more
// than their places.
const PerPatient<Pair> kInjectionPoints{{{{{267, 586.5f}, {491.5f, 585.5f}}},
                                         {{{500.5f, 600}, {285, 603}}},
                                         {{{496.5f, 582}, {289, 585}}},
                                         {{{494.5f, 725.5f}, {318.5f, 701.5f}}}}};
const PerPatient<Pair> kSprayZones{{{{{251.5f, 588.5f}, {528.5f, 598}}},
                                    {{{251.5f, 588.5f}, {528.5f, 598}}},
                                    {{{251.5f, 588.5f}, {528.5f, 598}}},
                                    {{{289.5f, 704}, {514, 704}}}}};
const PerPatient<Pair> kLaserZones{{{{{291.5f, 608.5f}, {454.5f, 603}}},
                                    {{{306.5f, 608.5f}, {469.5f, 603}}},
                                    {{{291.5f, 608.5f}, {454.5f, 603}}},
                                    {{{350, 711.5f}, {442.5f, 718.5f}}}}};
const PerPatient<std::array<Vec2, 3>> kPuffSpots{
    {{{{298, 593.5f}, {238, 623}, {524, 612}}},
     {{{319.5f, 602.5f}, {261.5f, 631}, {544.5f, 618.5f}}},
     {{{316, 583.5f}, {256, 613}, {524, 612}}},
     {{{333, 724.5f}, {288, 740.5f}, {494, 739.5f}}}}};
// Slot hidden by the puff on the spot with the same index in kPuffSpots.
constexpr std::array<const char*, 3> kPuffSlots{"G_10", "G_3_5", "G_1_11"};
constexpr std::array<const char*, 2> kInjectionSlots{"R_injection_dust", "Left_Injection_dust"};
constexpr std::array<const char*, 2> kDropSlots{"Left_e_r", "Right_e_r"};
/// Right-eye ring first.
const PerPatient<Pair> kLensRings{{{{{484, 610}, {284, 610}}},
                                   {{{504, 610}, {264, 610}}},
                                   {{{504, 610}, {264, 610}}},
                                   {{{481.5f, 725}, {302.5f, 725}}}}};
// Indices 0 and 1 are the upper and lower opener of the first pair, 2 and 3 those of the second.
// tapOpeners and pressNextButton move them pair by pair and rely on this order.
const PerPatient<std::array<Vec2, 4>> kOpeners{
    {{{{-265, 815}, {-265, 420}, {1020, 815}, {1020, 420}}},
     {{{-265, 815}, {-265, 450}, {1020, 815}, {1020, 450}}},
     {{{-265, 815}, {-265, 420}, {1020, 815}, {1020, 420}}},
     {{{-220, 915}, {-220, 560}, {1205, 915}, {1205, 560}}}}};
// The x at which the first pair comes to rest over the eye; the second pair's is in the next
// table. Only x changes in these moves, and each opener keeps its own height.
const PerPatient<float> kOpenersShutX{135, 165, 165, 180};
const PerPatient<float> kOpenersFarShutX{620, 620, 620, 605};
const PerPatient<float> kTesterY{655, 655, 655, 735};

/// The slots that show the problems of the third and fourth stages.
const std::vector<std::string> kSecondSet{"G_10",
                                          "G_3_5",
                                          "G_1_11",
                                          "Left_e_r",
                                          "Right_e_r",
                                          "Laser_dirt_l",
                                          "Laser_dirt_r",
                                          "White_dust_l",
                                          "R_white_dust",
                                          "Left_Injection_dust",
                                          "R_injection_dust"};

// Names the slot of one lens on one eye: lens 3 gives "Glass_3_r" for the right eye and "Glass_3"
// for the other.
std::string lensSlot(int lens, bool rightEye) {
    return mHelper::numbered(rightEye ? "Glass_%d_r" : "Glass_%d", lens);
}

// Runs through seven pictures at 0.2 seconds each, 1.4 seconds in all, and ends on chart1.
Animate* chartFrames() {
    std::vector<std::string> frames;
    for (int frame : {2, 3, 4, 5, 6, 7, 1})
        frames.push_back(mHelper::numbered("chart%d.png", frame));
    return Animate::create(Animation::create(frames, 0.2f));
}

// Contact alone does not look at visibility here, so this adds the check that keeps a hidden
// sprite from being tapped. The point must be in the coordinates of the node's parent.
bool inside(const Node* node, const Vec2& point) {
    return node->isVisible() && ToolContact::contains(node, point);
}

}  // namespace

REGISTER_SCENE(Eye_View, SceneVariants::clinic(3));

Scene* Eye_View::createScene() {
    return createSceneOf<Eye_View>("Eye_View");
}

Eye_View* Eye_View::create() {
    return createLayer<Eye_View>();
}

Eye_View::~Eye_View() = default;

const std::vector<Clinic_Tool>& Eye_View::toolTable() {
    // Built on the first call and kept for the whole run, so references to its rows stay valid.
    static const std::vector<Clinic_Tool> table = makeToolTable();
    return table;
}

// The tool number counts from 1 and is turned into a row by row(). It must be 1 to 10, as the
// lookup has no bounds check.
Vec2 Eye_View::tipOffset(int tool) {
    return toolTable()[static_cast<size_t>(row(tool))].tipOffset;
}

const std::vector<Sprite*>& Eye_View::getZones(int tool) const {
    return Zones[static_cast<size_t>(row(tool))];
}

// --- building ------------------------------------------------------------------

bool Eye_View::init() {
    if (!Layer::init())
        return false;

    Eye_Bg = mHelper::addSprite(this, "eyebg.png", Vec2(384, 512));
    addPatient(Patient_Scene::Eye);
    setTools(toolTable());
    addToolPanel("Com_Panel.png", Vec2(384, 15), Vec2(0, 0), 3);
    // Every drag picture waits hidden and far below until pick brings it to the finger.
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* drag = getDragTool(tool);
        drag->setPosition(-500, -1500);
        drag->setVisible(false);
    }
    addBrushTip("Brush_1.png", 10);
    addZones();
    addToolParts();
    addHintBubble("Eye_Hint_6.png", Vec2(90, 950), Vec2(0.5f, 1), 0);
    addNextButton("View_Next.png", Vec2(727, 980), 35);
    buildSteps();
    // Running totals of finished tools, not tool counts per stage: three tools in stage 1, two in
    // stage 2, three in stage 3 and two in stage 4. The cases in pressNextButton use the same
    // totals.
    Steps.setStageEnds({3, 5, 8, 10});
    addChooserAndTests();
    addOpenersAndRings();
    addSettingsPanel(20);

    // The lens each eye needs is drawn separately, so both eyes may need the same one.
    Right_NO = engine::random().nextInt(1, kLenses);
    Left_NO = engine::random().nextInt(1, kLenses);
    engine::log("Right_NO %d Left_NO %d", Right_NO, Left_NO);

    addInputListeners();
    return true;
}

// Builds the contact areas at the places for the current patient. The bandage, the drops and the
// syringe keep theirs in members of their own, so the Zones rows of tools 2, 6 and 7 stay empty.
void Eye_View::addZones() {
    Zones.assign(kTools, {});
    // Adds two hidden sprites for a tool and returns a copy of the row. The copy holds the same
    // sprite pointers, so changes made through it reach the real zones. The sprites stay hidden;
    // their opacity serves as a wear counter.
    auto pair = [this](int tool, const std::string& picture, const Pair& places) {
        auto& zones = Zones[static_cast<size_t>(row(tool))];
        for (const Vec2& place : places) {
            Sprite* zone = mHelper::addSprite(this, picture, place);
            zone->setVisible(false);
            zones.push_back(zone);
        }
        return zones;
    };
    auto tears = pair(1, "Eye_tool1injury.png", forPatient(kTearZones));
    tears[1]->setFlippedX(true);
    if (Selected_Charater == 3)
        tears[0]->setFlippedX(true);
    // Tools 1 and 4 work the same two spots, one after the other.
    Zones[static_cast<size_t>(row(4))] = tears;

    // Each of these sprites is the contact area first and the bandage itself later: chooseBandage
    // gives it the chosen picture and shows it.
    for (size_t side = 0; side < 2; ++side) {
        Sprite* zone = mHelper::addSprite(this, "t17use1.png", forPatient(kBandageZones)[side]);
        zone->setScale(0.7f);
        zone->setVisible(false);
        if (Selected_Charater == 2 || Selected_Charater == 4)
            zone->setRotation(15);
        Bandage_Zones[side] = zone;
    }
    for (Sprite* zone : pair(3, "t17use1.png", forPatient(kTweezerZones))) {
        if (Selected_Charater == 4)
            zone->setScale(0.8f);
    }
    pair(5, "Brush_1.png", forPatient(kCottonZones));
    // Opacity records the state of a point here: kAvailable until the syringe snaps to it, kBusy
    // from then on.
    for (size_t side = 0; side < 2; ++side) {
        Injection_Points[side] =
            mHelper::addSprite(this, "Brush_1.png", forPatient(kInjectionPoints)[side]);
        Injection_Points[side]->setVisible(false);
    }
    pair(8, "Brush_1.png", forPatient(kSprayZones));
    pair(9, "Brush_1.png", forPatient(kLaserZones));
    auto& spots = Zones[static_cast<size_t>(row(10))];
    for (const Vec2& place : forPatient(kPuffSpots)) {
        Sprite* spot = mHelper::addSprite(this, "Brush_1.png", place);
        spot->setVisible(false);
        spots.push_back(spot);
    }
}

// Hangs moving parts on the drag pictures as children, so they follow the finger and disappear
// with the tool without any extra code.
void Eye_View::addToolParts() {
    Syringe.build(getDragTool(7), SnapSyringe::Parts{});

    Sprite* spray = getDragTool(8);
    ParticleSystem* mist = ParticleSystem::create("Tool4_Particle.plist");
    mist->setPosition(180, spray->getContentSize().height - 10);
    spray->addChild(mist);

    Sprite* laser = getDragTool(9);
    Sprite* beam = mHelper::addSprite(laser, "Eye_laser2ani1.png", Vec2(190, 292), -1);
    beam->runAction(RepeatForever::create(numberedFrames("Eye_laser2ani%d.png", 11, 0.01f)));
    Sprite* smoke = mHelper::addSprite(beam, "laser2smoke1.png", Vec2(105.5f, 163), 4);
    smoke->setScale(0.3f);
    smoke->setAnchorPoint(Vec2(0.5f, 0));
    smoke->runAction(RepeatForever::create(numberedFrames("laser2smoke%d.png", 7, 0.12f)));

    Sprite* puffer = getDragTool(10);
    Puff = ParticleSystem::create("Sprey_smok.plist");
    Puff->setPosition(170, puffer->getContentSize().height - 50);
    Puff->setScaleX(-1);
    // Being hidden also means ready: puffSpots takes no new spot while the puff is visible.
    Puff->setVisible(false);
    puffer->addChild(Puff, -1);

    Sprite* thumb10 = getThumb(10);
    mHelper::addSprite(thumb10, "Scree2_Thumb_Shadow1.png",
                       Vec2(5 + thumb10->getContentSize().width / 2, 0), -1);
    Sprite* thumb6 = getThumb(6);
    mHelper::addSprite(thumb6, "Eye_t6shadow.png", Vec2(thumb6->getContentSize().width / 2, 0), -1);
    mHelper::addSprite(getThumb(8), "Eye_t6shadow.png", Vec2(164.5f, 856), -1);
    getThumb(4)->setRotation(-5);

    Bottle.setup(getDragTool(6), this, {.dropPicture = "Eye_t6use1.png", .dropZ = 9});
}

void Eye_View::addChooserAndTests() {
    // Lies above the Next button at 35 and below the chooser at 40. onTouchEnded reads its
    // opacity, and any value but 0 sends the touch to the bandage chooser.
    Dimmer = mHelper::addSprite(this, "Black_Image.png", Vec2(384, 512), 36);
    Dimmer->setOpacity(0);
    Chooser.build(this, 40, Dimmer,
                  BandageChooser::onCentredPopup({.seconds = 0.2f, .coverSeconds = 0.1f}));

    Eye_Tester = mHelper::addSprite(this, "eyetester.png", Vec2(1380, forPatient(kTesterY)), 5);
    // A column out to the left with 70 between lenses, so lens 1 waits at y 508 and lens 3 at 368.
    // startLensTest changes only x.
    for (size_t i = 0; i < Lens_Thumbs.size(); ++i) {
        Lens_Thumbs[i] =
            mHelper::addSprite(this, mHelper::numbered("glassthumb%d.png", static_cast<int>(i) + 1),
                               Vec2(-370, 508 - 70 * static_cast<float>(i)), 6);
    }
    Dragged_Lens = mHelper::addSprite(this, "glassthumb1.png", kLensAway, 9);
    Eye_Chart = mHelper::addSprite(this, "chart2.png", Vec2(384, -300), 5);
    Chart_Sign = addHidden(
        Eye_Chart, "wrong.png",
        Vec2(Eye_Chart->getContentSize().width / 2, Eye_Chart->getContentSize().height / 2), -1);
    Colour_Plate = mHelper::addSprite(this, "colorblind1.png", Vec2(-420, 400));
    // The buttons wait below the scene. onTouchEnded checks them after every touch, so they must
    // stay out of reach until SetNumber brings them up.
    for (size_t i = 0; i < Number_Buttons.size(); ++i) {
        Number_Buttons[i] = mHelper::addSprite(this, "ColorBind_number1.png",
                                               Vec2(110 + 180 * static_cast<float>(i), -450), 6);
    }
    Progress_Back = mHelper::addSprite(this, "Color_B_progressbar1.png", Vec2(1100, 400));
    Progress_Front = mHelper::addSprite(this, "Color_B_progressbar3.png", Vec2(1100, 400));
    Colour_Progress = ProgressTimer::create(Sprite::create("Color_B_progressbar2.png"));
    Colour_Progress->setType(ProgressTimer::Type::BAR);
    // With the midpoint at the bottom and change along y only, the bar fills upwards. At 0 percent
    // nothing of it shows, so it can stand at x 700 from the start while its frame slides in
    // later.
    Colour_Progress->setMidpoint(Vec2(0.5f, 0));
    Colour_Progress->setBarChangeRate(Vec2(0, 1));
    Colour_Progress->setPercentage(0);
    Colour_Progress->setPosition(700, 400);
    addChild(Colour_Progress);
}

void Eye_View::addOpenersAndRings() {
    const auto& places = forPatient(kOpeners);
    for (size_t i = 0; i < Eye_Openers.size(); ++i) {
        Sprite* opener = mHelper::addSprite(this, "eyeopner1.png", places[i]);
        // One picture serves all four corners: the upper openers are flipped vertically and the
        // second pair horizontally.
        opener->setFlippedY(i == 0 || i == 2);
        opener->setFlippedX(i >= 2);
        Eye_Openers[i] = opener;
    }
    for (size_t i = 0; i < Drop_Rings.size(); ++i) {
        Drop_Rings[i] = RingHints::createRing(this, forPatient(kDropRings)[i], 0);
        Drop_Rings[i]->setScale(0.5f);
        Drop_Rings[i]->setVisible(false);
    }
    // Index 0 is the right eye, which is tested first. pickLens shows ring 1 only once ring 0 is
    // tagged done.
    for (size_t i = 0; i < Lens_Rings.size(); ++i) {
        Lens_Rings[i] = RingHints::createRing(this, forPatient(kLensRings)[i], 0);
        Lens_Rings[i]->setScale(0.5f);
        Lens_Rings[i]->setVisible(false);
    }
    Hand_Hint = addHidden(this, "Inidication_hand.png", Vec2(100, 730), 40);
    // A steady pulse on the hand. demonstrateLens stops it when the hand has to travel instead.
    Hand_Hint->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1, 0.9f), ScaleTo::create(0.2f, 1, 1))));
}

// --- touch began ---------------------------------------------------------------

bool Eye_View::isBusy() const {
    return Eye_Bg->getNumberOfRunningActions() != 0 || Eye_Bg->getOpacity() != kAvailable;
}

bool Eye_View::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    // Tested before the busy check because the first injection locks the scene itself. The other
    // way round, the waiting syringe could not be tapped and the lock would not be lifted.
    if (Syringe.isTapped(TouchPoint)) {
        injectAt();
    } else if (isBusy()) {
        // Refusing the touch here also means that no moved or ended event follows for it.
        return false;
    }
    // While the bandage chooser is up (or on its way) the panel is covered:
    // a tool picked now would take a second wound before the first has its
    // bandage.
    if (Chooser.isShown())
        return true;
    // The panel goes first; a lens is looked for only if no thumbnail was hit.
    if (!pickThumbnail())
        pickLens();
    return true;
}

// Picks the thumbnail under the finger, in the panel's own coordinates. Returns true only if a
// tool was picked.
bool Eye_View::pickThumbnail() {
    Vec2 point;
    // The lock is tested again because a tap on the syringe gets here without passing isBusy.
    if (Eye_Bg->getOpacity() != kAvailable || !pointIn(Tool_Panel, point))
        return false;
    for (int tool = 1; tool <= kTools; ++tool) {
        Sprite* thumb = getThumb(tool);
        // A finished tool has its thumbnail at kUsed, so it cannot be picked and counted a second
        // time.
        if (thumb->getOpacity() == kAvailable && inside(thumb, point)) {
            pick(tool);
            return true;
        }
    }
    return false;
}

// Makes the tool the selected one and swaps its thumbnail for the drag picture at the finger.
// Whatever is hidden here has to be brought back by release, or by the method that takes the tool
// out of the hand.
void Eye_View::pick(int tool) {
    foldHint();
    Hint_Bubble->setTexture(toolRow(row(tool)).hint);
    Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
    GameSound::playTap();
    Selected_Tool = tool;
    Sprite* drag = getDragTool(tool);
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
    if (tool != 1)
        getThumb(tool)->setVisible(false);
    if (const char* sound = pickSound(tool))
        Tool_Sound.start(sound);
    if (tool == 6) {
        // Only rings not yet treated light up, so a second pick of the bottle shows just the eye
        // that is left.
        for (ParticleSystem* ring : Drop_Rings)
            ring->setVisible(ring->getTag() != kDoneTag);
    }
}

bool Eye_View::pickLens() {
    // Once both eyes have their lens the frame is finished: a lens picked now
    // would push the test past its end.
    if (Test_Stage >= 3)
        return false;
    for (int lens = 1; lens <= kLenses; ++lens) {
        Sprite* thumb = getLensThumb(lens);
        if (!ToolContact::contains(thumb, TouchPoint))
            continue;
        Hand_Hint->stopAllActions();
        Hand_Hint->setVisible(false);
        GameSound::playTap();
        Chart_Sign->setVisible(false);
        Lens_No = lens;
        Selected_Tool = kLensTool;
        Dragged_Lens->setTexture(mHelper::numbered("glassthumb%d.png", lens));
        Dragged_Lens->setPosition(TouchPoint);
        // Scale 0 takes the lens out of the column while it is in the hand. release brings it back
        // if it is let go, ResetNo if it was tried on.
        thumb->setScale(0);
        const bool rightDone = Lens_Rings[0]->getTag() == kDoneTag;
        Lens_Rings[rightDone ? 1 : 0]->setVisible(true);
        return true;
    }
    return false;
}

void Eye_View::injectAt() {
    Hand_Hint->setVisible(false);
    GameSound::playEffect("Injectionshuck.mp3");
    // Copied so that the callback keeps the side of this injection and does not read the member
    // later.
    const int side = Injection_Side;
    Syringe.inject(
        Eye_Bg, {}, [this, side] { Injection(side); }, [this] { ResetInjection(); });
}

// --- touch moved ---------------------------------------------------------------

void Eye_View::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Selected_Tool >= 1 && Selected_Tool <= kTools)
        followAndWork(Selected_Tool);
    else if (Selected_Tool == kLensTool)
        dragLens();
}

// Moves the tool and the tip it works with, then applies its rule once per move event. With tool
// 3, whose tip offset is (80, 300), a finger at (200, 400) puts the tip at (280, 700).
void Eye_View::followAndWork(int tool) {
    getDragTool(tool)->setPosition(TouchPoint);
    Brush_Tip->setPosition(TouchPoint + tipOffset(tool));
    switch (tool) {
        case 2:
            bandageZones();
            break;
        case 6:
            dropOnRings();
            break;
        case 7:
            snapSyringe();
            break;
        case 10:
            puffSpots();
            break;
        default:
            wearZones(tool);
            break;
    }
}

// Wears down every zone under the tip by one step and fades its slot a little. Progress depends on
// the number of move events, so a tool held still does nothing. When the second zone is finished,
// the tool is finished.
void Eye_View::wearZones(int tool) {
    const Wear_Rule* rule = wearRule(tool);
    const auto& zones = getZones(tool);
    bool over = false;
    for (size_t side = 0; side < zones.size(); ++side) {
        Sprite* zone = zones[side];
        // Opacity 0 marks a finished zone, which keeps it from being counted twice.
        if (zone->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, zone))
            continue;
        over = true;
        // The mask keeps the value within a byte. It does not wrap in practice: a zone is set to 0
        // on reaching its threshold, so a live one is at least 30 and loses at most 3.
        const int left = (zone->getOpacity() - rule->step) & 0xff;
        zone->setOpacity(static_cast<uint8_t>(left));
        const std::string slot = rule->slots[side];
        mHelper::SetOpacityItem(
            Char_Skeleton, slot,
            std::max(0.0f, mHelper::GetItemOpacity(Char_Skeleton, slot) - 0.01f));
        if (left > rule->threshold)
            continue;
        zone->setOpacity(0);
        // Tool 1 needs only 72 moves from 255, which at 0.01 each leaves 0.28 of a full slot, so
        // the rest is cleared here. The other wearing tools take at least 108 moves, enough to
        // fade a slot from 1 to 0.
        if (tool == 1)
            mHelper::SetOpacityItem(Char_Skeleton, slot, 0);
        ToolFinisher::sparkleAndBurst(this, kBurst, zone->getPosition());
        if (++Finished_Eyes == 2) {
            Finished_Eyes = 0;
            finishTool(tool);
        }
    }
    // Called on every move, so the sound follows whether the tip is on a live zone at that moment.
    if (rule->sound)
        Tool_Sound.playWhile(over, rule->sound);
}

// The common end of a tool: the thumbnail is marked used and the step counted. It must run once
// per tool, since the Next button works from this count.
void Eye_View::finishTool(int tool) {
    getThumb(tool)->setOpacity(kUsed);
    Steps.countFinished();
}

// At the first untreated wound the tool leaves the hand and the chooser opens. The wound gets its
// bandage later, in chooseBandage.
void Eye_View::bandageZones() {
    for (size_t side = 0; side < Bandage_Zones.size(); ++side) {
        Sprite* zone = Bandage_Zones[side];
        if (zone->getTag() == kTreated || !ToolContact::meets(Brush_Tip, zone))
            continue;
        // Counts from 1 and tells chooseBandage which wound the design is for.
        Bandage_Side = static_cast<int>(side) + 1;
        zone->setTag(kTreated);
        Chooser.open();
        getDragTool(2)->setPosition(kToolAway);
        getThumb(2)->setVisible(true);
        // With no tool selected, release will do nothing when the finger lifts, so the thumbnail
        // had to be restored just above.
        Selected_Tool = 0;
        return;
    }
}

void Eye_View::dropOnRings() {
    for (size_t i = 0; i < Drop_Rings.size(); ++i) {
        ParticleSystem* ring = Drop_Rings[i];
        if (!ring->isVisible() || !ToolContact::closerThan(Brush_Tip, ring, kNear))
            continue;
        GameSound::playEffect("Drop.mp3");
        // Tagged at once rather than when the drop has landed, so the ring stays dark on the next
        // pick. Drop_Effect reads both tags to see whether the tool is done.
        ring->setTag(kDoneTag);
        for (ParticleSystem* each : Drop_Rings)
            each->setVisible(false);
        // Takes the bottle out of the hand so that neither further moves nor release shift it
        // during the drop. Its thumbnail comes back in Drop_Effect.
        Selected_Tool = 0;
        // Codes for the callback: Drop_Effect reads 1 as the first ring and any other value as the
        // second.
        const int side = i == 0 ? 1 : 5;
        Bottle.dropOn(ring->getPosition(), [this, side] { Drop_Effect(side); });
        return;
    }
}

// Fixes the syringe to a free point near the tip and takes it out of the hand. The injection
// itself waits for a tap on the syringe, which onTouchBegan looks for; ResetInjection then undoes
// the sad face and the lock.
void Eye_View::snapSyringe() {
    for (size_t i = 0; i < Injection_Points.size(); ++i) {
        Sprite* point = Injection_Points[i];
        if (point->getOpacity() != kAvailable || !ToolContact::closerThan(Brush_Tip, point, kNear))
            continue;
        // Only the first injection holds every other touch off the scene.
        if (i == 0)
            Eye_Bg->setOpacity(kBusy);
        Char_Skeleton->clearTracks();
        Char_Skeleton->setAnimation(0, "Sad_Without_Movement", true);
        GameSound::playEffect("sc6_injection.mp3");
        // Uses up the point for good. ResetInjection finds both points at this value when the
        // second injection is over.
        point->setOpacity(kBusy);
        Injection_Side = static_cast<int>(i) + 1;
        Syringe.snapTo(point->getPosition());
        Selected_Tool = 0;
        Hand_Hint->setPosition(point->getPosition() + Vec2(30, -170));
        Hand_Hint->setVisible(true);
        return;
    }
}

void Eye_View::puffSpots() {
    const auto& spots = getZones(10);
    for (size_t i = 0; i < spots.size(); ++i) {
        Sprite* spot = spots[i];
        // A visible puff blocks the next spot, so dragging quickly across the spots treats one at
        // a time.
        if (spot->getTag() == kTreated || Puff->isVisible() ||
            !ToolContact::closerThan(Brush_Tip, spot, kNear)) {
            continue;
        }
        ++Puffed_Spots;
        spot->setTag(kTreated);
        Char_Skeleton->clearTracks();
        mHelper::hideSlot(Char_Skeleton, kPuffSlots[i]);
        GameSound::playEffect("Tool1.mp3");
        Puff->setVisible(true);
        // Down and up by the same 30, so the puff ends where it began. It hides itself after 0.4
        // seconds, which frees the next spot.
        Puff->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(0, -30)),
                                         MoveBy::create(0.2f, Vec2(0, 30)), Hide::create()));
        getDragTool(10)->runAction(
            framesOf({{"Scree2_Thumb_Tool1_1.png", "Scree2_Thumb_Tool1_2.png"}, 0.2f}));
        if (Puffed_Spots == 3)
            finishTool(10);
    }
}

void Eye_View::dragLens() {
    Brush_Tip->setPosition(TouchPoint);
    Dragged_Lens->setPosition(TouchPoint);
    for (int eye = 0; eye < 2; ++eye) {
        ParticleSystem* ring = Lens_Rings[static_cast<size_t>(eye)];
        if (!ring->isVisible())
            continue;
        if (ToolContact::closerThan(Dragged_Lens, ring, kNear))
            judgeLens(eye);
        // Only the first visible ring matters. pickLens lights one ring at a time, the one for the
        // eye under test.
        return;
    }
}

// Puts the lens on the patient whether it fits or not, locks the scene and shows the verdict.
// ResetNo follows 1.2 seconds later, clears up and lifts the lock.
void Eye_View::judgeLens(int eye) {
    const bool rightEye = eye == 0;
    ParticleSystem* ring = Lens_Rings[static_cast<size_t>(eye)];
    // The lens is no longer in the hand, so release will not put it back. Lens_No keeps its value
    // because ResetNo still needs it.
    Selected_Tool = 0;
    mHelper::showSlot(Char_Skeleton, lensSlot(Lens_No, rightEye));
    Dragged_Lens->setPosition(kLensDropped);
    ring->setVisible(false);
    Eye_Bg->setOpacity(kBusy);
    Eye_Chart->runAction(chartFrames());
    const bool right = Lens_No == (rightEye ? Right_NO : Left_NO);
    if (!right) {
        Chart_Sign->setTexture("wrong.png");
        Chart_Sign->setVisible(true);
        runAction(after(1.2f, [this] { ResetNo(); }));
        return;
    }
    ring->setTag(kDoneTag);
    // Becomes 1 when the right eye is solved; ResetNo moves it on to 2, and the left eye makes it
    // 3, where pickLens stops giving out lenses.
    ++Test_Stage;
    Chart_Sign->setTexture("right.png");
    Chart_Sign->setVisible(true);
    if (!rightEye) {
        runAction(after(1.2f, [this] { ResetNo(); }));
        return;
    }
    runAction(after(1.2f, [this] {
        Chart_Sign->setVisible(false);
        ResetNo();
    }));
    // The wait of 1.2 seconds matches the reset above, so the hand starts pointing at the second
    // eye when touches are accepted again.
    demonstrateLens(Lens_Rings[1]->getPosition(), 0.5f, 1.2f);
}

void Eye_View::demonstrateLens(const Vec2& ring, float seconds, float wait) {
    // The x is the column's final one, not the thumbnail's present one: startLensTest calls this
    // while the thumbnails are still sliding in from x -370. Their y does not change, so it can be
    // read.
    const Vec2 from(kLensColumnX, getLensThumb(1)->getPositionY() - 30);
    // Stops the pulse or an earlier demonstration. The scale is then reset because the pulse may
    // have been stopped halfway.
    Hand_Hint->stopAllActions();
    Hand_Hint->setScale(1);
    Hand_Hint->runAction(Sequence::create(
        DelayTime::create(wait),
        RepeatForever::create(Sequence::create(Place::create(from), Show::create(),
                                               MoveTo::create(seconds, ring - Vec2(0, 40)),
                                               DelayTime::create(0.1f), Hide::create()))));
}

// --- touch ended ---------------------------------------------------------------

void Eye_View::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    const Vec2 tip = Brush_Tip->getPosition();
    engine::log("Vec2(%0.2f,%0.2f)", tip.x, tip.y);
    Tool_Sound.stop();

    // While the dimmer shows, a touch that hits no design gives 0 and is dropped, so the chooser
    // stays open until a design is picked.
    if (Dimmer->getOpacity() != 0) {
        if (const int design = Chooser.choiceAt(convertToWorldSpace(TouchPoint)))
            chooseBandage(design);
    } else if (inside(Next_Button, TouchPoint) && Next_Button->getOpacity() == kAvailable) {
        pressNextButton();
    } else if (inside(Eye_Tester, TouchPoint) && Eye_Tester->getOpacity() == kAvailable) {
        startLensTest();
    } else if (!tapOpeners()) {
        release();
    }
    answerNumber();
}

// Puts back whatever is still in the hand. The rules that take a tool or lens away themselves set
// Selected_Tool to 0 first, and then nothing happens here.
void Eye_View::release() {
    if (Selected_Tool >= 1 && Selected_Tool <= kTools) {
        Hint_Bubble->setScaleY(0);
        for (auto* ring : Lens_Rings)
            ring->setVisible(false);
        for (auto* ring : Drop_Rings)
            ring->setVisible(false);
        getDragTool(Selected_Tool)->setPosition(kToolAway);
        getThumb(Selected_Tool)->setVisible(true);
        Selected_Tool = 0;
    } else if (Selected_Tool == kLensTool) {
        Selected_Tool = 0;
        Dragged_Lens->setPosition(kLensAway);
        getLensThumb(Lens_No)->setScale(1);
        for (auto* ring : Lens_Rings)
            ring->setVisible(false);
        // 0 means no lens is out, which ResetNo checks before restoring a thumbnail.
        Lens_No = 0;
    }
}

// Puts the chosen design on the wound noted in Bandage_Side; side 2 is index 1. The tool is
// finished only when both wounds are covered, and one second later both bandages hide.
void Eye_View::chooseBandage(int design) {
    GameSound::playTap();
    Chooser.choose(design);
    Sprite* bandage = Bandage_Zones[static_cast<size_t>(Bandage_Side - 1)];
    bandage->setTexture(mHelper::numbered("t17use%d.png", design));
    bandage->setVisible(true);
    if (++Bandaged_Eyes != 2)
        return;
    finishTool(2);
    foldHint();
    ToolFinisher::sparkleAndBurst(this, kBurst, bandage->getPosition());
    mHelper::hideSlot(Char_Skeleton, "Right_injury");
    mHelper::hideSlot(Char_Skeleton, "Left_injury");
    for (Sprite* each : Bandage_Zones)
        each->runAction(Sequence::create(DelayTime::create(1), Hide::create()));
}

// The openers are tapped in three steps: the first pair, the second pair, then the first pair
// again. The first opener's opacity and tag, with the third one's tag, hold the step reached.
// Returns true if the tap was used, so that release is skipped.
bool Eye_View::tapOpeners() {
    Sprite* first = Eye_Openers[0];
    Sprite* third = Eye_Openers[2];
    const bool firstPair = inside(Eye_Openers[0], TouchPoint) || inside(Eye_Openers[1], TouchPoint);
    const bool secondPair =
        inside(Eye_Openers[2], TouchPoint) || inside(Eye_Openers[3], TouchPoint);
    // Step one: the first pair closes in, and 0.2 seconds later the second pair comes to x 800 to
    // be tapped.
    if (firstPair && first->getOpacity() == kAvailable && first->getTag() != kTreated) {
        Hand_Hint->setVisible(false);
        GameSound::playTap();
        first->setOpacity(kBusy);
        first->setTag(kTreated);
        const float shutX = forPatient(kOpenersShutX);
        for (size_t i : {0u, 1u})
            Eye_Openers[i]->runAction(
                MoveTo::create(0.2f, Vec2(shutX, Eye_Openers[i]->getPositionY())));
        for (size_t i : {2u, 3u}) {
            Eye_Openers[i]->runAction(
                Sequence::create(DelayTime::create(0.2f),
                                 MoveTo::create(0.2f, Vec2(800, Eye_Openers[i]->getPositionY()))));
        }
        Hand_Hint->setPosition(700, third->getPositionY());
        Hand_Hint->runAction(Sequence::create(DelayTime::create(0.4f), Show::create()));
        return true;
    }
    if (secondPair && third->getTag() != kTreated) {
        GameSound::playTap();
        // Step two makes the first pair tappable again only after 0.2 seconds, when the second
        // pair has reached its place.
        first->runAction(after(0.2f, [first] { first->setOpacity(kAvailable); }));
        third->setTag(kTreated);
        const float shutX = forPatient(kOpenersFarShutX);
        for (size_t i : {2u, 3u})
            Eye_Openers[i]->runAction(
                MoveTo::create(0.2f, Vec2(shutX, Eye_Openers[i]->getPositionY())));
        const PerPatient<Vec2> hints{Vec2(265, 730), Vec2(300, 730), Vec2(300, 730),
                                     Vec2(305, first->getPositionY())};
        Hand_Hint->setPosition(forPatient(hints));
        Hand_Hint->runAction(Sequence::create(DelayTime::create(0.4f), Show::create()));
        return true;
    }
    // Step three: available and treated together occur only after step two. Setting the opacity to
    // busy then leaves no step that can match, so later taps on the openers do nothing.
    if (firstPair && first->getOpacity() == kAvailable && first->getTag() == kTreated) {
        Hand_Hint->setVisible(false);
        GameSound::playTap();
        first->setOpacity(kBusy);
        for (Sprite* opener : Eye_Openers)
            opener->setTexture("eyeopner2.png");
        Char_Skeleton->clearTracks();
        for (const std::string& slot : kSecondSet)
            mHelper::showSlot(Char_Skeleton, slot);
        // The tools of stage 3 come in here and not on the Next press, so they cannot be used
        // before the eyes are open.
        Steps.slideIn(3);
        return true;
    }
    return false;
}

// --- Next ----------------------------------------------------------------------

void Eye_View::pressNextButton() {
    GameSound::playTap();
    Steps.pressNextStaged();
    switch (getStepCount()) {
        case 3:
            Steps.slideIn(2);
            Steps.slideOut(1);
            // Tool 1 left these zones at opacity 0, and tool 4 works the same sprites. Without the
            // refill wearZones would skip both and stage 2 could not be finished.
            for (Sprite* zone : getZones(1))
                zone->setOpacity(kAvailable);
            break;
        // No new tools yet: the first pair of openers slides into reach, and tapOpeners takes over
        // from there.
        case 5:
            Steps.slideOut(2);
            Hand_Hint->setPositionY(Eye_Openers[0]->getPositionY());
            Hand_Hint->setVisible(true);
            for (size_t i : {0u, 1u})
                Eye_Openers[i]->runAction(
                    MoveTo::create(0.2f, Vec2(-40, Eye_Openers[i]->getPositionY())));
            break;
        case 8:
            Steps.slideOut(3);
            Steps.slideIn(4);
            break;
        case 10:
            for (size_t i = 0; i < Eye_Openers.size(); ++i) {
                Sprite* opener = Eye_Openers[i];
                opener->runAction(
                    MoveTo::create(0.2f, Vec2(i < 2 ? -400 : 1000, opener->getPositionY())));
            }
            Hand_Hint->setPosition(710, Eye_Tester->getPositionY());
            Hand_Hint->runAction(Sequence::create(DelayTime::create(0.2f), Show::create()));
            Eye_Tester->runAction(MoveTo::create(0.2f, Vec2(780, Eye_Tester->getPositionY())));
            Steps.slideOut(4);
            break;
        case kLensTestOver:
            startColourTest();
            break;
        default:
            Next_Actions();
            break;
    }
}

void Eye_View::Next_Actions() {
    Current_Lavel = 5;
    mHelper::showFullScreenAd();
    replaceWithFade(0.3f, SceneRegistry::create("Color_View"));
}

// --- the drops and the syringe -------------------------------------------------

void Eye_View::Drop_Effect(int side) {
    const size_t ring = side == 1 ? 0 : 1;
    mHelper::hideSlot(Char_Skeleton, kDropSlots[ring]);
    Bottle.putAway(Vec2(-600, -600));
    getThumb(6)->setVisible(true);
    ToolFinisher::sparkleAndBurst(this, kBurst, Drop_Rings[ring]->getPosition() - Vec2(0, 100));
    if (Drop_Rings[0]->getTag() == kDoneTag && Drop_Rings[1]->getTag() == kDoneTag)
        finishTool(6);
}

// Each call takes 0.15 off the slot. From 1.0, six calls leave 0.1 and the seventh is held at 0.
void Eye_View::Injection(int side) {
    const char* slot = kInjectionSlots[side == 1 ? 0 : 1];
    mHelper::SetOpacityItem(Char_Skeleton, slot,
                            std::max(0.0f, mHelper::GetItemOpacity(Char_Skeleton, slot) - 0.15f));
}

// Ends an injection by undoing what snapSyringe set: the sad animation, the lock and the hidden
// thumbnail. The point itself stays busy, which is how the second injection is known to be the
// last.
void Eye_View::ResetInjection() {
    Hint_Bubble->setScaleY(0);
    Char_Skeleton->setAnimation(0, kIdle, true);
    Syringe.putAway(Vec2(-300, -300));
    Eye_Bg->setOpacity(kAvailable);
    getThumb(7)->setVisible(true);
    const Sprite* point = Injection_Points[static_cast<size_t>(Injection_Side - 1)];
    ToolFinisher::sparkleAndBurst(this, kBurst, point->getPosition());
    if (Injection_Points[0]->getOpacity() == kBusy && Injection_Points[1]->getOpacity() == kBusy)
        finishTool(7);
}

// --- the lens test -------------------------------------------------------------

void Eye_View::startLensTest() {
    Hand_Hint->setVisible(false);
    GameSound::playTap();
    // Makes the tester answer one tap only, as onTouchEnded asks for kAvailable.
    Eye_Tester->setOpacity(kBusy);
    Eye_Tester->runAction(
        Sequence::create(MoveTo::create(0.2f, Vec2(384, Eye_Tester->getPositionY())),
                         CallFunc::create([this] { Set_EyeTest(); })));
    Eye_Chart->runAction(JumpTo::create(0.2f, Vec2(384, 240), 200, 1));
    for (Sprite* thumb : Lens_Thumbs)
        thumb->runAction(MoveTo::create(0.2f, Vec2(kLensColumnX, thumb->getPositionY())));
    demonstrateLens(Lens_Rings[0]->getPosition(), 0.8f, 0.2f);
}

// Swaps the tester sprite for the matching slots on the skeleton once the sprite has slid into
// place.
void Eye_View::Set_EyeTest() {
    Eye_Tester->setVisible(false);
    for (const char* slot : {"Glass_machine", "Glass_black", "Glass", "Glass_r"})
        mHelper::showSlot(Char_Skeleton, slot);
}

// Runs 1.2 seconds after each verdict. It returns the lens to the column and lifts the lock, then
// goes by Test_Stage: right eye just solved, both solved, or a wrong lens to take off.
void Eye_View::ResetNo() {
    if (Lens_No >= 1)
        getLensThumb(Lens_No)->setScale(1);
    Eye_Bg->setOpacity(kAvailable);
    Dragged_Lens->setPosition(kLensDropped);
    if (Test_Stage == 1) {
        // Moved on at once, so that a wrong lens on the left eye reaches the last branch and does
        // not repeat this one.
        Test_Stage = 2;
        mHelper::showSlot(Char_Skeleton, "Glass_B_r");
        mHelper::hideSlot(Char_Skeleton, "Glass_black");
        ToolFinisher::sparkleAndBurst(this, kBurst, Lens_Rings[0]->getPosition());
        const std::string frame = mHelper::numbered("chart%d.png", engine::random().nextInt(2, 7));
        runAction(after(1, [this] { Chart_Sign->setVisible(false); }));
        // The new picture comes 2.2 seconds after the verdict, when the 1.4 seconds of chartFrames
        // have run out.
        Eye_Chart->runAction(Sequence::create(DelayTime::create(1),
                                              Animate::create(Animation::create({frame}, 0.2f))));
    } else if (Test_Stage == 3) {
        // Both lenses are shown again because the wrong-lens branch below hides a number on both
        // eyes.
        mHelper::showSlot(Char_Skeleton, lensSlot(Right_NO, true));
        mHelper::showSlot(Char_Skeleton, lensSlot(Left_NO, false));
        mHelper::hideSlot(Char_Skeleton, "Glass_B_r");
        ToolFinisher::sparkleAndBurst(this, kBurst, Lens_Rings[1]->getPosition());
        Steps.activateNext(true);
        // Set directly, not counted up, so that the next press of Next starts the colour test.
        Steps.setFinishedCount(kLensTestOver);
    } else if (Lens_No >= 1) {
        mHelper::hideSlot(Char_Skeleton, lensSlot(Lens_No, true));
        mHelper::hideSlot(Char_Skeleton, lensSlot(Lens_No, false));
    }
}

// --- the colour test -----------------------------------------------------------

void Eye_View::startColourTest() {
    Char_Skeleton->setAnimation(0, "Idle", true);
    Steps.setFinishedCount(kColourTestOn);
    for (Sprite* thumb : Lens_Thumbs)
        thumb->runAction(MoveTo::create(0.2f, Vec2(-300, thumb->getPositionY())));
    for (Sprite* part : {Progress_Back, Progress_Front})
        part->runAction(MoveTo::create(0.2f, Vec2(700, part->getPositionY())));
    SetNumber();
    Eye_Chart->runAction(MoveTo::create(0.2f, Vec2(Eye_Chart->getPositionX(), -400)));
    for (const char* slot : {"Glass_machine", "Glass_black", "Glass", "Glass_B_r", "Glass_r"})
        mHelper::hideSlot(Char_Skeleton, slot);
    // Hides every lens on both eyes, so it need not know which ones were worn.
    for (int lens = 1; lens <= kLenses; ++lens) {
        mHelper::hideSlot(Char_Skeleton, lensSlot(lens, true));
        mHelper::hideSlot(Char_Skeleton, lensSlot(lens, false));
    }
}

// Deals the next plate, or ends the test when the bar is full. Each right answer adds 10, so ten
// are needed; these whole numbers are exact in a float, which lets the comparison with 100 work.
void Eye_View::SetNumber() {
    if (Colour_Progress->getPercentage() == 100) {
        Steps.activateNext(true);
        Colour_Plate->setPositionX(-300);
        for (Sprite* button : Number_Buttons)
            button->setPositionY(-300);
        return;
    }
    std::array<int, 9> order{};
    std::iota(order.begin(), order.end(), 1);
    // Shuffles 1 to 9, so the numbers on the buttons all differ. If the order begins 7, 2, 9, 4
    // and the right index is 2, the plate shows 9 and so does the third button.
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
        std::swap(order[static_cast<size_t>(i)],
                  order[static_cast<size_t>(engine::random().nextInt(0, i))]);
    const size_t right = static_cast<size_t>(engine::random().nextInt(0, 3));
    Plate_Number = order[right];

    Colour_Plate->setTexture(mHelper::numbered("colorblind%d.png", Plate_Number));
    Colour_Plate->setPositionX(-300);
    Colour_Plate->runAction(MoveTo::create(0.22f, Vec2(120, Colour_Plate->getPositionY())));
    // The delay does nothing but make isBusy true, which holds touches off while the plate and the
    // buttons move in.
    Eye_Bg->runAction(DelayTime::create(0.22f));
    for (size_t j = 0; j < Number_Buttons.size(); ++j) {
        Sprite* button = Number_Buttons[j];
        // Takes off the mark answerNumber left in the last round. The tag on the button itself is
        // separate and is cleared below, so that it can be tapped again.
        if (button->getChildByTag(kDoneTag))
            button->removeChildByTag(kDoneTag);
        button->setTag(0);
        button->setOpacity(kAvailable);
        button->setPositionY(-300);
        button->runAction(JumpTo::create(0.2f, Vec2(button->getPositionX(), 150), 80, 1));
        button->setTexture(mHelper::numbered("ColorBind_number%d.png", order[j]));
    }
    // The right button is known only by this opacity, which answerNumber reads. It must come after
    // the loop, which sets every button to available.
    Number_Buttons[right]->setOpacity(kBusy);
}

// Judges a tap on a number. A wrong button gets its mark and goes dead until the next plate, and
// the player may try another; the bar does not go down.
void Eye_View::answerNumber() {
    for (Sprite* button : Number_Buttons) {
        if (button->getTag() == kDoneTag || !inside(button, TouchPoint))
            continue;
        GameSound::playTap();
        button->setTag(kDoneTag);
        const bool right = button->getOpacity() == kBusy;
        const Size size = button->getContentSize();
        Sprite* mark =
            mHelper::addSprite(button, right ? "Color_Bind_right.png" : "Color_Bind_wrong.png",
                               Vec2(size.width / 2, size.height / 2));
        mark->setTag(kDoneTag);
        if (!right)
            return;
        // Locks touches while the bar fills, so no other button can be tapped before SetNumber
        // deals the next plate.
        Eye_Bg->runAction(DelayTime::create(0.2f));
        const float next = Colour_Progress->getPercentage() + 10;
        Colour_Progress->runAction(Sequence::create(ProgressTo::create(0.2f, next),
                                                    CallFunc::create([this] { SetNumber(); })));
        return;
    }
}

// --- the back key --------------------------------------------------------------

void Eye_View::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back)
        return;
    // Touches are switched off before leaving, so none can start a tool or a transition on the way
    // out.
    setTouchOff();
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}
