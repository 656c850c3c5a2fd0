#include "clinics/Hand_Viwe.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "clinics/Body_Patient.h"
#include "clinics/BusyGuard.h"
#include "clinics/PatientReaction.h"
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
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kDone = StepTracker::kDone;
/// The steam drag image's opacity while its tip was over a spot.
constexpr uint8_t kOverSpot = 254;
constexpr int kEmpty = 0;

constexpr const char* kPickSound = "tapbutton.mp3";
constexpr const char* kDirtBurst = "Durt_Clen.plist";
constexpr const char* kSpotBurst = "bl.plist";
constexpr const char* kPain = "Pain";
constexpr const char* kSad = "Sad";

const Vec2 kOffScreen(-900, -400);
const Vec2 kBackHandPlace(387, 389.5f);
const Vec2 kBigDirtPlace(362.5f, 488);
const Vec2 kPopupBurstPlace(384, 612);
const Vec2 kJarHome(1280, 432);
constexpr float kJarPeekX = 780;
const Vec2 kGelTipOffset(190, -40);
const Vec2 kHandHintStart(384, 542);

// How far each target wears down per move event, and where it is clear.
constexpr Rub_Rule kBigDirtRub{1, 51};
constexpr Rub_Rule kSteamSpotRub{1, 41};
constexpr Rub_Rule kCottonRub{1, 30};
constexpr Rub_Rule kZoomedDirtRub{1, 50};
constexpr Rub_Rule kFingerRub{1, 51};
constexpr Rub_Rule kIceWoundRub{3, 51};
constexpr Rub_Rule kSkinMarkRub{2, 200};
constexpr Fill_Rule kMaskFill{1, 249};

// Distances (strictly below) at which a tip works a target.
constexpr float kScissorReach = 20;
constexpr float kSkinReach = 40;
constexpr float kGelReach = 20;
constexpr float kCreamReach = 10;
constexpr float kNailReach = 20;

enum class Burst_Place { None, Big_Dirt, Back_Hand };

/// A tool of the back of the hand, index = tool number.
struct Back_Tool_Row {
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
    int dragZ = 10;
    bool usesTip = true;
    Vec2 tipOffset;
    int hint = 0;
    bool sparkle = true;
    const char* burst = nullptr;
    Burst_Place place = Burst_Place::None;
    float finishDelay = 0;
};

