/*
 * Treats a hand in eight steps, six on its back and two on its palm, with tools described as rows
 * of one table. The init method builds the named target groups first, then hands the table to the
 * base scene, which drives picking, dragging and finishing and calls the hooks here for what a row
 * cannot express. Rows and groups meet by name, and a target, its ring and the mark it uncovers
 * share one index. The magnifier pop-up and the band-aid chooser share one dark cover, whose
 * opacity tells whether touches belong to them. Opacities and tags of sprites also serve as state,
 * so changing them for looks can change behaviour.
 */
#include "clinics/Hand_Viwe.h"

#include <vector>

#include "clinics/BusyGuard.h"
#include "clinics/PopupLayer.h"
#include "clinics/ToolContact.h"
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
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

// These opacities are state as well as looks: finishMagnifierIfBothDone compares the two pop-up
// thumbs with kDone, and steamSmoke compares the steamer's drag image with kAvailable.
constexpr uint8_t kAvailable = StepTracker::kAvailable;
constexpr uint8_t kDone = StepTracker::kDone;
/// The steam drag image's opacity while its tip was over a spot.
constexpr uint8_t kOverSpot = 254;
// The tag of the tweezers' drag image while it holds no bug; kTreated on the same image means a
// bug is held.
constexpr int kEmpty = 0;

constexpr const char* kDirtBurst = "Durt_Clen.plist";
constexpr const char* kSpotBurst = "bl.plist";
constexpr const char* kPain = "Pain";
constexpr const char* kSad = "Sad";

const Vec2 kBackHandPlace(387, 389.5f);
const Vec2 kBigDirtPlace(362.5f, 488);
const Vec2 kPopupBurstPlace(384, 612);
// The jar waits here until a bug is plucked, then onTargetTreated moves it to kJarPeekX, changing
// x alone, so both places share this y of 432.
const Vec2 kJarHome(1280, 432);
constexpr float kJarPeekX = 780;
const Vec2 kHandHintStart(384, 542);

// Target places on the back of the hand.
const std::vector<Vec2> kNailPlaces{
    {134, 710}, {262, 877.5f}, {386, 938}, {518.5f, 846}, {653, 612}};
const std::vector<Vec2> kNailRingPlaces{
    {140.5f, 698.5f}, {269, 852}, {380.5f, 913.5f}, {513.5f, 828}, {647, 602}};
const std::vector<Vec2> kFingerPlaces{
    {630.5f, 667}, {557, 775}, {422, 837.5f}, {283, 787}, {161.5f, 518.5f}};
// These places serve three times: for the needle marks, for their rings and for the cotton marks
// that appear when a needle is out. Reordering or adding an entry changes all three together,
// which keeps their indices matched.
const std::vector<Vec2> kNeedlePlaces{{433.5f, 349.5f}, {439.5f, 534}, {264, 459}};
const std::vector<Vec2> kSkinPlaces{{441, 521}, {288, 378.5f}, {475, 370.5f}};
const std::vector<Vec2> kSkinRingPlaces{{430.5f, 532.5f}, {294, 395.5f}, {486, 376.5f}};
const std::vector<Vec2> kSteamPlaces{{451, 485.5f}, {296.5f, 477}};
const std::vector<Vec2> kSteamRingPlaces{{460.5f, 487.5f}, {303, 479.5f}};
// The bugs stand at these places too, so the cream mark with index 0 uncovers the bug with index
// 0. Two places also mean two bugs, matched by the two hidden bugs in the jar.
const std::vector<Vec2> kCreamPlaces{{286, 591}, {487.5f, 417}};
const std::vector<Vec2> kGelMarkPlaces{{352, 392}, {271, 754.5f}};
const std::vector<Vec2> kPimplePlaces{{430, 352.5f}, {527.5f, 392}, {486.5f, 557}, {437.5f, 541},
                                      {314, 553.5f}, {337, 439},    {193, 560.5f}};
const std::vector<Vec2> kScissorPlaces{{563.5f, 450.5f}, {397.5f, 553.5f}, {494.5f, 363},
                                       {290.5f, 367},    {209.5f, 567},    {283, 680},
                                       {255.5f, 475.5f}};
const std::vector<Vec2> kGelBlobPlaces{{337, 407}, {271, 769.5f}};

// Target places on the palm.
const std::vector<Vec2> kBandageWoundPlaces{{450.5f, 304.5f}, {330, 378}, {351.5f, 529.5f}};
const std::vector<Vec2> kDropWoundPlaces{{579, 548}, {478.5f, 429.5f}, {302, 667}};
const std::vector<Vec2> kIceWoundPlaces{{406.5f, 576.5f}, {481.5f, 553}, {541.5f, 506}};
const std::vector<Vec2> kPluckWoundPlaces{{440.5f, 688.5f}, {304, 428}, {507, 393.5f}};
// In the order of kBandageWoundPlaces, since chooseBandage takes the wound and its bandage by the
// same slot. The turns below need one entry for each place, because addBandageChooser indexes them
// in a loop over the bandages.
const std::vector<Vec2> kPlacedBandagePlaces{{453.5f, 312}, {332, 372.5f}, {356, 525.5f}};
constexpr std::array<float, 3> kPlacedBandageTurns{30, -60, 60};

// The magnifier pop-up.
const std::vector<Vec2> kGermPlaces{{208.29f, 609.5f}, {571.19f, 584.55f}, {307.63f, 413.33f}};
const Vec2 kZoomPlace(384, 592);

/// The magnifier pop-up scales in place, with its cover, in `seconds`.
PopupLayer::Motion magnifierMotion(float seconds) {
    return {.seconds = seconds, .coverSeconds = seconds, .travel = PopupLayer::Travel::Stay};
}

// The band-aid chooser waits far above the screen; its 3 x 3 grid, row by
// row from the top left.
const Vec2 kChooserAway(0, 5000);
constexpr std::array<float, 3> kDesignColumns{205.5f, 385.5f, 565.5f};
constexpr std::array<float, 3> kDesignRows{695, 515, 335};

std::string hintPicture(int number) {
    return mHelper::numbered("handhint%d.png", number);
}

// --- the tool table ------------------------------------------------------------

/// The finish of a back tool: the sparkle and a burst.
Tool_Finish burstAt(const char* burst, const Vec2& place, float delay = 0) {
    return {.sparkle = true, .burst = burst, .burstAt = place, .delay = delay};
}
Tool_Finish spotBurst(float delay = 0) {
    return burstAt(kSpotBurst, kBackHandPlace, delay);
}
// Works on its own copy of the finish and replaces the unlock list with this one tool. The name
// has to be spelled as in that tool's table row, because unlocking looks the tool up by name.
Tool_Finish unlocking(Tool_Finish finish, const char* tool) {
    finish.unlocks = {tool};
    return finish;
}
/// The finish of a tool that sparkled for each target, or not at all.
const Tool_Finish kQuietFinish{.sparkle = false};