const std::array<Back_Tool_Row, Hand_Viwe::kBackTools + 1> kBackToolRows{{
    {},
    {{0.5f, 0.1f}, 0, 10, true, {0, 250}, 1, true, kDirtBurst, Burst_Place::Big_Dirt, 0},
    {{0.5f, 0.5f}, 0, 10, true, {60, 70}, 2, true, kDirtBurst, Burst_Place::Big_Dirt, 0},
    {{0.35f, 0.2f}, 0, 10, true, {165, 300}, 3, false, nullptr, Burst_Place::None, 0},
    {{0.5f, 0}, 0, 7, true, {0, 100}, 4, false, nullptr, Burst_Place::None, 0},
    {{0.2f, 0.1f}, 0, 10, true, {120, 190}, 5, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    {{0.2f, 0.1f}, 0, 10, true, {25, 115}, 6, false, nullptr, Burst_Place::None, 0},
    {{0.2f, 0.2f}, 0, 10, true, {120, 140}, 9, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    {{0.5f, 0.1f}, 0, 10, true, {180, 165}, 10, true, kSpotBurst, Burst_Place::Back_Hand, 0.35f},
    {{0.2f, 0.1f}, 0, 10, true, {95, 180}, 11, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    // The cotton works with the drag image's own box.
    {{0.5f, 0.5f}, 0, 10, false, {0, 0}, 12, false, nullptr, Burst_Place::None, 0.01f},
    {{0.2f, 0.1f}, 0, 10, true, {200, 150}, 13, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    {{0.3f, 0.2f}, 45, 10, true, {190, 210}, 14, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    {{0.2f, 0.1f}, 0, 10, true, {120, 190}, 15, true, kSpotBurst, Burst_Place::Back_Hand, 0},
    {{0.35f, 0.7f}, 0, 10, true, {110, -70}, 14, true, kSpotBurst, Burst_Place::Back_Hand, 0.3f},
}};

/// A tool of the palm, index = tool number. Palm tools sparkle per target
/// (or not at all) and have no burst of their own.
struct Palm_Tool_Row {
    const char* dragImage = nullptr;
    /// Where the drag image is kept from the touch.
    Vec2 follow;
    Vec2 tipOffset;
    int hint = 0;
};

const std::array<Palm_Tool_Row, Hand_Viwe::kPalmTools + 1> kPalmToolRows{{
    {},
    {"Clean_Use_f_1.png", {0, 0}, {0, 50}, 17},
    {"t17thumb1.png", {0, 0}, {0, 0}, 18},
    {"Clean_Use_f_3.png", {0, -80}, {80, -200}, 19},
    {"Clean_Use_f_4.png", {0, 200}, {0, 300}, 20},
    {"Clean_Use_f_5.png", {0, 100}, {0, 200}, 21},
}};

struct Step_Row_Tool {
    bool palm = false;
    int tool = 0;
    Vec2 start;
    float panelX = 0;
    float outX = 0;
};

// Step 8 does not slide out: the scene is left after its Next.
const std::array<std::vector<Step_Row_Tool>, Hand_Viwe::kSteps> kStepRows{{
    {{false, 1, {1131, 165.5f}, 145, -555},
     {false, 2, {1383, 126}, 380, -320},
     {false, 3, {1616, 146.5f}, 620, -80}},
    {{false, 4, {1170, 145}, 170, -730},
     {false, 5, {1425, 157}, 425, -475},
     {false, 6, {1620, 145}, 620, -280}},
    {{false, 7, {1190, 130}, 190, -510}, {false, 8, {1570, 160}, 570, -130}},
    {{false, 9, {1230, 130}, 190, -510}, {false, 10, {1570, 130}, 570, -130}},
    {{false, 11, {1210, 190}, 190, -510}, {false, 12, {1570, 130}, 570, -130}},
    {{false, 13, {1210, 155}, 210, -510}, {false, 14, {1570, 145}, 570, -130}},
    {{true, 1, {1143.5f, 139.5f}, 143.5f, -756.5f},
     {true, 2, {1369.5f, 119.5f}, 369.5f, -530.5f},
     {true, 3, {1604, 127}, 604, -296}},
    {{true, 4, {1190, 130}, 190, 190}, {true, 5, {1522, 123.5f}, 522, 522}},
}};

// Target places on the back of the hand.
constexpr std::array<Vec2, 5> kNailPlaces{
    {{134, 710}, {262, 877.5f}, {386, 938}, {518.5f, 846}, {653, 612}}};
constexpr std::array<Vec2, 5> kNailRingPlaces{
    {{140.5f, 698.5f}, {269, 852}, {380.5f, 913.5f}, {513.5f, 828}, {647, 602}}};
constexpr std::array<Vec2, 5> kFingerPlaces{
    {{630.5f, 667}, {557, 775}, {422, 837.5f}, {283, 787}, {161.5f, 518.5f}}};
constexpr std::array<Vec2, 3> kNeedlePlaces{{{433.5f, 349.5f}, {439.5f, 534}, {264, 459}}};
constexpr std::array<Vec2, 3> kSkinPlaces{{{441, 521}, {288, 378.5f}, {475, 370.5f}}};
constexpr std::array<Vec2, 3> kSkinRingPlaces{{{430.5f, 532.5f}, {294, 395.5f}, {486, 376.5f}}};
constexpr std::array<Vec2, 2> kSteamPlaces{{{451, 485.5f}, {296.5f, 477}}};
constexpr std::array<Vec2, 2> kSteamRingPlaces{{{460.5f, 487.5f}, {303, 479.5f}}};
constexpr std::array<Vec2, 2> kCreamPlaces{{{286, 591}, {487.5f, 417}}};
constexpr std::array<Vec2, 2> kGelMarkPlaces{{{352, 392}, {271, 754.5f}}};
constexpr std::array<Vec2, 7> kPimplePlaces{{{430, 352.5f},
                                             {527.5f, 392},
                                             {486.5f, 557},
                                             {437.5f, 541},
                                             {314, 553.5f},
                                             {337, 439},
                                             {193, 560.5f}}};
constexpr std::array<Vec2, 7> kScissorPlaces{{{563.5f, 450.5f},
                                              {397.5f, 553.5f},
                                              {494.5f, 363},
                                              {290.5f, 367},
                                              {209.5f, 567},
                                              {283, 680},
                                              {255.5f, 475.5f}}};
constexpr std::array<Vec2, 2> kGelBlobPlaces{{{337, 407}, {271, 769.5f}}};

// Target places on the palm.
constexpr std::array<Vec2, 3> kBandageWoundPlaces{{{450.5f, 304.5f}, {330, 378}, {351.5f, 529.5f}}};
constexpr std::array<Vec2, 3> kDropWoundPlaces{{{579, 548}, {478.5f, 429.5f}, {302, 667}}};
constexpr std::array<Vec2, 3> kIceWoundPlaces{{{406.5f, 576.5f}, {481.5f, 553}, {541.5f, 506}}};
constexpr std::array<Vec2, 3> kPluckWoundPlaces{{{440.5f, 688.5f}, {304, 428}, {507, 393.5f}}};
constexpr std::array<Vec2, 3> kPlacedBandagePlaces{{{453.5f, 312}, {332, 372.5f}, {356, 525.5f}}};
constexpr std::array<float, 3> kPlacedBandageTurns{30, -60, 60};

// The magnifier pop-up.
constexpr std::array<Vec2, 3> kGermPlaces{
    {{208.29f, 609.5f}, {571.19f, 584.55f}, {307.63f, 413.33f}}};
const Vec2 kZoomPlace(384, 592);

// The band-aid chooser's 3 x 3 grid, row by row from the top left.
constexpr std::array<float, 3> kDesignColumns{205.5f, 385.5f, 565.5f};
constexpr std::array<float, 3> kDesignRows{695, 515, 335};

Sprite* addHidden(Node* parent, const std::string& picture, const Vec2& position, int z = 0) {
    Sprite* sprite = mHelper::addSprite(parent, picture, position, z);
    sprite->setVisible(false);
    return sprite;
}

enum class Shown { Yes, No };

/// One sprite for each place of `places`; `picture(n)` names the picture of
/// the n-th, counted from 1.
template <size_t N, class Picture>
void addRow(std::array<Sprite*, N>& row, Node* parent, Picture picture,
            const std::array<Vec2, N>& places, int z = 0, Shown shown = Shown::Yes) {
    for (size_t i = 0; i < N; ++i) {
        row[i] = mHelper::addSprite(parent, picture(static_cast<int>(i) + 1), places[i], z);
        row[i]->setVisible(shown == Shown::Yes);
    }
}

/// The pictures "format" with 1, 2, 3 ...
auto numberedFrom(const char* format) {
    return [format](int number) { return mHelper::numbered(format, number); };
}

/// The same picture for every place.
auto allOf(const char* picture) {
    return [picture](int) { return std::string(picture); };
}

/// A hidden ring hint on each of `places`.
template <size_t N>
void addRings(std::array<ParticleSystem*, N>& rings, Node* parent,
              const std::array<Vec2, N>& places, int z) {
    for (size_t i = 0; i < N; ++i)
        rings[i] = RingHints::createRing(parent, places[i], z);
}

/// Frames `first` .. `first + count - 1` of `format`, `perFrame` seconds each.
Animate* framesOf(const char* format, int count, float perFrame) {
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i)
        frames.push_back(mHelper::numbered(format, i));
    return Animate::create(Animation::create(frames, perFrame));
}

Animate* framesOf(std::vector<std::string> frames, float perFrame) {
    return Animate::create(Animation::create(std::move(frames), perFrame));
}

bool isAvailable(const Node* tool) {
    return tool->getOpacity() == kAvailable;
}

}  // namespace

REGISTER_SCENE(Hand_Viwe, SceneVariants::clinic(1));

Scene* Hand_Viwe::createScene() {
    return createSceneOf<Hand_Viwe>("Hand_Viwe");
}

Hand_Viwe* Hand_Viwe::create() {
    return createLayer<Hand_Viwe>();
}

Hand_Viwe::~Hand_Viwe() = default;

bool Hand_Viwe::init() {
    if (!Layer::init())
        return false;

    Setting_Layer = Setting_panel::create();
    addChild(Setting_Layer, 20);

    Hand_Bg = mHelper::addSprite(this, "handbg.png", Vec2(384, 512));

    Next_Button = mHelper::addSprite(this, "View_Next.png", Vec2(725, 979.73f), 10);
    Next_Button->setScale(0.8f);
    Next_Button->setOpacity(kDone);

    Char_Skeleton = Body_Patient::create(this, Patient_Scene::Hand, Selected_Charater);

    Back_Hand = mHelper::addSprite(this, mHelper::numbered("BackHand%d.png", Selected_Charater),
                                   kBackHandPlace);
    Front_Hand = mHelper::addSprite(this, mHelper::numbered("Frontcha%d.png", Selected_Charater),
                                    kBackHandPlace);
    Front_Hand->setScale(0);
    Hint_Bubble = mHelper::addSprite(this, "handhint3.png", Vec2(90, 950), 20);
    Hint_Bubble->setAnchorPoint(Vec2(0.5f, 1));
    Hint_Bubble->setScale(1, 0);

    addTargets();
    addToolPanel();
    addDragImageParts();
    addMasksAndJar();

    buildSteps();
    Next_Count = 1;
    SetTool();

    addGlassPopup();
    addBandageChooser();
    addRingGroups();
    Finisher.setup(this, Hint_Bubble, [this](bool pulse) { Step_Check(pulse); });

    Char_Expration();
    addInputListeners();
    return true;
}

void Hand_Viwe::addTargets() {
    Big_Dirt = mHelper::addSprite(this, "laser1injury.png", Vec2(362.5f, 488));

    Steam_Smoke = addHidden(this, "laser2smoke1.png", Vec2(399, 472), 4);
    Steam_Smoke->setAnchorPoint(Vec2(0.5f, 0));
    Steam_Smoke->runAction(RepeatForever::create(framesOf("laser2smoke%d.png", 7, 0.12f)));

    Mask_Dirt = mHelper::addSprite(this, "mask1injury.png", Vec2(395.5f, 528.5f));

    addRow(Nails, this, numberedFrom("%dcut.png"), kNailPlaces, 4);
    addRings(Nail_Rings, this, kNailRingPlaces, 5);

    // Two of the five fingers are hurt: one of the first two, one of the others.
    Finger_A = engine::random().nextInt(1, 2);
    Finger_B = engine::random().nextInt(3, 5);
    addRow(Finger_Injuries, this, numberedFrom("Tool16inhury%d.png"), kFingerPlaces, 4, Shown::No);

    Magnifier_Ring = RingHints::createRing(this, Vec2(384, 512), 5);

    addRow(Needle_Marks, this, numberedFrom("niddlinjury%d.png"), kNeedlePlaces);
    addRow(Skin_Marks, this, numberedFrom("skininjury%d.png"), kSkinPlaces, 8);
    addRings(Skin_Rings, this, kSkinRingPlaces, 10);
    addRow(Steam_Spots, this, numberedFrom("laser2iInjury%d.png"), kSteamPlaces);
    addRings(Steam_Rings, this, kSteamRingPlaces, 0);
    addRow(Cream_Marks, this, allOf("tool2injuryfront.png"), kCreamPlaces);
    addRow(Gel_Marks, this, numberedFrom("toolinjury%d.png"), kGelMarkPlaces);
    // Each pimple is one of two pictures, drawn once.
    addRow(
        Pimples, this,
        [](int) { return mHelper::numbered("pimple%d.png", engine::random().nextInt(1, 2)); },
        kPimplePlaces, 2);
    addRow(Scissor_Marks, this, allOf("scissorinjury.png"), kScissorPlaces, 2);
    for (Sprite* mark : Scissor_Marks)
        mark->setFlippedX((engine::random().next() & 1u) != 0);
    addRow(Gel_Blobs, this, numberedFrom("tool8jel%d.png"), kGelBlobPlaces);
    for (Sprite* blob : Gel_Blobs)
        blob->setOpacity(0);
    addRings(Gel_Rings, this, kGelBlobPlaces, 3);
    addRings(Cream_Rings, this, kCreamPlaces, 5);
    addRow(Bugs, this, allOf("Skin_Bug.png"), kCreamPlaces, 0, Shown::No);
    for (Sprite* bug : Bugs) {
        bug->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.2f, 0.8f, 0.9f), ScaleTo::create(0.2f, 1, 1))));
    }
    addRings(Needle_Rings, this, kNeedlePlaces, 5);
    addRow(Cotton_Marks, this, numberedFrom("cottoninjury%d.png"), kNeedlePlaces, 0, Shown::No);
    addRow(Bandage_Wounds, this, numberedFrom("Tool17injury%d.png"), kBandageWoundPlaces, 0,
           Shown::No);
    addRow(Drop_Wounds, this, allOf("tool18injury.png"), kDropWoundPlaces, 0, Shown::No);
    addRow(Ice_Wounds, this, allOf("tool19injury.png"), kIceWoundPlaces, 0, Shown::No);
    addRow(Pluck_Wounds, this, allOf("tool20injury.png"), kPluckWoundPlaces, 0, Shown::No);
    addRings(Pimple_Rings, this, kPimplePlaces, 5);
    addRings(Scissor_Rings, this, kScissorPlaces, 5);
}

void Hand_Viwe::addToolPanel() {
    Tool_Panel = Layer::create();
    Tool_Panel->setPosition(0, 15);
    addChild(Tool_Panel, 5);
    mHelper::addSprite(Tool_Panel, "Com_Panel.png", Vec2(384, 0));

    for (const auto& step : kStepRows) {
        for (const Step_Row_Tool& entry : step) {
            if (entry.palm)
                continue;
            Panel_Tools[entry.tool] = mHelper::addSprite(
                Tool_Panel, mHelper::numbered("Clean_Tool_%d.png", entry.tool), entry.start);
        }
    }
    for (int tool : {10, 12, 13})
        Panel_Tools[tool]->setOpacity(kDone);

    for (int tool = 1; tool <= kBackTools; ++tool) {
        const Back_Tool_Row& row = kBackToolRows[tool];
        Drag_Tools[tool] = mHelper::addSprite(this, mHelper::numbered("Clean_Use_%d.png", tool),
                                              kOffScreen, row.dragZ);
        Drag_Tools[tool]->setAnchorPoint(row.anchor);
        Drag_Tools[tool]->setRotation(row.rotation);
    }

    for (const auto& step : kStepRows) {
        for (const Step_Row_Tool& entry : step) {
            if (!entry.palm)
                continue;
            Front_Panel_Tools[entry.tool] = mHelper::addSprite(
                Tool_Panel, mHelper::numbered("Clean_Tool_F_%d.png", entry.tool), entry.start);
        }
    }
    for (int tool = 1; tool <= kPalmTools; ++tool) {
        Front_Drag_Tools[tool] =
            mHelper::addSprite(this, kPalmToolRows[tool].dragImage, kOffScreen, 10);
    }

    Sprite* icePack = Front_Drag_Tools[1];
    Ice_Smoke = ParticleSystem::create("Ice_Smok.plist");
    Ice_Smoke->setPosition(
        Vec2(icePack->getContentSize().width / 2, icePack->getContentSize().height / 2));
    Ice_Smoke->setPositionType(ParticleSystem::PositionType::GROUPED);
    icePack->addChild(Ice_Smoke, -1);

    for (Sprite*& drop : Drops) {
        drop = mHelper::addSprite(this, "t9drop.png", kOffScreen, 50);
        drop->setScale(0);
    }
}

void Hand_Viwe::addDragImageParts() {
    Sprite* laser = Drag_Tools[1];
    Sprite* beam = mHelper::addSprite(laser, "laser1ani1.png",
                                      Vec2(laser->getContentSize().width / 2, 293), -1);
    beam->runAction(RepeatForever::create(
        framesOf({"laser1ani1.png", "laser1ani2.png", "laser1ani3.png"}, 0.2f)));

    Sprite* steam = mHelper::addSprite(Drag_Tools[3], "Eye_laser2ani1.png", Vec2(190, 290), -1);
    steam->runAction(RepeatForever::create(framesOf("Eye_laser2ani%d.png", 10, 0.2f)));

    Gel_Squeeze = mHelper::addSprite(Drag_Tools[8], "tool8jel.png", Vec2(173, 190), -1);
    Gel_Squeeze->setAnchorPoint(Vec2(0, 0.5f));

    Held_Bug = addHidden(Drag_Tools[12], "Skin_Bug.png", Vec2(25, 365), -1);

    Sprite* maskTool = Panel_Tools[5];
    Mask_Brush_Overlay = mHelper::addSprite(maskTool, "mask1thumbbrush.png",
                                            Vec2(0, maskTool->getContentSize().height / 2));
    Sprite* yellowTool = Panel_Tools[13];
    Yellow_Overlay = mHelper::addSprite(yellowTool, "Clean_Tool_13_1.png",
                                        Vec2(20, yellowTool->getContentSize().height / 2));
    Yellow_Overlay->setOpacity(kDone);
}

void Hand_Viwe::addMasksAndJar() {
    Brush_Tip = addHidden(this, "Brush_1.png", Vec2(), 100);

    Pink_Mask = mHelper::addSprite(this, "Pink_Mask_2.png", Vec2(382, 533.9f));
    Pink_Mask->setOpacity(0);
    Yellow_Mask = mHelper::addSprite(this, "Yellow_Mask.png", Vec2(381, 533.5f));
    Yellow_Mask->setOpacity(0);

    Bug_Jar = mHelper::addSprite(this, "Clean_Use_12_1.png", kJarHome);
    Jar_Bugs[0] = addHidden(Bug_Jar, "Skin_Bug.png", Vec2(60, 70));
    Jar_Bugs[1] = addHidden(Bug_Jar, "Skin_Bug.png", Vec2(70, 40));
}

void Hand_Viwe::addGlassPopup() {
    Dark_Cover = mHelper::addSprite(this, "bg_black.png", Vec2(384, 512), 5);
    Dark_Cover->setOpacity(0);

    Glass_Popup = Layer::create();
    Glass_Popup->setScale(0);
    addChild(Glass_Popup, 15);

    mHelper::addSprite(Glass_Popup, "Com_Panel.png", Vec2(384, 10));
    Gel_Thumb = mHelper::addSprite(Glass_Popup, "jelthumb.png", Vec2(190, 145));
    Gel_Thumb_Brush = mHelper::addSprite(Gel_Thumb, "jelthumbbrush.png", Vec2(60, 110));
    Ice_Thumb = mHelper::addSprite(Glass_Popup, "icethumb.png", Vec2(610, 135));
    Close_Button = mHelper::addSprite(Glass_Popup, "View_Next.png", Vec2(43, 979.73f), 10);
    Close_Button->setScale(0.8f);
    Close_Button->setFlippedX(true);
    Popup_Tip = addHidden(Glass_Popup, "Brush_1.png", Vec2(640, 135), 30);
    mHelper::addSprite(Glass_Popup, mHelper::numbered("Pop_Hand_%d.png", Selected_Charater),
                       kZoomPlace);

    for (size_t i = 0; i < Germs.size(); ++i) {
        Sprite* germ = mHelper::addSprite(
            Glass_Popup, mHelper::numbered("Pop_germs%d.png", static_cast<int>(i) + 1),
            kGermPlaces[i], 1);
        germ->setAnchorPoint(Vec2(0.5f, 0.1f));
        // Each germ keeps its own rhythm, drawn once.
        const float firstWait = 0.2f + 0.5f * engine::random().nextFloat();
        const float squeezed = 0.6f + 0.2f * engine::random().nextFloat();
        const float secondWait = 0.2f + 0.5f * engine::random().nextFloat();
        germ->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(firstWait), ScaleTo::create(0.2f, squeezed),
                             ScaleTo::create(0.2f, 1), DelayTime::create(secondWait))));
        Germs[i] = germ;
    }
    addRings(Germ_Rings, Glass_Popup, kGermPlaces, 4);
    Zoomed_Dirt = mHelper::addSprite(Glass_Popup, "la-ser1injury.png", kZoomPlace);
    mHelper::addSprite(Glass_Popup, "Pop_Glass.png", kZoomPlace);
    Zoomed_Dirt_Ring = RingHints::createRing(Glass_Popup, kZoomPlace, 0);

    Gel_Brush = mHelper::addSprite(this, "jelbrushuse.png", Vec2(-400, -600), 20);
    Gel_Brush->setAnchorPoint(Vec2(0.2f, 0.8f));
    Ice_Cube = mHelper::addSprite(this, "iceuuse.png", Vec2(-400, -600), 20);
    Hand_Hint = addHidden(this, "Inidication_hand.png", kHandHintStart, 18);
}