// What a treated target does.
void shrinkAway(Sprite* target, float seconds) {
    // The sprite is scaled to nothing but stays in the scene, so the pointer its target group
    // holds remains usable.
    target->runAction(ScaleTo::create(seconds, 0));
}
void cutAway(Sprite* mark) {
    // The mark hops 80 down in 0.2 s and then falls below the screen in 0.3 s, hidden after 0.5 s
    // in all. The x of the fall is read now, which works because the hop does not move the mark
    // sideways.
    mark->runAction(Sequence::create(JumpBy::create(0.2f, Vec2(0, -80), 30, 1),
                                     MoveTo::create(0.3f, Vec2(mark->getPositionX(), -80)),
                                     Hide::create()));
}
void peelAway(Sprite* mark) {
    // The skin marks are built at z 8; raising the peeled one lets it fall in front of the marks
    // still in place.
    mark->setLocalZOrder(20);
    auto vanish = CallFunc::create([mark] {
        mark->setScale(0);
        mark->setOpacity(0);
    });
    // Both branches wait the same 0.3 s, so the fall and the full turn start together. The turn
    // ends at 0.9 s and the fall at 1.1 s, when the mark is made invisible.
    mark->runAction(Spawn::create(
        Sequence::create(DelayTime::create(0.3f),
                         MoveTo::create(0.8f, Vec2(mark->getPositionX(), -50)), vanish),
        Sequence::create(DelayTime::create(0.3f), RotateBy::create(0.6f, 360))));
}
void dropAway(Sprite* nail) {
    nail->runAction(
        Sequence::create(MoveTo::create(0.3f, Vec2(nail->getPositionX(), 0)), Hide::create()));
}