void Hand_Viwe::addBandageChooser() {
    Bandage_Chooser = Layer::create();
    Bandage_Chooser->setPosition(0, 5000);
    Bandage_Chooser->setScale(0);
    addChild(Bandage_Chooser, 10);

    mHelper::addSprite(Bandage_Chooser, "Clean_Use_f_2.png", Vec2(384, 542));
    Chooser_Frame = addHidden(Bandage_Chooser, "Bandag_Selecte.png", Vec2(200, 665));
    for (size_t i = 0; i < Bandage_Designs.size(); ++i) {
        const Vec2 place(kDesignColumns[i % 3], kDesignRows[i / 3]);
        Bandage_Designs[i] = mHelper::addSprite(
            Bandage_Chooser, mHelper::numbered("t17thumb%d.png", static_cast<int>(i) + 1), place);
    }
    addRow(Placed_Bandages, this, allOf("t17use9.png"), kPlacedBandagePlaces, 0, Shown::No);
    for (size_t i = 0; i < Placed_Bandages.size(); ++i)
        Placed_Bandages[i]->setRotation(kPlacedBandageTurns[i]);
}

void Hand_Viwe::addRingGroups() {
    auto group = [this](int tool, auto& targets, auto& rings) {
        for (size_t i = 0; i < targets.size(); ++i)
            Tool_Rings[tool].add(targets[i], rings[i]);
    };
    group(2, Scissor_Marks, Scissor_Rings);
    group(3, Steam_Spots, Steam_Rings);
    group(4, Skin_Marks, Skin_Rings);
    Tool_Rings[6].add(nullptr, Magnifier_Ring);
    group(7, Pimples, Pimple_Rings);
    group(8, Gel_Blobs, Gel_Rings);
    group(9, Needle_Marks, Needle_Rings);
    // The cotton wipes the spots the needles leave, under the same rings.
    Tool_Rings[10] = RingHints(RingHints::Treated::ByOpacity);
    group(10, Cotton_Marks, Needle_Rings);
    group(11, Cream_Marks, Cream_Rings);
    group(12, Bugs, Cream_Rings);
    group(14, Nails, Nail_Rings);
    group(kGelTool, Germs, Germ_Rings);
    Tool_Rings[kIceTool] = RingHints(RingHints::Treated::ByOpacity);
    Tool_Rings[kIceTool].add(Zoomed_Dirt, Zoomed_Dirt_Ring);
}

void Hand_Viwe::buildSteps() {
    for (const auto& step : kStepRows) {
        std::vector<StepTracker::Step_Tool> tools;
        for (const Step_Row_Tool& entry : step) {
            Node* tool = entry.palm ? Front_Panel_Tools[entry.tool] : Panel_Tools[entry.tool];
            tools.push_back({tool, entry.panelX, entry.outX});
        }
        Steps.addStep(std::move(tools));
    }
    Steps.setNextButton(Next_Button, StepTracker::Next_Style{});
}

// --- the operations of the scene -------------------------------------------

void Hand_Viwe::SetTool() {
    engine::log("next count %d", Next_Count);
    if (Next_Count == 7) {
        HideFun();
        Back_Hand->setVisible(false);
        Front_Hand->setScale(1);
        ShowFrontHand();
    }
    Steps.slideIn(Next_Count);
}

void Hand_Viwe::Char_Expration() {
    Body_Patient::returnToIdleUnlessIdle(Char_Skeleton, Body_Patient::Family::Front);
}

void Hand_Viwe::HideFun() {
    std::vector<Node*> targets{Big_Dirt, Pink_Mask, Yellow_Mask};
    auto addAll = [&targets](const auto& group) {
        targets.insert(targets.end(), group.begin(), group.end());
    };
    addAll(Scissor_Marks);
    addAll(Steam_Spots);
    addAll(Cream_Marks);
    addAll(Gel_Marks);
    addAll(Needle_Marks);
    addAll(Skin_Marks);
    addAll(Cotton_Marks);
    addAll(Pimples);
    addAll(Nails);
    for (Node* target : targets)
        target->setVisible(false);
}

void Hand_Viwe::ShowFrontHand() {
    Finger_Injuries[static_cast<size_t>(Finger_A - 1)]->setVisible(true);
    Finger_Injuries[static_cast<size_t>(Finger_B - 1)]->setVisible(true);
    for (const auto* group : {&Bandage_Wounds, &Drop_Wounds, &Ice_Wounds, &Pluck_Wounds}) {
        for (Sprite* wound : *group)
            wound->setVisible(true);
    }
}

void Hand_Viwe::Reset() {
    Mask_Brush_Overlay->setTag(0);
}

void Hand_Viwe::Next_Actions() {
    mHelper::showFullScreenAd();
    Current_Lavel = 2;
    replaceWithFade(0.2f, SceneRegistry::create("Color_View"));
}

// --- touch began -------------------------------------------------------------

bool Hand_Viwe::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (isInputLocked())
        return false;

    Touch_Began_Covered = Dark_Cover->getOpacity() != 0;
    if (Touch_Began_Covered) {
        touchPopupControls();
        return true;
    }

    Vec2 panelPoint;
    pointIn(Tool_Panel, panelPoint);
    for (int tool = 1; tool <= kBackTools; ++tool) {
        Sprite* thumb = Panel_Tools[tool];
        if (isAvailable(thumb) && ToolContact::contains(thumb, panelPoint)) {
            pickBackTool(tool);
            break;
        }
    }
    for (int tool = 1; tool <= kPalmTools; ++tool) {
        Sprite* thumb = Front_Panel_Tools[tool];
        if (isAvailable(thumb) && ToolContact::contains(thumb, panelPoint)) {
            pickPalmTool(tool);
            break;
        }
    }
    if (ToolContact::contains(Next_Button, TouchPoint) && Steps.isNextActive())
        pressNext();
    return true;
}

void Hand_Viwe::touchPopupControls() {
    Vec2 point;
    if (!pointIn(Glass_Popup, point))
        return;
    for (int tool : {kGelTool, kIceTool}) {
        const Popup_Tool popupTool = popupToolOf(tool);
        if (!isAvailable(popupTool.thumb) || !ToolContact::contains(popupTool.thumb, point))
            continue;
        GameSound::playEffect(kPickSound);
        popupTool.dragged->setPosition(TouchPoint);
        popupTool.dragged->setVisible(true);
        popupTool.lifted->setScale(0);
        Tool_Rings[tool].showOnUntreated();
        Selected_Tool = tool;
        SetHint(popupTool.hint, Hint_Style::At_Once);
        return;
    }
    if (ToolContact::contains(Close_Button, point)) {
        GameSound::playEffect(kPickSound);
        lockInput(0.12f);
        closeMagnifier(0.1f);
    }
}

void Hand_Viwe::pickBackTool(int tool) {
    GameSound::playEffect(kPickSound);
    Sprite* thumb = Panel_Tools[tool];
    thumb->setScale(0);
    SetHint(mHelper::numbered("handhint%d.png", kBackToolRows[tool].hint), Hint_Style::Rocking);

    Sprite* drag = Drag_Tools[tool];
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
    Selected_Tool = tool;

    Tool_Rings[tool].showOnUntreated();
    switch (tool) {
        case 1:
            startHandHint();
            Tool_Sound.start("Welding.mp3");
            break;
        case 4:
            Reset();
            break;
        case 5:
            startHandHint();
            Mask_Brush_Overlay->setScale(0);
            thumb->setScale(1);
            break;
        case 8:
            Tool_Sound.start("Kelmo_hair straightener.mp3");
            break;
        case 10:
            thumb->setScale(1);
            break;
        case 13:
            startHandHint();
            Yellow_Overlay->setScale(0);
            thumb->setScale(1);
            break;
        default:
            break;
    }
}

void Hand_Viwe::pickPalmTool(int tool) {
    GameSound::playEffect(kPickSound);
    SetHint(mHelper::numbered("handhint%d.png", kPalmToolRows[tool].hint), Hint_Style::Plain);
    Front_Tool = tool;
    Front_Panel_Tools[tool]->setScale(0);
    Sprite* drag = Front_Drag_Tools[tool];
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
}

void Hand_Viwe::pressNext() {
    Steps.pressNext();
    GameSound::playEffect(kPickSound);
    lockInput(0.3f);
    if (Next_Count == kSteps) {
        Steps.placeInPanel(Next_Count);
        Next_Actions();
    } else {
        Steps.slideOut(Next_Count);
    }
    if (Next_Count == 2)
        Reset();
    ++Next_Count;
    SetTool();
}

// --- touch moved ---------------------------------------------------------------

void Hand_Viwe::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Selected_Tool != 0) {
        followBackTool();
        runBackRule();
    }
    if (Front_Tool != 0) {
        followPalmTool();
        runPalmRule();
    }
}

void Hand_Viwe::followBackTool() {
    const int tool = Selected_Tool;
    if (tool == kGelTool || tool == kIceTool) {
        dragImageInHand()->setPosition(TouchPoint);
        const Vec2 tip = TouchPoint + (tool == kGelTool ? kGelTipOffset : Vec2());
        Popup_Tip->setPosition(Glass_Popup->convertToNodeSpace(convertToWorldSpace(tip)));
        return;
    }
    // The scissors and the clipper hold still while their cut pauses them.
    const bool paused =
        (tool == 2 && isInputLocked()) || (tool == 14 && BusyGuard::isBusy(Brush_Tip));
    if (!paused)
        Drag_Tools[tool]->setPosition(TouchPoint);
    const Back_Tool_Row& row = kBackToolRows[tool];
    if (row.usesTip)
        Brush_Tip->setPosition(TouchPoint + row.tipOffset);
}

void Hand_Viwe::followPalmTool() {
    const Palm_Tool_Row& row = kPalmToolRows[Front_Tool];
    Front_Drag_Tools[Front_Tool]->setPosition(TouchPoint + row.follow);
    Brush_Tip->setPosition(TouchPoint + row.tipOffset);
}

void Hand_Viwe::runBackRule() {
    switch (Selected_Tool) {
        case 1:
            rubLaser();
            break;
        case 2:
            cutScissors();
            break;
        case 3:
            steamSpots();
            break;
        case 4:
            loosenSkin();
            break;
        case 5:
        case 13:
            paintMask(Selected_Tool);
            break;
        case 6:
            findMagnifier();
            break;
        case 7:
            squeezePimples();
            break;
        case 8:
            applyGel();
            break;
        case 9:
            pullNeedles();
            break;
        case 10:
            wipeCotton();
            break;
        case 11:
            applyCream();
            break;
        case 12:
            pluckBugs();
            break;
        case 14:
            clipNails();
            break;
        case kGelTool:
            removeGerms();
            break;
        case kIceTool:
            meltZoomedDirt();
            break;
        default:
            break;
    }
}

void Hand_Viwe::runPalmRule() {
    switch (Front_Tool) {
        case 1:
            coolFingers();
            break;
        case 2:
            placeBandage();
            break;
        case 3:
            giveDrops();
            break;
        case 4:
            coolIceWounds();
            break;
        case 5:
            pluckWounds();
            break;
        default:
            break;
    }
}

void Hand_Viwe::rubLaser() {
    if (Big_Dirt->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, Big_Dirt))
        return;
    Char_expetion(kSad);
    stopHandHint();
    if (ToolRub::rub(Big_Dirt, kBigDirtRub) != ToolRub::Result::Finished)
        return;
    Tool_Sound.stop();
    Big_Dirt->setOpacity(0);
    Complet(1);
    Char_Expration();
}

void Hand_Viwe::cutScissors() {
    if (isInputLocked())
        return;
    for (size_t i = 0; i < Scissor_Marks.size(); ++i) {
        Sprite* mark = Scissor_Marks[i];
        if (mark->getTag() == kTreated ||
            !ToolContact::closerThan(Brush_Tip, mark, kScissorReach)) {
            continue;
        }
        GameSound::playEffect("Kelmo_scissorcut.mp3");
        ++Tool_Count[2];
        Tool_Rings[2].hideRingOf(i);
        lockInput(0.4f);
        Drag_Tools[2]->runAction(framesOf({"scissorclose.png", "Clean_Use_2.png"}, 0.2f));
        mark->setTag(kTreated);
        mark->runAction(Sequence::create(JumpBy::create(0.2f, Vec2(0, -80), 30, 1),
                                         MoveTo::create(0.3f, Vec2(mark->getPositionX(), -80)),
                                         Hide::create()));
        if (Tool_Count[2] == static_cast<int>(Scissor_Marks.size()))
            Complet(2);
        // The cut pauses the scissors: nothing more until the lock ends.
        return;
    }
}

void Hand_Viwe::steamSpots() {
    Sprite* drag = Drag_Tools[3];
    Steam_Smoke->setPosition(Brush_Tip->getPosition());
    // The opacity left by the previous event says whether the tip was over a spot.
    if (drag->getOpacity() == kAvailable) {
        Tool_Sound.stop();
        Steam_Smoke->setVisible(false);
    } else {
        Tool_Sound.startUnlessPlaying("p3_steam face.mp3");
        Steam_Smoke->setVisible(true);
    }

    bool overSpot = false;
    for (Sprite* spot : Steam_Spots) {
        if (spot->getOpacity() != 0 && ToolContact::meets(Brush_Tip, spot))
            overSpot = true;
    }
    drag->setOpacity(overSpot ? kOverSpot : kAvailable);

    for (size_t i = 0; i < Steam_Spots.size(); ++i) {
        Sprite* spot = Steam_Spots[i];
        if (spot->getOpacity() == 0 || !ToolContact::meets(Brush_Tip, spot))
            continue;
        Tool_Rings[3].hideRingOf(i);
        if (ToolRub::rub(spot, kSteamSpotRub) != ToolRub::Result::Finished)
            continue;
        ++Tool_Count[3];
        Tool_Sound.stop();
        spot->setTag(kTreated);
        ToolFinisher::sparkleAndBurst(this, kSpotBurst, spot->getPosition());
        spot->setOpacity(0);
        if (Tool_Count[3] == static_cast<int>(Steam_Spots.size())) {
            Steam_Smoke->setVisible(false);
            Complet(3);
            return;
        }
    }
}

void Hand_Viwe::loosenSkin() {
    for (size_t i = 0; i < Skin_Marks.size(); ++i) {
        Sprite* mark = Skin_Marks[i];
        if (ToolContact::meets(Drag_Tools[4], mark))
            Tool_Rings[4].hideRingOf(i);
        if (mark->getTag() == kTreated || !ToolContact::closerThan(Brush_Tip, mark, kSkinReach)) {
            continue;
        }
        Tool_Rings[4].hideRingOf(i);
        if (ToolRub::rub(mark, kSkinMarkRub) != ToolRub::Result::Finished)
            continue;

        if (!Body_Patient::isReacting(Char_Skeleton)) {
            PatientReaction::playThenIdle(Char_Skeleton, kPain);
        }
        mark->setLocalZOrder(20);
        mark->setTag(kTreated);
        auto vanish = CallFunc::create([mark] {
            mark->setScale(0);
            mark->setOpacity(0);
        });
        mark->runAction(Spawn::create(
            Sequence::create(DelayTime::create(0.3f),
                             MoveTo::create(0.8f, Vec2(mark->getPositionX(), -50)), vanish),
            Sequence::create(DelayTime::create(0.3f), RotateBy::create(0.6f, 360))));
        ++Tool_Count[4];
        ToolFinisher::sparkleAndBurst(this, kSpotBurst, mark->getPosition());
        if (Tool_Count[4] == static_cast<int>(Skin_Marks.size())) {
            Complet(4);
            return;
        }
    }
}