// Builds the rows, then fills in pictures, hints and panel places. The rows must stand in the
// order of Hand_Viwe's tool numbers, since the code below reaches them by index; a row inserted
// out of order would receive another tool's pictures and step.
std::vector<Clinic_Tool> makeToolTable() {
    using W = Tool_Work;
    using S = Work_Sound;
    const char* kIceSound = "ice_move.mp3";
    const char* kMaskSound = "applying_mask.mp3";
    // In a row the third argument names the target group the tool treats, and meeting or fillUp
    // may name a further group. These groups are made in addTargets, addPalmTargets,
    // addMasksAndJar, addGlassPopup and addBandageChooser, and the spelling must agree.
    std::vector<Clinic_Tool> tools{
        Clinic_Tool::make("laser", {0, 250}, "big dirt",
                          W::wear({1, 51}).stoppingSoundOnClear().reacting(Mood_Rule::Hold, kSad),
                          burstAt(kDirtBurst, kBigDirtPlace))
            .drawn({0.5f, 0.1f})
            .loopingFromPick("Welding.mp3")
            .withHandHint(),
        // The cut pauses the scissors: nothing more until the lock ends.
        Clinic_Tool::make("scissors", {60, 70}, "scissor marks",
                          W::remove("Kelmo_scissorcut.mp3")
                              .near(20)
                              .leaving(cutAway)
                              .lockedFor(Tool_Lock::Input, 0.4f)
                              .playing({"scissorclose.png", "Clean_Use_2.png"}, 0.2f)
                              .oneTargetPerMove(),
                          burstAt(kDirtBurst, kBigDirtPlace)),
        Clinic_Tool::make("steamer", {165, 300}, "steam spots",
                          W::wear({1, 41}).stoppingSoundOnClear().bursting(kSpotBurst),
                          kQuietFinish)
            .drawn({0.35f, 0.2f}),
        Clinic_Tool::make("skin lifter", {0, 100}, "skin marks",
                          W::wear({2, 200})
                              .near(40)
                              .bursting(kSpotBurst)
                              .leaving(peelAway)
                              .reacting(Mood_Rule::Unless_Reacting, kPain),
                          kQuietFinish)
            .drawn({0.5f, 0}, 0, 7),
        Clinic_Tool::make("pink brush", {120, 190}, "pink mask",
                          W::fillUp({1, 249}, "back hand").sounding(kMaskSound, S::While_Working),
                          spotBurst())
            .drawn({0.2f, 0.1f})
            .withHandHint(),
        Clinic_Tool::make("magnifier", {25, 115}, "magnifier", W::custom(), kQuietFinish)
            .drawn({0.2f, 0.1f}),
        Clinic_Tool::make(
            "pimple squeezer", {120, 140}, "pimples",
            W::remove("Pimple_Rem.mp3").leaving([](Sprite* pimple) { shrinkAway(pimple, 0.25f); }),
            spotBurst())
            .drawn({0.2f, 0.2f}),
        Clinic_Tool::make("gel tube", {180, 165}, "gel marks",
                          W::remove("sc3_kremica.mp3")
                              .meetsAndNear(20)
                              .meeting("gel blobs")
                              .leaving([](Sprite* mark) {
                                  // Timed with the blob that onTargetTreated shows over this mark:
                                  // the blob fades in for 0.3 s and rests for 0.3 s, so at 0.6 s
                                  // both begin to shrink and at 0.9 s both are gone.
                                  mark->runAction(Sequence::create(DelayTime::create(0.6f),
                                                                   ScaleTo::create(0.3f, 0)));
                              }),
                          spotBurst(0.35f))
            .loopingFromPick("Kelmo_hair straightener.mp3")
            .parkedOnRelease({-900, 900}),
        Clinic_Tool::make("needle puller", {95, 180}, "needle marks",
                          W::remove("Pimple_Rem.mp3")
                              .leaving([](Sprite* needle) { needle->setVisible(false); })
                              .reacting(Mood_Rule::Cooldown, kPain),
                          unlocking(spotBurst(), "cotton"))
            .drawn({0.2f, 0.1f})
            .parkedOnRelease({-900, 900}),
        Clinic_Tool::make(
            "cotton", {}, "cotton marks",
            W::wear({1, 30}).sounding("Cotton_rub.mp3", S::While_Working).bursting(kSpotBurst),
            {.sparkle = false, .delay = 0.01f})
            .workingWithDragImage()
            .locked(),
        Clinic_Tool::make(
            "cream tube", {200, 150}, "cream marks",
            W::remove("sc3_kremica.mp3")
                .meetsAndNear(10)
                .leaving([](Sprite* mark) { mark->setTexture("tool2injuryback.png"); })
                .reacting(Mood_Rule::Cooldown_Clear, kPain),
            unlocking(spotBurst(), "tweezers"))
            .drawn({0.2f, 0.1f}),
        // The tweezers pluck one bug at a time; it counts once it is in the jar.
        Clinic_Tool::make("tweezers", {190, 210}, "bugs",
                          W::custom()
                              .sounding("plucker.mp3", S::Per_Target)
                              .leaving([](Sprite* bug) { bug->setVisible(false); })
                              .oneTargetPerMove()
                              .countedByTheScene()
                              .reacting(Mood_Rule::Cooldown_Clear, kSad),
                          unlocking(spotBurst(), "yellow brush"))
            .drawn({0.3f, 0.2f}, 45)
            .locked(),
        Clinic_Tool::make("yellow brush", {120, 190}, "yellow mask",
                          W::fillUp({1, 249}, "back hand").sounding(kMaskSound, S::While_Working),
                          spotBurst())
            .drawn({0.2f, 0.1f})
            .withHandHint()
            .locked(),
        Clinic_Tool::make("nail clipper", {110, -70}, "nails",
                          W::remove("plucker.mp3")
                              .meetsAndNear(20)
                              .leaving(dropAway)
                              .lockedFor(Tool_Lock::Tip, 0.3f)
                              .playing({"Clean_Use_14_1.png", "Clean_Use_14.png"}, 0.15f)
                              .oneTargetPerMove(),
                          spotBurst(0.3f))
            .drawn({0.35f, 0.7f}),
        // The pop-up's tools work with the pop-up's own tip.
        Clinic_Tool::make("gel", {190, -40}, "germs",
                          W::remove("jums.mp3").leaving([](Sprite* germ) {
                              // The germ runs an endless scaling loop from addGlassPopup. Without
                              // this stop the loop would go on setting the scale and work against
                              // the shrinking that starts next.
                              germ->stopAllActions();
                              shrinkAway(germ, 0.3f);
                          }),
                          {})
            .withHint("handhint7.png", Hint_Style::At_Once)
            .parkedOnRelease({-400, -400}, false),
        Clinic_Tool::make(
            "ice", {}, "zoomed dirt",
            W::wear({1, 50}).sounding(kIceSound, S::From_First_Move).stoppingSoundOnClear(), {})
            .withHint("handhint8.png", Hint_Style::At_Once)
            .parkedOnRelease({-400, -400}, false),
        Clinic_Tool::make("ice pack", {0, 50}, "hurt fingers",
                          W::wear({1, 51})
                              .sounding(kIceSound, S::While_Working)
                              .stoppingSoundOnClear()
                              .bursting(kSpotBurst)
                              .oneTargetPerMove()
                              .reacting(Mood_Rule::Hold, "Pain_Without_Movement"),
                          kQuietFinish),
        // A wound met opens the band-aid chooser; the choice counts.
        Clinic_Tool::make("band-aids", {}, "placed bandages",
                          W::remove(nullptr).oneTargetPerMove().countedByTheScene(),
                          {.sparkle = false, .pulseNext = false})
            .parkedOnRelease({-500, -500}),
        Clinic_Tool::make("dropper", {80, -200}, "drop wounds", W::remove("Drop.mp3"), kQuietFinish)
            .following({0, -80}),
        Clinic_Tool::make("cooler", {0, 300}, "ice wounds",
                          W::wear({3, 51})
                              .sounding(kIceSound, S::While_Working)
                              .stoppingSoundOnClear()
                              .bursting(kSpotBurst),
                          kQuietFinish)
            .following({0, 200}),
        Clinic_Tool::make("plucker", {0, 200}, "pluck wounds",
                          W::remove("plucker.mp3")
                              .playing({"Clean_Use_f_5.png", "Clean_Use_f_51.png"}, 0.1f)
                              .passingBusyTargets()
                              .reacting(Mood_Rule::Cooldown_Clear, kPain),
                          kQuietFinish)
            .following({0, 100}),
    };

    // The back tools' pictures and hints follow their numbers; the palm
    // tools' hints go on from 17.
    constexpr std::array<int, Hand_Viwe::kBackTools> kBackHints{1,  2,  3,  4,  5,  6,  9,
                                                                10, 11, 12, 13, 14, 15, 14};
    // Back tool 7, the pimple squeezer, gets hint 9, because hints 7 and 8 belong to the pop-up's
    // gel and ice. The hint list needs one entry for each back tool.
    for (int number = 1; number <= Hand_Viwe::kBackTools; ++number) {
        Clinic_Tool& tool = tools[static_cast<size_t>(Hand_Viwe::backTool(number))];
        tool.thumb = mHelper::numbered("Clean_Tool_%d.png", number);
        tool.drag = mHelper::numbered("Clean_Use_%d.png", number);
        tool.hint = hintPicture(kBackHints[static_cast<size_t>(number - 1)]);
    }
    // The pop-up's gel and ice lie outside the numbered pictures, so they are named here. The
    // glass pop-up reads them back from these rows when it builds its thumbs and drag images.
    tools[Hand_Viwe::Popup_Gel].thumb = "jelthumb.png";
    tools[Hand_Viwe::Popup_Gel].drag = "jelbrushuse.png";
    tools[Hand_Viwe::Popup_Ice].thumb = "icethumb.png";
    tools[Hand_Viwe::Popup_Ice].drag = "iceuuse.png";
    // The band-aids are dragged as the first design.
    constexpr std::array<const char*, Hand_Viwe::kPalmTools> kPalmDrags{
        "Clean_Use_f_1.png", "t17thumb1.png", "Clean_Use_f_3.png", "Clean_Use_f_4.png",
        "Clean_Use_f_5.png"};
    for (int number = 1; number <= Hand_Viwe::kPalmTools; ++number) {
        Clinic_Tool& tool = tools[static_cast<size_t>(Hand_Viwe::palmTool(number))];
        tool.thumb = mHelper::numbered("Clean_Tool_F_%d.png", number);
        tool.drag = kPalmDrags[static_cast<size_t>(number - 1)];
        tool.hint = hintPicture(16 + number);
        tool.hintStyle = Hint_Style::Plain;
    }

    // Where each step's tools slide in to and out to. Step 8 does not slide
    // out: the scene is left after its Next.
    struct Place {
        int tool;
        Vec2 start;
        float panelX;
        float outX;
    };
    using H = Hand_Viwe;
    // The outer list is in step order and each tool gives its first place, its place on the panel
    // and the x it leaves to. Gel and ice are not listed: their thumbs are placed by the glass
    // pop-up and do not slide with the panel.
    const std::vector<std::vector<Place>> kSteps{
        {{H::Laser, {1131, 165.5f}, 145, -555},
         {H::Scissors, {1383, 126}, 380, -320},
         {H::Steamer, {1616, 146.5f}, 620, -80}},
        {{H::Skin_Lifter, {1170, 145}, 170, -730},
         {H::Pink_Brush, {1425, 157}, 425, -475},
         {H::Magnifier, {1620, 145}, 620, -280}},
        {{H::Pimple_Squeezer, {1190, 130}, 190, -510}, {H::Gel_Tube, {1570, 160}, 570, -130}},
        {{H::Needle_Puller, {1230, 130}, 190, -510}, {H::Cotton, {1570, 130}, 570, -130}},
        {{H::Cream_Tube, {1210, 190}, 190, -510}, {H::Tweezers, {1570, 130}, 570, -130}},
        {{H::Yellow_Brush, {1210, 155}, 210, -510}, {H::Nail_Clipper, {1570, 145}, 570, -130}},
        {{H::Ice_Pack, {1143.5f, 139.5f}, 143.5f, -756.5f},
         {H::Band_Aids, {1369.5f, 119.5f}, 369.5f, -530.5f},
         {H::Dropper, {1604, 127}, 604, -296}},
        {{H::Cooler, {1190, 130}, 190, 190}, {H::Plucker, {1522, 123.5f}, 522, 522}},
    };
    // Steps count from 1 while the list counts from 0: the entry at index 6, with the ice pack,
    // becomes step 7, the step at which onStepStart turns to the palm. Inserting a step would
    // shift that number.
    for (size_t step = 0; step < kSteps.size(); ++step) {
        for (const Place& place : kSteps[step]) {
            Clinic_Tool& tool = tools[static_cast<size_t>(place.tool)];
            tool.step = static_cast<int>(step) + 1;
            tool.start = place.start;
            tool.panelX = place.panelX;
            tool.outX = place.outX;
        }
    }
    return tools;
}

}  // namespace

const std::vector<Clinic_Tool>& Hand_Viwe::toolTable() {
    // Built on the first call and then shared, so the returned reference stays valid and a changed
    // row needs a change in makeToolTable, not in the scene.
    static const std::vector<Clinic_Tool> table = makeToolTable();
    return table;
}