void Hand_Viwe::paintMask(int tool) {
    Sprite* mask = tool == 5 ? Pink_Mask : Yellow_Mask;
    const bool overHand = ToolContact::meets(Brush_Tip, Back_Hand);
    if (overHand)
        stopHandHint();
    Tool_Sound.playWhile(overHand, "applying_mask.mp3");
    // The mask fills wherever the brush is; only its sound needs the hand.
    const ToolRub::Result result = ToolRub::fill(mask, kMaskFill);
    if (tool == 5)
        engine::log("pink mask %hhu", mask->getOpacity());
    if (result != ToolRub::Result::Finished)
        return;

    mask->setOpacity(255);
    mask->setVisible(true);
    Complet(tool);
    Drag_Tools[tool]->setPosition(-600, -500);
    Sprite* overlay = tool == 5 ? Mask_Brush_Overlay : Yellow_Overlay;
    overlay->setScale(1);
    overlay->setOpacity(kDone);
    if (tool == 5) {
        Mask_Dirt->setOpacity(0);
        Pink_Mask->runAction(Sequence::create(
            DelayTime::create(0.2f), framesOf(std::vector<std::string>{"Pink_Mask_1.png"}, 0.2f),
            DelayTime::create(0.2f), FadeTo::create(0.5f, 0)));
    } else {
        for (Sprite* mark : Cream_Marks)
            mark->setScale(0);
        Yellow_Mask->runAction(Sequence::create(DelayTime::create(0.55f), FadeTo::create(0.5f, 0)));
    }
}

void Hand_Viwe::findMagnifier() {
    if (ToolContact::meets(Brush_Tip, Magnifier_Ring))
        openMagnifier();
}

void Hand_Viwe::squeezePimples() {
    for (size_t i = 0; i < Pimples.size(); ++i) {
        Sprite* pimple = Pimples[i];
        if (pimple->getTag() == kTreated || !ToolContact::meets(Brush_Tip, pimple))
            continue;
        GameSound::playEffect("Pimple_Rem.mp3");
        Tool_Rings[7].hideRingOf(i);
        pimple->setTag(kTreated);
        pimple->runAction(ScaleTo::create(0.25f, 0));
        if (++Tool_Count[7] == static_cast<int>(Pimples.size())) {
            Complet(7);
            return;
        }
    }
}

void Hand_Viwe::applyGel() {
    for (size_t i = 0; i < Gel_Marks.size(); ++i) {
        Sprite* mark = Gel_Marks[i];
        Sprite* blob = Gel_Blobs[i];
        if (mark->getTag() == kTreated || !ToolContact::meets(Brush_Tip, blob) ||
            !ToolContact::closerThan(Brush_Tip, mark, kGelReach)) {
            continue;
        }
        GameSound::playEffect("sc3_kremica.mp3");
        blob->setTag(kTreated);
        Tool_Rings[8].hideRingOf(i);
        Gel_Squeeze->setScale(0, 1);
        Gel_Squeeze->runAction(ScaleTo::create(0.15f, 1, 1));
        blob->runAction(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(0.3f),
                                         ScaleTo::create(0.3f, 0)));
        mark->runAction(Sequence::create(DelayTime::create(0.6f), ScaleTo::create(0.3f, 0)));
        mark->setTag(kTreated);
        if (++Tool_Count[8] == static_cast<int>(Gel_Marks.size())) {
            Complet(8);
            return;
        }
    }
}

void Hand_Viwe::pullNeedles() {
    for (size_t i = 0; i < Needle_Marks.size(); ++i) {
        Sprite* needle = Needle_Marks[i];
        if (needle->getTag() == kTreated || !ToolContact::meets(Brush_Tip, needle))
            continue;
        Tool_Rings[9].hideRingOf(i);
        needle->setTag(kTreated);
        needle->setVisible(false);
        Cotton_Marks[i]->setVisible(true);
        GameSound::playEffect("Pimple_Rem.mp3");
        Char_idel(kPain, false);
        if (++Tool_Count[9] == static_cast<int>(Needle_Marks.size())) {
            unlockTool(10);
            Complet(9);
            return;
        }
    }
}

void Hand_Viwe::wipeCotton() {
    Sprite* cotton = Drag_Tools[10];
    auto working = [cotton](const Sprite* mark) {
        return mark->getOpacity() != 0 && ToolContact::meets(cotton, mark);
    };
    Tool_Sound.playWhile(std::any_of(Cotton_Marks.begin(), Cotton_Marks.end(), working),
                         "Cotton_rub.mp3");

    for (size_t i = 0; i < Cotton_Marks.size(); ++i) {
        Sprite* mark = Cotton_Marks[i];
        if (!working(mark))
            continue;
        Tool_Rings[10].hideRingOf(i);
        if (ToolRub::rub(mark, kCottonRub) != ToolRub::Result::Finished)
            continue;
        mark->setOpacity(0);
        ToolFinisher::sparkleAndBurst(this, kSpotBurst, mark->getPosition());
        if (++Tool_Count[10] == static_cast<int>(Cotton_Marks.size())) {
            Complet(10);
            return;
        }
    }
}

void Hand_Viwe::applyCream() {
    for (size_t i = 0; i < Cream_Marks.size(); ++i) {
        Sprite* mark = Cream_Marks[i];
        if (mark->getTag() == kTreated || !ToolContact::meets(Brush_Tip, mark) ||
            !ToolContact::closerThan(Brush_Tip, mark, kCreamReach)) {
            continue;
        }
        GameSound::playEffect("sc3_kremica.mp3");
        Tool_Rings[11].hideRingOf(i);
        mark->setTag(kTreated);
        mark->setTexture("tool2injuryback.png");
        Bugs[i]->setVisible(true);
        Char_idel(kPain, true);
        if (++Tool_Count[11] == static_cast<int>(Cream_Marks.size())) {
            unlockTool(12);
            Complet(11);
            return;
        }
    }
}

void Hand_Viwe::pluckBugs() {
    Sprite* tweezers = Drag_Tools[12];
    if (tweezers->getTag() != kTreated) {
        for (size_t i = 0; i < Bugs.size(); ++i) {
            Sprite* bug = Bugs[i];
            if (bug->getTag() == kTreated || !ToolContact::meets(Brush_Tip, bug))
                continue;
            GameSound::playEffect("plucker.mp3");
            Tool_Rings[12].hideRingOf(i);
            Held_Bug->setVisible(true);
            Bug_Jar->setPositionX(kJarPeekX);
            bug->setVisible(false);
            bug->setTag(kTreated);
            tweezers->setTexture("Clean_Use_12_2.png");
            tweezers->setTag(kTreated);
            Char_idel(kSad, true);
            return;
        }
        return;
    }
    if (!ToolContact::meets(Brush_Tip, Bug_Jar))
        return;
    const bool last = dropHeldBug();
    for (Sprite* jarBug : Jar_Bugs) {
        if (jarBug->isVisible())
            continue;
        jarBug->setVisible(true);
        jarBug->runAction(JumpBy::create(0.2f, Vec2(), 30, 1));
        break;
    }
    if (last) {
        finishTweezers(kSpotBurst);
        Bug_Jar->runAction(
            Sequence::create(DelayTime::create(0.3f), MoveBy::create(0.3f, Vec2(300, 0))));
    }
}

bool Hand_Viwe::dropHeldBug() {
    Sprite* tweezers = Drag_Tools[12];
    tweezers->setTexture("Clean_Use_12.png");
    Held_Bug->setVisible(false);
    tweezers->setTag(kEmpty);
    return ++Tool_Count[12] == static_cast<int>(Bugs.size());
}

void Hand_Viwe::finishTweezers(const char* burst) {
    // The burst tells how the last bug was counted: in the jar or on lifting.
    Complet(12, burst);
    unlockTool(13);
}

void Hand_Viwe::clipNails() {
    if (BusyGuard::isBusy(Brush_Tip))
        return;
    for (size_t i = 0; i < Nails.size(); ++i) {
        Sprite* nail = Nails[i];
        if (nail->getTag() == kTreated || !ToolContact::meets(Brush_Tip, nail) ||
            !ToolContact::closerThan(Brush_Tip, nail, kNailReach)) {
            continue;
        }
        Tool_Rings[14].hideRingOf(i);
        GameSound::playEffect("plucker.mp3");
        Drag_Tools[14]->runAction(framesOf({"Clean_Use_14_1.png", "Clean_Use_14.png"}, 0.15f));
        BusyGuard::hold(Brush_Tip, 0.3f);
        nail->setTag(kTreated);
        nail->runAction(
            Sequence::create(MoveTo::create(0.3f, Vec2(nail->getPositionX(), 0)), Hide::create()));
        if (++Tool_Count[14] == static_cast<int>(Nails.size()))
            Complet(14);
        return;
    }
}