REGISTER_SCENE(Hand_Viwe, SceneVariants::clinic(1));

Scene* Hand_Viwe::createScene() {
    return createSceneOf<Hand_Viwe>("Hand_Viwe");
}

Hand_Viwe* Hand_Viwe::create() {
    return createLayer<Hand_Viwe>();
}

Hand_Viwe::~Hand_Viwe() = default;

// Numbers the tools before the ice pack from 1: the laser gives 1, the nail clipper 14, the
// pop-up's gel 15 and its ice 16. With no tool or a palm tool in hand the answer is 0, and
// getFrontTool answers for the palm.
int Hand_Viwe::getSelectedTool() const {
    return Tool_In_Hand != kNoTool && Tool_In_Hand < Ice_Pack ? Tool_In_Hand + 1 : 0;
}

// Numbers the palm tools from 1, so the ice pack gives 1 and the plucker 5. There is no test for
// kNoTool here, so its value has to stay below Ice_Pack for an empty hand to give 0.
int Hand_Viwe::getFrontTool() const {
    return Tool_In_Hand >= Ice_Pack ? Tool_In_Hand - Ice_Pack + 1 : 0;
}

// The order of the calls matters: the target groups come before the tools that name them, the
// tools before the parts hung on their drag images, and the glass pop-up before the band-aid
// chooser, which borrows its dark cover.
bool Hand_Viwe::init() {
    if (!Layer::init())
        return false;

    addSettingsPanel(20);
    Hand_Bg = mHelper::addSprite(this, "handbg.png", Vec2(384, 512));
    setInputLockNode(Hand_Bg);
    addNextButton("View_Next.png", Vec2(725, 979.73f), 10);
    addPatient(Patient_Scene::Hand);

    Back_Hand = mHelper::addSprite(this, mHelper::numbered("BackHand%d.png", Selected_Charater),
                                   kBackHandPlace);
    // Both mask brushes name this group in their rows as the place where they work, so the hand
    // itself is registered like a target.
    addGroup("back hand").adopt(Back_Hand);
    Front_Hand = mHelper::addSprite(this, mHelper::numbered("Frontcha%d.png", Selected_Charater),
                                    kBackHandPlace);
    // The palm is present from the start at scale 0; onStepStart brings it to full size at step 7
    // and hides the back of the hand.
    Front_Hand->setScale(0);
    addHintBubble("handhint3.png", Vec2(90, 950), Vec2(0.5f, 1), 20);

    addTargets();
    setTools(toolTable());
    addToolPanel("Com_Panel.png", Vec2(384, 0), Vec2(0, 15), 5);
    addPanelExtras();
    addDragImageParts();
    addMasksAndJar();

    buildSteps();
    // The first step has to be set before SetTool, and both come after buildSteps has arranged the
    // tools.
    Next_Count = 1;
    SetTool();

    addGlassPopup();
    addBandageChooser();
    setupFinisher(this);

    Char_Expration();
    addInputListeners();
    return true;
}

// Makes the groups that the table rows name. A group that shares rings must follow the call that
// gives the other group its rings, as the bugs follow the cream marks and the cotton marks follow
// the needles.
void Hand_Viwe::addTargets() {
    using Treated = TargetGroup::Treated;
    Big_Dirt = mHelper::addSprite(this, "laser1injury.png", kBigDirtPlace);
    addGroup("big dirt", Treated::ByOpacity).adopt(Big_Dirt);

    Steam_Smoke = addHidden(this, "laser2smoke1.png", Vec2(399, 472), 4);
    // Anchored at its bottom centre, the smoke rises from the point steamSmoke puts it at, the tip
    // of the steamer. Its frames run from now on even while hidden, so later code just toggles
    // visibility.
    Steam_Smoke->setAnchorPoint(Vec2(0.5f, 0));
    Steam_Smoke->runAction(RepeatForever::create(numberedFrames("laser2smoke%d.png", 7, 0.12f)));

    Mask_Dirt = mHelper::addSprite(this, "mask1injury.png", Vec2(395.5f, 528.5f));

    TargetGroup& nails = addGroup("nails");
    nails.addTargets(this, {"%dcut.png", kNailPlaces, 4});
    nails.addRings(this, kNailRingPlaces, 5);

    // Two of the five fingers are hurt: one of the first two, one of the others.
    Finger_A = engine::random().nextInt(1, 2);
    Finger_B = engine::random().nextInt(3, 5);
    TargetGroup& fingers = addGroup("fingers", Treated::ByOpacity);
    fingers.addTargets(this, {"Tool16inhury%d.png", kFingerPlaces, 4, false});
    // The hurt fingers belong to two groups at once. ShowFrontHand shows this group and not the
    // one of five, so the three other finger pictures stay hidden.
    TargetGroup& hurt = addGroup("hurt fingers", Treated::ByOpacity);
    hurt.adopt(fingers.at(static_cast<size_t>(Finger_A - 1)));
    hurt.adopt(fingers.at(static_cast<size_t>(Finger_B - 1)));

    // The magnifier has no target sprite to treat: workCustom tests the tool's tip against this
    // ring, and meeting it opens the pop-up.
    Magnifier_Ring = RingHints::createRing(this, Vec2(384, 512), 5);
    addGroup("magnifier").addLoneRing(Magnifier_Ring);

    TargetGroup& needles = addGroup("needle marks");
    needles.addTargets(this, {"niddlinjury%d.png", kNeedlePlaces});
    TargetGroup& skin = addGroup("skin marks");
    skin.addTargets(this, {"skininjury%d.png", kSkinPlaces, 8});
    skin.addRings(this, kSkinRingPlaces, 10);
    TargetGroup& steam = addGroup("steam spots");
    steam.addTargets(this, {"laser2iInjury%d.png", kSteamPlaces});
    steam.addRings(this, kSteamRingPlaces, 0);
    TargetGroup& cream = addGroup("cream marks");
    cream.addTargets(this, {"tool2injuryfront.png", kCreamPlaces});
    TargetGroup& gelMarks = addGroup("gel marks");
    gelMarks.addTargets(this, {"toolinjury%d.png", kGelMarkPlaces});
    // Each pimple is one of two pictures, drawn once.
    TargetGroup& pimples = addGroup("pimples");
    pimples.addTargets(this, {"", kPimplePlaces, 2}, [](int) {
        return mHelper::numbered("pimple%d.png", engine::random().nextInt(1, 2));
    });
    TargetGroup& scissorMarks = addGroup("scissor marks");
    scissorMarks.addTargets(this, {"scissorinjury.png", kScissorPlaces, 2});
    // The lowest bit of a fresh random number decides whether a mark is mirrored, so the seven
    // copies of one picture do not all look the same.
    for (Sprite* mark : scissorMarks.sprites())
        mark->setFlippedX((engine::random().next() & 1u) != 0);
    TargetGroup& gelBlobs = addGroup("gel blobs");
    gelBlobs.addTargets(this, {"tool8jel%d.png", kGelBlobPlaces});
    // The blobs lie transparent over their marks. When the gel tube treats a mark, onTargetTreated
    // fades in the blob with the same index.
    for (Sprite* blob : gelBlobs.sprites())
        blob->setOpacity(0);
    // The gel's rings sit on the blobs; a blob and its mark are treated together.
    gelMarks.addRings(this, kGelBlobPlaces, 3);
    cream.addRings(this, kCreamPlaces, 5);
    TargetGroup& bugs = addGroup("bugs");
    // Hidden until the cream tube treats the mark at the same place; the bug with that mark's
    // index is then shown.
    bugs.addTargets(this, {"Skin_Bug.png", kCreamPlaces, 0, false});
    for (Sprite* bug : bugs.sprites()) {
        bug->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.2f, 0.8f, 0.9f), ScaleTo::create(0.2f, 1, 1))));
    }
    bugs.shareRings(cream);
    needles.addRings(this, kNeedlePlaces, 5);
    // The cotton wipes the spots the needles leave, under the same rings.
    TargetGroup& cotton = addGroup("cotton marks", Treated::ByOpacity);
    cotton.addTargets(this, {"cottoninjury%d.png", kNeedlePlaces, 0, false});
    cotton.shareRings(needles);
    addPalmTargets();
    pimples.addRings(this, kPimplePlaces, 5);
    scissorMarks.addRings(this, kScissorPlaces, 5);
}

// The wounds of the palm are built hidden with the rest, because the back of the hand comes first;
// ShowFrontHand shows them by these group names at step 7.
void Hand_Viwe::addPalmTargets() {
    addGroup("bandage wounds")
        .addTargets(this, {"Tool17injury%d.png", kBandageWoundPlaces, 0, false});
    addGroup("drop wounds").addTargets(this, {"tool18injury.png", kDropWoundPlaces, 0, false});
    addGroup("ice wounds", TargetGroup::Treated::ByOpacity)
        .addTargets(this, {"tool19injury.png", kIceWoundPlaces, 0, false});
    addGroup("pluck wounds").addTargets(this, {"tool20injury.png", kPluckWoundPlaces, 0, false});
}

void Hand_Viwe::addPanelExtras() {
    Sprite* icePack = dragTool(Ice_Pack);
    Ice_Smoke = ParticleSystem::create("Ice_Smok.plist");
    Ice_Smoke->setPosition(
        Vec2(icePack->getContentSize().width / 2, icePack->getContentSize().height / 2));
    // Grouped particles move along with their emitter, so the smoke already in the air stays on
    // the ice pack as it is dragged instead of trailing behind it.
    Ice_Smoke->setPositionType(ParticleSystem::PositionType::GROUPED);
    icePack->addChild(Ice_Smoke, -1);

    // One drop for each drop wound, since onTargetTreated picks the drop by the wound's index; a
    // further wound would need a further drop. They wait off the screen at scale 0.
    for (Sprite*& drop : Drops) {
        drop = mHelper::addSprite(this, "t9drop.png", Vec2(-900, -400), 50);
        drop->setScale(0);
    }
}

// The beam, steam, gel and held bug are children of the drag images, so they follow the finger
// without code of their own, and z -1 draws them behind the tool. The drag images must exist
// before this runs.
void Hand_Viwe::addDragImageParts() {
    Sprite* laser = dragTool(Laser);
    Sprite* beam = mHelper::addSprite(laser, "laser1ani1.png",
                                      Vec2(laser->getContentSize().width / 2, 293), -1);
    beam->runAction(RepeatForever::create(numberedFrames("laser1ani%d.png", 3, 0.2f)));

    Sprite* steam = mHelper::addSprite(dragTool(Steamer), "Eye_laser2ani1.png", Vec2(190, 290), -1);
    steam->runAction(RepeatForever::create(numberedFrames("Eye_laser2ani%d.png", 10, 0.2f)));

    Gel_Squeeze = mHelper::addSprite(dragTool(Gel_Tube), "tool8jel.png", Vec2(173, 190), -1);
    // Anchored at its left edge, the gel grows out to the right when onTargetTreated scales its
    // width from 0 to 1.
    Gel_Squeeze->setAnchorPoint(Vec2(0, 0.5f));

    Held_Bug = addHidden(dragTool(Tweezers), "Skin_Bug.png", Vec2(25, 365), -1);

    Sprite* maskTool = panelTool(Pink_Brush);
    Mask_Brush_Overlay = mHelper::addSprite(maskTool, "mask1thumbbrush.png",
                                            Vec2(0, maskTool->getContentSize().height / 2));
    Sprite* yellowTool = panelTool(Yellow_Brush);
    Yellow_Overlay = mHelper::addSprite(yellowTool, "Clean_Tool_13_1.png",
                                        Vec2(20, yellowTool->getContentSize().height / 2));
    // The yellow brush starts locked, and its brush is a separate sprite over the thumbnail, so it
    // gets the dimmed opacity itself until onUnlocked restores it.
    Yellow_Overlay->setOpacity(kDone);
}

void Hand_Viwe::addMasksAndJar() {
    addBrushTip("Brush_1.png", 100);

    Pink_Mask = mHelper::addSprite(this, "Pink_Mask_2.png", Vec2(382, 533.9f));
    Pink_Mask->setOpacity(0);
    addGroup("pink mask").adopt(Pink_Mask);
    Yellow_Mask = mHelper::addSprite(this, "Yellow_Mask.png", Vec2(381, 533.5f));
    Yellow_Mask->setOpacity(0);
    addGroup("yellow mask").adopt(Yellow_Mask);

    // The jar carries two hidden bugs, one for each bug on the hand; pluckBugs shows them in this
    // order as the real ones are dropped in.
    Bug_Jar = mHelper::addSprite(this, "Clean_Use_12_1.png", kJarHome);
    Jar_Bugs[0] = addHidden(Bug_Jar, "Skin_Bug.png", Vec2(60, 70));
    Jar_Bugs[1] = addHidden(Bug_Jar, "Skin_Bug.png", Vec2(70, 40));
}