void Hand_Viwe::removeGerms() {
    for (size_t i = 0; i < Germs.size(); ++i) {
        Sprite* germ = Germs[i];
        if (germ->getTag() == kTreated || !ToolContact::meets(Popup_Tip, germ))
            continue;
        Tool_Rings[kGelTool].hideRingOf(i);
        germ->stopAllActions();
        germ->setTag(kTreated);
        germ->runAction(ScaleTo::create(0.3f, 0));
        GameSound::playEffect("jums.mp3");
        if (++Tool_Count[kGelTool] == static_cast<int>(Germs.size())) {
            finishGelJob();
            return;
        }
    }
}

void Hand_Viwe::meltZoomedDirt() {
    Tool_Sound.startUnlessPlaying("ice_move.mp3");
    if (Zoomed_Dirt->getOpacity() == 0 || !ToolContact::meets(Popup_Tip, Zoomed_Dirt))
        return;
    Tool_Rings[kIceTool].hideAll();
    if (ToolRub::rub(Zoomed_Dirt, kZoomedDirtRub) == ToolRub::Result::Finished)
        finishIceJob();
}

void Hand_Viwe::coolFingers() {
    Sprite* fingerA = Finger_Injuries[static_cast<size_t>(Finger_A - 1)];
    Sprite* fingerB = Finger_Injuries[static_cast<size_t>(Finger_B - 1)];
    auto worked = [this](const Sprite* finger) {
        return finger->getOpacity() != 0 && ToolContact::meets(Brush_Tip, finger);
    };
    Sprite* finger = worked(fingerA) ? fingerA : worked(fingerB) ? fingerB : nullptr;
    Tool_Sound.playWhile(finger != nullptr, "ice_move.mp3");
    if (!finger)
        return;
    const ToolRub::Result result = ToolRub::rub(finger, kFingerRub);
    Char_expetion("Pain_Without_Movement");
    if (result != ToolRub::Result::Finished)
        return;

    Tool_Sound.stop();
    ToolFinisher::sparkleAndBurst(this, kSpotBurst, finger->getPosition());
    Char_Expration();
    finger->setOpacity(0);
    if (++Front_Count[1] == 2)
        Complet_Palm(1);
}

void Hand_Viwe::placeBandage() {
    Front_Drag_Tools[2]->setLocalZOrder(5);
    for (size_t i = 0; i < Placed_Bandages.size(); ++i) {
        Sprite* placed = Placed_Bandages[i];
        if (placed->getTag() == kTreated || !ToolContact::meets(Brush_Tip, placed))
            continue;
        openBandageChooser(static_cast<int>(i) + 1);
        return;
    }
}

void Hand_Viwe::giveDrops() {
    for (Sprite* drop : Drops)
        drop->setPosition(TouchPoint + Vec2(80, -180));
    for (size_t i = 0; i < Drop_Wounds.size(); ++i) {
        Sprite* wound = Drop_Wounds[i];
        Sprite* drop = Drops[i];
        // A drop falls once: afterwards it is hidden, and its wound is done.
        if (!ToolContact::meets(Brush_Tip, wound) || drop->getNumberOfRunningActions() != 0 ||
            !drop->isVisible()) {
            continue;
        }
        GameSound::playEffect("Drop.mp3");
        drop->setVisible(true);
        drop->setScale(1);
        drop->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(0, -20)), Hide::create()));
        wound->runAction(Sequence::create(DelayTime::create(0.4f),
                                          CallFunc::create([wound] { wound->setOpacity(0); })));
        if (++Front_Count[3] == static_cast<int>(Drop_Wounds.size())) {
            Complet_Palm(3);
            return;
        }
    }
}

void Hand_Viwe::coolIceWounds() {
    auto working = [this](const Sprite* wound) {
        return wound->getOpacity() != 0 && ToolContact::meets(Brush_Tip, wound);
    };
    Tool_Sound.playWhile(std::any_of(Ice_Wounds.begin(), Ice_Wounds.end(), working),
                         "ice_move.mp3");

    for (Sprite* wound : Ice_Wounds) {
        if (!working(wound))
            continue;
        if (ToolRub::rub(wound, kIceWoundRub) != ToolRub::Result::Finished)
            continue;
        Tool_Sound.stop();
        ToolFinisher::sparkleAndBurst(this, kSpotBurst, wound->getPosition());
        wound->setOpacity(0);
        if (++Front_Count[4] == static_cast<int>(Ice_Wounds.size())) {
            Front_Drag_Tools[4]->setPosition(TouchPoint.x, -900);
            Front_Panel_Tools[4]->setScale(1);
            Complet_Palm(4);
            return;
        }
    }
}

void Hand_Viwe::pluckWounds() {
    for (Sprite* wound : Pluck_Wounds) {
        // The tag keeps a plucked wound from counting again should the tip
        // ever meet it on its way down.
        if (wound->getTag() == kTreated || wound->getNumberOfRunningActions() != 0 ||
            !ToolContact::meets(Brush_Tip, wound)) {
            continue;
        }
        Char_idel(kPain, true);
        GameSound::playEffect("plucker.mp3");
        Front_Drag_Tools[5]->runAction(framesOf({"Clean_Use_f_5.png", "Clean_Use_f_51.png"}, 0.1f));
        wound->setTag(kTreated);
        wound->setPosition(Brush_Tip->getPosition());
        wound->runAction(MoveBy::create(0.2f, Vec2(0, -1000)));
        if (++Front_Count[5] == static_cast<int>(Pluck_Wounds.size())) {
            Front_Drag_Tools[5]->setPosition(TouchPoint.x, -900);
            Front_Panel_Tools[5]->setScale(1);
            Complet_Palm(5);
            return;
        }
    }
}

// --- the magnifier pop-up and the band-aid chooser ---------------------------

void Hand_Viwe::openMagnifier() {
    Tool_Rings[6].hideAll();
    Selected_Tool = 0;
    Dark_Cover->runAction(FadeTo::create(0.1f, 255));
    lockInput(0.12f);
    Hint_Bubble->setScaleY(0);
    Glass_Popup->runAction(ScaleTo::create(0.1f, 1));
    Panel_Tools[6]->setScale(1);
    Drag_Tools[6]->setPosition(-600, -500);
    Drag_Tools[6]->setVisible(false);
    // The pop-up's close button sits where the settings button is; the
    // settings panel steps aside while the pop-up is open.
    Setting_Layer->setVisible(false);
}

void Hand_Viwe::closeMagnifier(float seconds) {
    Dark_Cover->runAction(FadeTo::create(seconds, 0));
    Glass_Popup->runAction(ScaleTo::create(seconds, 0));
    Setting_Layer->setVisible(true);
}

void Hand_Viwe::finishGelJob() {
    Selected_Tool = 0;
    Gel_Brush->setPosition(-500, -500);
    Gel_Thumb_Brush->setScale(1);
    Gel_Thumb_Brush->setOpacity(kDone);
    Gel_Thumb->setOpacity(kDone);
    ToolFinisher::sparkleAndBurst(Glass_Popup, kSpotBurst, kPopupBurstPlace);
    Hint_Bubble->setScaleY(0);
    finishMagnifierIfBothDone();
}

void Hand_Viwe::finishIceJob() {
    Tool_Sound.stop();
    ToolFinisher::sparkleAndBurst(Glass_Popup, kSpotBurst, kPopupBurstPlace);
    Ice_Thumb->setOpacity(kDone);
    Ice_Thumb->setScale(1);
    Zoomed_Dirt->setOpacity(0);
    Ice_Cube->setPosition(-400, -400);
    Selected_Tool = 0;
    finishMagnifierIfBothDone();
}

void Hand_Viwe::finishMagnifierIfBothDone() {
    if (Gel_Thumb->getOpacity() != kDone || Ice_Thumb->getOpacity() != kDone)
        return;
    Complet(6);
    lockInput(0.2f);
    closeMagnifier(0.2f);
}

void Hand_Viwe::openBandageChooser(int slot) {
    Bandage_Slot = slot;
    Placed_Bandages[static_cast<size_t>(slot - 1)]->setTag(kTreated);
    Bandage_Chooser->setPosition(0, 0);
    Bandage_Chooser->runAction(ScaleTo::create(0.2f, 1));
    Dark_Cover->runAction(FadeTo::create(0.1f, 255));
    Front_Drag_Tools[2]->setPosition(-500, -700);
    Front_Tool = 0;
}