void Hand_Viwe::addGlassPopup() {
    // An opacity of 0 means that neither the pop-up nor the chooser is open, which is what
    // touchCovered and onTouchLifted test.
    Dark_Cover = mHelper::addSprite(this, "bg_black.png", Vec2(384, 512), 5);
    Dark_Cover->setOpacity(0);

    // The open and the closed place are the same, because this pop-up scales in place and does not
    // travel.
    Glass_Popup = PopupLayer::create(Dark_Cover, Vec2(), Vec2());
    addChild(Glass_Popup, 15);

    mHelper::addSprite(Glass_Popup, "Com_Panel.png", Vec2(384, 10));
    Gel_Thumb = mHelper::addSprite(Glass_Popup, toolRow(Popup_Gel).thumb, Vec2(190, 145));
    Gel_Thumb_Brush = mHelper::addSprite(Gel_Thumb, "jelthumbbrush.png", Vec2(60, 110));
    Ice_Thumb = mHelper::addSprite(Glass_Popup, toolRow(Popup_Ice).thumb, Vec2(610, 135));
    Close_Button = mHelper::addSprite(Glass_Popup, "View_Next.png", Vec2(43, 979.73f), 10);
    Close_Button->setScale(0.8f);
    Close_Button->setFlippedX(true);
    // The tip is a child of the pop-up, like the germs and the dirt it has to meet, and it
    // replaces the scene's own tip for gel and ice.
    Popup_Tip = addHidden(Glass_Popup, "Brush_1.png", Vec2(640, 135), 30);
    mHelper::addSprite(Glass_Popup, mHelper::numbered("Pop_Hand_%d.png", Selected_Charater),
                       kZoomPlace);

    TargetGroup& germs = addGroup("germs");
    germs.addTargets(Glass_Popup, {"Pop_germs%d.png", kGermPlaces, 1});
    for (Sprite* germ : germs.sprites()) {
        // With the anchor near its foot, a germ shrinks towards the ground it stands on instead of
        // towards its middle.
        germ->setAnchorPoint(Vec2(0.5f, 0.1f));
        // Each germ keeps its own rhythm, drawn once.
        const float firstWait = 0.2f + 0.5f * engine::random().nextFloat();
        const float squeezed = 0.6f + 0.2f * engine::random().nextFloat();
        const float secondWait = 0.2f + 0.5f * engine::random().nextFloat();
        germ->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(firstWait), ScaleTo::create(0.2f, squeezed),
                             ScaleTo::create(0.2f, 1), DelayTime::create(secondWait))));
    }
    germs.addRings(Glass_Popup, kGermPlaces, 4);
    Zoomed_Dirt = mHelper::addSprite(Glass_Popup, "la-ser1injury.png", kZoomPlace);
    mHelper::addSprite(Glass_Popup, "Pop_Glass.png", kZoomPlace);
    TargetGroup& zoomed = addGroup("zoomed dirt", TargetGroup::Treated::ByOpacity);
    zoomed.adopt(Zoomed_Dirt);
    zoomed.addRings(Glass_Popup, {kZoomPlace}, 0);

    // The dragged gel and ice belong to the scene and not to the pop-up, at z 20 against the
    // pop-up's 15, so they show above it and are not scaled with it.
    Gel_Brush = mHelper::addSprite(this, toolRow(Popup_Gel).drag, Vec2(-400, -600), 20);
    Gel_Brush->setAnchorPoint(Vec2(0.2f, 0.8f));
    Ice_Cube = mHelper::addSprite(this, toolRow(Popup_Ice).drag, Vec2(-400, -600), 20);
    for (int tool : {Popup_Gel, Popup_Ice})
        setToolTip(tool, Popup_Tip);
    // The base scene picks and drags tools through these nodes, so pickAt can find gel and ice
    // only once they are handed over.
    setToolNodes(Popup_Gel, Gel_Thumb, Gel_Brush);
    setToolNodes(Popup_Ice, Ice_Thumb, Ice_Cube);
    Hand_Hint = addHidden(this, "Inidication_hand.png", kHandHintStart, 18);
}

void Hand_Viwe::addBandageChooser() {
    Bandage_Chooser.build(
        this, 10, Dark_Cover,
        {.background = "Clean_Use_f_2.png",
         .backgroundPlace = Vec2(384, 542),
         .columns = kDesignColumns,
         .rows = kDesignRows,
         .framePlace = Vec2(200, 665),
         .frameShown = false,
         .openPlace = Vec2(),
         .closedPlace = kChooserAway,
         .opening = {.seconds = 0.2f, .coverSeconds = 0.1f, .travel = PopupLayer::Travel::Jump},
         .closing = {.seconds = 0.3f, .coverSeconds = 0.2f, .travel = PopupLayer::Travel::Jump}});
    // The three bandages are built hidden with a placeholder design; chooseBandage gives the one
    // in the open slot its chosen picture and shows it. Being visible then marks the slot as
    // taken.
    TargetGroup& placed = addGroup("placed bandages");
    placed.addTargets(this, {"t17use9.png", kPlacedBandagePlaces, 0, false});
    for (size_t i = 0; i < placed.size(); ++i)
        placed.at(i)->setRotation(kPlacedBandageTurns[i]);
}

// --- the operations of the scene -------------------------------------------

void Hand_Viwe::onStepStart(int step) {
    // Only step 7 changes the view; step 8 goes on with the same palm, so nothing is swapped
    // again.
    if (step != 7)
        return;
    HideFun();
    Back_Hand->setVisible(false);
    Front_Hand->setScale(1);
    ShowFrontHand();
}

void Hand_Viwe::HideFun() {
    Big_Dirt->setVisible(false);
    Pink_Mask->setVisible(false);
    Yellow_Mask->setVisible(false);
    for (const char* name : {"scissor marks", "steam spots", "cream marks", "gel marks",
                             "needle marks", "skin marks", "cotton marks", "pimples", "nails"}) {
        group(name).setVisible(false);
    }
}

void Hand_Viwe::ShowFrontHand() {
    for (const char* name :
         {"hurt fingers", "bandage wounds", "drop wounds", "ice wounds", "pluck wounds"}) {
        group(name).setVisible(true);
    }
}

void Hand_Viwe::Reset() {
    Mask_Brush_Overlay->setTag(0);
}

// Requests the advertisement, notes the level that comes next and fades to the decoration scene,
// which is built here by its registered name.
void Hand_Viwe::Next_Actions() {
    mHelper::showFullScreenAd();
    Current_Lavel = 2;
    replaceWithFade(0.2f, SceneRegistry::create("Color_View"));
}

void Hand_Viwe::onStepDone(int step) {
    // Leaving for the decoration scene is settled once the palm is treated.
    if (step == kSteps)
        Current_Lavel = 2;
}

void Hand_Viwe::onNextPressed(int step) {
    if (step == 2)
        Reset();
}

void Hand_Viwe::leaveTreatment() {
    Next_Actions();
}

// --- picking, following, putting down ------------------------------------------

bool Hand_Viwe::touchCovered() {
    // Remembers for the whole touch whether it began on an open pop-up or chooser, because the
    // choice of a band-aid is made at the lift and not here. A cover that is still fading counts
    // as open.
    Touch_Began_Covered = Dark_Cover->getOpacity() != 0;
    if (Touch_Began_Covered)
        touchPopupControls();
    return Touch_Began_Covered;
}

void Hand_Viwe::touchPopupControls() {
    Vec2 point;
    // The thumbs and the close button are children of the pop-up, so the touch is converted to its
    // coordinates first; a point the pop-up does not accept ends the matter.
    if (!Glass_Popup->pointIn(convertToWorldSpace(TouchPoint), point))
        return;
    if (pickAt({Popup_Gel, Popup_Ice}, point))
        return;
    if (ToolContact::contains(Close_Button, point)) {
        GameSound::playEffect(kPickSound);
        // The lock of 0.12 s outlasts the closing of 0.1 s, so a second tap cannot land on a
        // pop-up that is half closed.
        lockInput(0.12f);
        closeMagnifier(0.1f);
    }
}

void Hand_Viwe::onPicked(int tool) {
    if (tool == Skin_Lifter)
        Reset();
}

// Answers which node leaves the thumbnail while the tool is in hand; nullptr means that nothing
// does. Code that ends a job has to bring the lifted node back, as afterFinish and finishGelJob do
// with a scale of 1.
Node* Hand_Viwe::liftedOf(int tool) const {
    // The mask brushes lift their overlay off the thumb; the cotton stays.
    switch (tool) {
        case Pink_Brush:
            return Mask_Brush_Overlay;
        case Yellow_Brush:
            return Yellow_Overlay;
        case Cotton:
            return nullptr;
        case Popup_Gel:
            return Gel_Thumb_Brush;
        default:
            return ClinicScene::liftedOf(tool);
    }
}

void Hand_Viwe::onReleased(int tool) {
    if (tool == Steamer) {
        Steam_Smoke->setVisible(false);
        // Picked again, the steamer starts from "not over a spot".
        dragTool(Steamer)->setOpacity(kAvailable);
    }
    // The tag tells that a bug was plucked and has not reached the jar. It is counted now because
    // it is already gone from the hand and could not be plucked again; for the last bug this also
    // finishes the tweezers.
    if (tool == Tweezers && dragTool(Tweezers)->getTag() == kTreated) {
        // A bug held when the finger lifts counts as well, without reaching the jar.
        if (dropHeldBug())
            finishTweezers(kDirtBurst);
        Bug_Jar->setPosition(kJarHome);
    }
}

void Hand_Viwe::onTouchLifted() {
    // Only a touch made on the open chooser chooses: lifting the finger that
    // brought the band-aid must not pick whatever design lies under it.
    if (Touch_Began_Covered && Dark_Cover->getOpacity() != 0)
        chooseBandage();
    Touch_Began_Covered = false;
}

void Hand_Viwe::onUnlocked(int tool) {
    if (tool == Yellow_Brush)
        Yellow_Overlay->setOpacity(kAvailable);
}

// --- the rules of the tools ------------------------------------------------------

void Hand_Viwe::beforeWork(int tool) {
    // Runs ahead of the work on the targets, so the smoke, rings and drops match the current touch
    // before anything is treated.
    if (tool == Steamer)
        steamSmoke();
    // A ring disappears as soon as the lifter's whole image touches its mark, not just the tip,
    // and before the mark is fully worn.
    if (tool == Skin_Lifter) {
        const TargetGroup& marks = targetsOf(tool);
        for (size_t i = 0; i < marks.size(); ++i) {
            if (ToolContact::meets(dragTool(tool), marks.at(i)))
                marks.hideRingOf(i);
        }
    }
    if (tool == Band_Aids)
        dragTool(tool)->setLocalZOrder(5);
    // All the drops ride at the same offset from the finger, so whichever wound is met, its drop
    // starts to fall from the dropper.
    if (tool == Dropper) {
        for (Sprite* drop : Drops)
            drop->setPosition(TouchPoint + Vec2(80, -180));
    }
}

// Smoke and sound follow one event behind the finger. On the first move over a spot the opacity is
// still kAvailable, so nothing shows and it is set to 254; the next move starts both. On leaving,
// they last for one more move in the same way.
void Hand_Viwe::steamSmoke() {
    Sprite* drag = dragTool(Steamer);
    Steam_Smoke->setPosition(Brush_Tip->getPosition());
    // The opacity left by the previous event says whether the tip was over a spot.
    if (drag->getOpacity() == kAvailable) {
        Tool_Sound.stop();
        Steam_Smoke->setVisible(false);
    } else {
        Tool_Sound.startUnlessPlaying("p3_steam face.mp3");
        Steam_Smoke->setVisible(true);
    }
    drag->setOpacity(anyReached(Steamer) ? kOverSpot : kAvailable);
}

void Hand_Viwe::workCustom(int tool) {
    switch (tool) {
        case Magnifier:
            if (ToolContact::meets(Brush_Tip, Magnifier_Ring))
                openMagnifier();
            break;
        case Tweezers:
            pluckBugs();
            break;
        default:
            break;
    }
}

// Adds what the table rows cannot say for a target that was just treated. The index is that of the
// target in the tool's own group, and the partner groups rely on having the same order.
void Hand_Viwe::onTargetTreated(int tool, size_t index) {
    if (tool == Needle_Puller)
        group("cotton marks").at(index)->setVisible(true);
    if (tool == Cream_Tube)
        group("bugs").at(index)->setVisible(true);
    if (tool == Gel_Tube) {
        Sprite* blob = group("gel blobs").at(index);
        blob->setTag(kTreated);
        Gel_Squeeze->setScale(0, 1);
        Gel_Squeeze->runAction(ScaleTo::create(0.15f, 1, 1));
        blob->runAction(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(0.3f),
                                         ScaleTo::create(0.3f, 0)));
    }
    if (tool == Plucker) {
        Sprite* wound = targetsOf(tool).at(index);
        // The wound jumps to the tip first, so it seems held by the plucker, and then drops 1000
        // in 0.2 s: from y 400 it ends at -600, below the screen.
        wound->setPosition(Brush_Tip->getPosition());
        wound->runAction(MoveBy::create(0.2f, Vec2(0, -1000)));
    }
    // Turns the tweezers from empty to holding: the bug shows in their grip, the jar peeks in, and
    // the tag makes the next pluckBugs call look for the jar. The bug is not counted yet.
    if (tool == Tweezers) {
        Held_Bug->setVisible(true);
        Bug_Jar->setPositionX(kJarPeekX);
        dragTool(tool)->setTexture("Clean_Use_12_2.png");
        dragTool(tool)->setTag(kTreated);
    }
    // Slots count from 1 and indices from 0, so the first wound opens the chooser for slot 1.
    if (tool == Band_Aids)
        openBandageChooser(static_cast<int>(index) + 1);
    if (tool == Dropper) {
        // A drop falls once, and its wound clears a little later.
        Sprite* drop = Drops[index];
        Sprite* wound = targetsOf(tool).at(index);
        drop->setVisible(true);
        drop->setScale(1);
        drop->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(0, -20)), Hide::create()));
        // The drop is gone after 0.2 s and the wound clears at 0.4 s. The wound itself runs the
        // action, so the captured pointer is valid when the call comes.
        wound->runAction(Sequence::create(DelayTime::create(0.4f),
                                          CallFunc::create([wound] { wound->setOpacity(0); })));
    }
}

void Hand_Viwe::onFilled(int tool, Sprite* mask) {
    if (tool == Pink_Brush)
        engine::log("pink mask %hhu", mask->getOpacity());
}

void Hand_Viwe::beforeFinish(int tool) {
    if (tool == Steamer)
        Steam_Smoke->setVisible(false);
    // The cooler and the plucker leave at once, downwards.
    if (tool == Cooler || tool == Plucker) {
        // The image goes far below the screen at the finger's x, and the thumbnail gets back the
        // full size it gave up while the tool was in hand.
        dragTool(tool)->setPosition(TouchPoint.x, -900);
        panelTool(tool)->setScale(1);
    }
}

// Gel and ice end inside the pop-up and have their own finish, so the answer is true for them and
// false for the rest.
bool Hand_Viwe::finishCustom(int tool) {
    if (tool == Popup_Gel)
        finishGelJob();
    if (tool == Popup_Ice)
        finishIceJob();
    return tool == Popup_Gel || tool == Popup_Ice;
}

void Hand_Viwe::afterFinish(int tool) {
    if (tool != Pink_Brush && tool != Yellow_Brush)
        return;
    // The brush is parked off the screen and its overlay goes back to the thumbnail at full size,
    // dimmed as done.
    dragTool(tool)->setPosition(-600, -500);
    Sprite* overlay = tool == Pink_Brush ? Mask_Brush_Overlay : Yellow_Overlay;
    overlay->setScale(1);
    overlay->setOpacity(kDone);
    if (tool == Pink_Brush) {
        // The dirt vanishes while the finished mask still covers it, so when the mask has faded
        // the skin below is clean. Removing it later would let it show through the fade.
        Mask_Dirt->setOpacity(0);
        Pink_Mask->runAction(Sequence::create(DelayTime::create(0.2f),
                                              framesOf({{"Pink_Mask_1.png"}, 0.2f}),
                                              DelayTime::create(0.2f), FadeTo::create(0.5f, 0)));
    } else {
        // The cream marks go at once behind the yellow mask, which starts to fade after 0.55 s and
        // is gone at 1.05 s.
        for (Sprite* mark : group("cream marks").sprites())
            mark->setScale(0);
        Yellow_Mask->runAction(Sequence::create(DelayTime::create(0.55f), FadeTo::create(0.5f, 0)));
    }
}