void Hand_Viwe::chooseBandage() {
    Vec2 point;
    if (!pointIn(Bandage_Chooser, point))
        return;
    Sprite* placed = Placed_Bandages[static_cast<size_t>(Bandage_Slot - 1)];
    // A wound takes one band-aid; a tap while the chooser closes adds none.
    if (placed->isVisible())
        return;
    for (size_t i = 0; i < Bandage_Designs.size(); ++i) {
        Sprite* design = Bandage_Designs[i];
        if (!ToolContact::contains(design, point))
            continue;
        GameSound::playTap();
        Chooser_Frame->setPosition(design->getPosition());
        Front_Panel_Tools[2]->setScale(1);
        placed->setTexture(mHelper::numbered("t17use%d.png", static_cast<int>(i) + 1));
        placed->setVisible(true);
        Bandage_Chooser->runAction(
            Sequence::create(ScaleTo::create(0.3f, 0), Place::create(Vec2(0, 5000))));
        Dark_Cover->runAction(FadeTo::create(0.2f, 0));
        ToolFinisher::sparkleAndBurst(
            this, kDirtBurst, Bandage_Wounds[static_cast<size_t>(Bandage_Slot - 1)]->getPosition());
        if (++Front_Count[2] < static_cast<int>(Placed_Bandages.size()))
            return;

        ToolFinisher::Style style;
        style.sparkle = false;
        style.pulseNext = false;
        Finisher.finish(Front_Panel_Tools[2], Front_Drag_Tools[2], style);
        Hint_Bubble->stopAllActions();
        Hint_Bubble->setScaleY(0);
        Hint_Bubble->setRotation(0);
        for (Sprite* wound : Bandage_Wounds) {
            wound->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
        }
        return;
    }
}

// --- touch ended -----------------------------------------------------------------

void Hand_Viwe::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    // Only a touch made on the open chooser chooses: lifting the finger that
    // brought the band-aid must not pick whatever design lies under it.
    if (Touch_Began_Covered && Dark_Cover->getOpacity() != 0)
        chooseBandage();
    Touch_Began_Covered = false;

    Tool_Sound.stop();
    Hint_Bubble->setScaleY(0);
    if (Selected_Tool != 0)
        Reset_Ing();
    if (Front_Tool != 0)
        releasePalmTool();
}

void Hand_Viwe::Reset_Ing() {
    const int tool = Selected_Tool;
    Selected_Tool = 0;
    Tool_Rings[tool].hideAll();
    if (tool == kGelTool || tool == kIceTool) {
        const Popup_Tool popupTool = popupToolOf(tool);
        popupTool.dragged->setPosition(-400, -400);
        popupTool.lifted->setScale(1);
        return;
    }

    Sprite* drag = Drag_Tools[tool];
    if (tool == 8 || tool == 9)
        drag->setPosition(-900, 900);
    drag->setVisible(false);
    if (tool == 5) {
        Mask_Brush_Overlay->setScale(1);
    } else if (tool == 13) {
        Yellow_Overlay->setScale(1);
    } else {
        Panel_Tools[tool]->setScale(1);
    }
    if (tool == 1)
        Char_Expration();
    if (tool == 1 || tool == 5 || tool == 13)
        stopHandHint();
    if (tool == 3) {
        Steam_Smoke->setVisible(false);
        // Picked again, the steamer starts from "not over a spot".
        drag->setOpacity(kAvailable);
    }
    if (tool == 12 && drag->getTag() == kTreated) {
        // A bug held when the finger lifts counts as well, without reaching the jar.
        if (dropHeldBug())
            finishTweezers(kDirtBurst);
        Bug_Jar->setPosition(kJarHome);
    }
}

void Hand_Viwe::releasePalmTool() {
    const int tool = Front_Tool;
    Front_Tool = 0;
    Sprite* drag = Front_Drag_Tools[tool];
    if (tool == 2)
        drag->setPosition(-500, -500);
    drag->setVisible(false);
    Front_Panel_Tools[tool]->setScale(1);
    if (tool == 1)
        Char_Expration();
}

// --- shared steps of the rules -----------------------------------------------

void Hand_Viwe::SetHint(const std::string& picture, Hint_Style style) {
    if (style == Hint_Style::At_Once) {
        Hint_Bubble->setTexture(picture);
        Hint_Bubble->setScale(1);
        return;
    }
    if (style == Hint_Style::Rocking)
        Hint_Bubble->stopAllActions();
    Hint_Bubble->setScaleY(0);
    Hint_Bubble->setTexture(picture);
    Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
    if (style != Hint_Style::Rocking)
        return;
    Hint_Bubble->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.2f, -5), RotateTo::create(0.2f, 0),
                         RotateTo::create(0.2f, 5), RotateTo::create(0.2f, 0))));
}

void Hand_Viwe::Complet(int tool) {
    Complet(tool, kBackToolRows[tool].burst);
}

void Hand_Viwe::Complet(int tool, const char* burst) {
    const Back_Tool_Row& row = kBackToolRows[tool];
    ToolFinisher::Style style;
    style.sparkle = row.sparkle;
    style.burst = burst;
    style.burstAt = row.place == Burst_Place::Big_Dirt ? kBigDirtPlace : Back_Hand->getPosition();
    style.delay = row.finishDelay;
    // A finished tool falls silent even while the finger still holds it.
    Tool_Sound.stop();
    Finisher.finish(Panel_Tools[tool], Drag_Tools[tool], style);
    Selected_Tool = 0;
    // The mask tools finish wherever the brush is, maybe before it ever
    // reached the hand and stopped the pointing hand.
    if (tool == 1 || tool == 5 || tool == 13)
        stopHandHint();
}

void Hand_Viwe::Complet_Palm(int tool) {
    ToolFinisher::Style style;
    style.sparkle = false;
    Tool_Sound.stop();
    Finisher.finish(Front_Panel_Tools[tool], Front_Drag_Tools[tool], style);
    Front_Tool = 0;
}

void Hand_Viwe::Step_Check(bool pulse) {
    if (!Steps.isDone(Next_Count))
        return;
    // Leaving for the decoration scene is settled once the palm is treated.
    if (Next_Count == kSteps)
        Current_Lavel = 2;
    Steps.activateNext(pulse);
}

void Hand_Viwe::Char_expetion(const char* animation) {
    Body_Patient::startReaction(Char_Skeleton, animation);
}

void Hand_Viwe::Char_idel(const char* reaction, bool clearFlag) {
    PatientReaction::playWithCooldown(Char_Skeleton, reaction, clearFlag);
}

void Hand_Viwe::startHandHint() {
    Hand_Hint->stopAllActions();
    Hand_Hint->setPosition(kHandHintStart);
    Hand_Hint->runAction(RepeatForever::create(
        Sequence::create(Show::create(), MoveTo::create(1, Vec2(500, 400)),
                         MoveTo::create(1, Vec2(350, 250)), MoveTo::create(0.7f, Vec2(550, 250)),
                         Hide::create(), Place::create(kHandHintStart), Show::create())));
}

void Hand_Viwe::stopHandHint() {
    Hand_Hint->stopAllActions();
    Hand_Hint->setVisible(false);
}

void Hand_Viwe::lockInput(float seconds) {
    BusyGuard::hold(Hand_Bg, seconds);
}

bool Hand_Viwe::isInputLocked() const {
    return BusyGuard::isBusy(Hand_Bg);
}

void Hand_Viwe::unlockTool(int tool) {
    Panel_Tools[tool]->setOpacity(kAvailable);
    if (tool == 13)
        Yellow_Overlay->setOpacity(kAvailable);
}

bool Hand_Viwe::pointIn(const Node* node, Vec2& point) const {
    if (node->getScaleX() == 0 || node->getScaleY() == 0)
        return false;
    point = node->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    return true;
}

Hand_Viwe::Popup_Tool Hand_Viwe::popupToolOf(int tool) const {
    if (tool == kGelTool)
        return {Gel_Thumb, Gel_Thumb_Brush, Gel_Brush, "handhint7.png"};
    return {Ice_Thumb, Ice_Thumb, Ice_Cube, "handhint8.png"};
}

Node* Hand_Viwe::dragImageInHand() const {
    if (Selected_Tool == kGelTool || Selected_Tool == kIceTool)
        return popupToolOf(Selected_Tool).dragged;
    return Drag_Tools[Selected_Tool];
}

void Hand_Viwe::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back)
        return;
    // Touches that reach the scene before the fade begins (the same frame)
    // must not start anything, above all not the way on to the decoration
    // scene with its advertisement.
    setTouchOff();
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}