// Works in two phases told apart by the tag: empty tweezers try to pluck a bug, holding ones try
// to reach the jar. The return between them keeps one move from doing both.
void Hand_Viwe::pluckBugs() {
    if (dragTool(Tweezers)->getTag() != kTreated) {
        removeReached(Tweezers);
        return;
    }
    if (!ToolContact::meets(Brush_Tip, Bug_Jar))
        return;
    const bool last = dropHeldBug();
    // Shows the first bug in the jar that is still hidden and stops there, so the first drop shows
    // one and the second the other. The jump has no distance, so the bug hops in place.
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

// Empties the tweezers and counts their bug; true means it was the last. Callers must first check
// that a bug is held, since this counts without asking, and the cleared tag stops the lift from
// counting the same bug again.
bool Hand_Viwe::dropHeldBug() {
    Sprite* tweezers = dragTool(Tweezers);
    tweezers->setTexture("Clean_Use_12.png");
    Held_Bug->setVisible(false);
    tweezers->setTag(kEmpty);
    return targetsOfTool(Tweezers).countOne();
}

void Hand_Viwe::finishTweezers(const char* burst) {
    // The burst tells how the last bug was counted: in the jar or on lifting.
    Complet(Tweezers, burst);
    // The scene counts the bugs itself, so it also applies the unlock list of the tweezers' row,
    // which names the yellow brush.
    for (const std::string& name : toolRow(Tweezers).finish.unlocks)
        unlockTool(toolNamed(name));
}

// --- the magnifier pop-up and the band-aid chooser ---------------------------

void Hand_Viwe::openMagnifier() {
    targetsOf(Magnifier).hideRings();
    // The finger is still down when the tip meets the ring. With no tool in hand, its further
    // moves cannot work the magnifier again.
    Tool_In_Hand = kNoTool;
    Glass_Popup->open(magnifierMotion(0.1f));
    lockInput(0.12f);
    Hint_Bubble->setScaleY(0);
    panelTool(Magnifier)->setScale(1);
    dragTool(Magnifier)->setPosition(-600, -500);
    dragTool(Magnifier)->setVisible(false);
    // The pop-up's close button sits where the settings button is; the
    // settings panel steps aside while the pop-up is open.
    Setting_Layer->setVisible(false);
}

// Closing by the button does not complete the magnifier. What was done inside stays recorded in
// the thumbs' opacities, and the tool is complete when finishMagnifierIfBothDone finds both jobs
// done.
void Hand_Viwe::closeMagnifier(float seconds) {
    Glass_Popup->close(magnifierMotion(seconds));
    Setting_Layer->setVisible(true);
}

void Hand_Viwe::finishGelJob() {
    Tool_In_Hand = kNoTool;
    Gel_Brush->setPosition(-500, -500);
    Gel_Thumb_Brush->setScale(1);
    Gel_Thumb_Brush->setOpacity(kDone);
    // This opacity is what the check at the end reads, so it has to be set before
    // finishMagnifierIfBothDone is called.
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
    // Clears whatever opacity the wearing has left on the dirt, since the ice is done before the
    // picture is fully transparent.
    Zoomed_Dirt->setOpacity(0);
    Ice_Cube->setPosition(-400, -400);
    Tool_In_Hand = kNoTool;
    finishMagnifierIfBothDone();
}

// Gel and ice call this after their own finish, in whichever order the player takes them: the
// first call returns here, the second completes the magnifier and closes the pop-up. The lock
// covers the 0.2 s of closing.
void Hand_Viwe::finishMagnifierIfBothDone() {
    if (Gel_Thumb->getOpacity() != kDone || Ice_Thumb->getOpacity() != kDone)
        return;
    Complet(Magnifier);
    lockInput(0.2f);
    closeMagnifier(0.2f);
}

void Hand_Viwe::openBandageChooser(int slot) {
    Bandage_Slot = slot;
    // Marked when the chooser opens, before a design is chosen, but counted later in
    // chooseBandage. The band-aids' row leaves the counting to the scene for this reason.
    group("placed bandages").markTreated(static_cast<size_t>(slot - 1));
    Bandage_Chooser.open();
    dragTool(Band_Aids)->setPosition(-500, -700);
    Tool_In_Hand = kNoTool;
}

void Hand_Viwe::chooseBandage() {
    TargetGroup& placedBandages = targetsOfTool(Band_Aids);
    const size_t slot = static_cast<size_t>(Bandage_Slot - 1);
    Sprite* placed = placedBandages.at(slot);
    // A wound takes one band-aid; a tap while the chooser closes adds none.
    if (placed->isVisible())
        return;
    // A result of 0 means that no design lies under the finger; the chooser then stays open and
    // the slot waits for another tap.
    const int design = Bandage_Chooser.choiceAt(convertToWorldSpace(TouchPoint));
    if (design == 0)
        return;
    GameSound::playTap();
    panelTool(Band_Aids)->setScale(1);
    placed->setTexture(mHelper::numbered("t17use%d.png", design));
    // The picture is set first, so the placeholder is not seen. From here on the test at the top
    // turns away further taps for this slot.
    placed->setVisible(true);
    Bandage_Chooser.choose(design);
    ToolFinisher::sparkleAndBurst(this, kDirtBurst,
                                  group("bandage wounds").at(slot)->getPosition());
    // False for the first two band-aids, so the tool is completed once, with the third.
    if (!placedBandages.countOne())
        return;

    Complet(Band_Aids);
    Hint_Bubble->stopAllActions();
    Hint_Bubble->setRotation(0);
    // The wounds stay for another 0.5 s, then hide beneath their bandages.
    for (Sprite* wound : group("bandage wounds").sprites())
        wound->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
}

// --- the pointing hand and the back key --------------------------------------------

void Hand_Viwe::startHandHint() {
    // Stopping and resetting first keeps a second start from stacking another loop on the running
    // one. One round moves for 2.7 s, then the hand hides, jumps back unseen and shows again.
    Hand_Hint->stopAllActions();
    Hand_Hint->setPosition(kHandHintStart);
    Hand_Hint->runAction(RepeatForever::create(
        Sequence::create(Show::create(), MoveTo::create(1, Vec2(500, 400)),
                         MoveTo::create(1, Vec2(350, 250)), MoveTo::create(0.7f, Vec2(550, 250)),
                         Hide::create(), Place::create(kHandHintStart), Show::create())));
}

void Hand_Viwe::onKeyReleased(KeyCode code, Event*) {
    // Other keys have no effect here; just the back key shuts off touches and leaves for the level
    // screen.
    if (code != KeyCode::Back)
        return;
    // Touches that reach the scene before the fade begins (the same frame)
    // must not start anything, above all not the way on to the decoration
    // scene with its advertisement.
    setTouchOff();
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}
