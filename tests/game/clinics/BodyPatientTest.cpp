/*
 * Checks the patients that Body_Patient::create builds for each clinic and decoration scene:
 * skeleton, placement, hidden slots, start animation and log output. A table with one row per
 * scene is flattened into one case per patient, and two parameterised tests run over those cases.
 * Further tests pin the slot groups, the reaction flag kept in the node's tag, and PatientMood,
 * which works on top of that flag. The last part reaches a patient through Color_View instead.
 * Patients hang under one holder in a running scene, so that harness.runFor moves their animations
 * on.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "clinics/Body_Patient.h"
#include "clinics/Color_View.h"
#include "clinics/PatientMood.h"
#include "core/mHelper.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

using engine::SkeletonAnimation;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

/// The slots of `names` whose alpha is not `alpha`.
std::vector<std::string> slotsNotAt(SkeletonAnimation* skeleton,
                                    const std::vector<std::string>& names, float alpha) {
    // Returns the names that are off instead of a yes or no; callers expect an empty list.
    std::vector<std::string> off;
    for (const std::string& name : names) {
        // An exact comparison is enough, since callers only ask for 0 or 1.
        if (mHelper::GetItemOpacity(skeleton, name) != alpha)
            off.push_back(name);
    }
    return off;
}

/// Every slot the skeleton has whose alpha is not 1.
std::vector<std::string> hiddenSlots(SkeletonAnimation* skeleton) {
    // The list follows the skeleton's own slot order. Some tests compare it unsorted with a slot
    // group and so rely on both orders agreeing; the placement test sorts both sides first.
    std::vector<std::string> hidden;
    for (const auto& slot : skeleton->getSkeleton().getSlots()) {
        // Anything short of full alpha counts, so a half-faded slot is listed as hidden too.
        if (slot.getColor().a != 1.0f)
            hidden.push_back(slot.getName());
    }
    return hidden;
}

std::string playing(SkeletonAnimation* skeleton) {
    // Track 0 may have no entry, or an entry without an animation. Both count as nothing playing,
    // which is how a patient standing in its setup pose shows up.
    const engine::TrackEntry* entry = skeleton->getCurrent(0);
    return entry && entry->animation ? entry->animation->getName() : "";
}

/// A running scene holding the patients, so that their animations advance.
class BodyPatientTest : public GameTest {
protected:
    // `holder` has a default initialiser and so exists before this body runs. It joins the scene
    // before the scene starts, and patients are added later, while the scene is running.
    BodyPatientTest() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(holder.get());
        harness.runScene(scene);
    }

    // Patients made in one test all stay under the same holder; each test looks at its own through
    // the returned pointer.
    SkeletonAnimation* make(Patient_Scene scene, int patient) {
        return Body_Patient::create(holder.get(), scene, patient);
    }

    engine::RefPtr<engine::Node> holder{engine::Node::create()};
};

// --- skeleton, placement, start slots and start animation, per scene ------------

/// Which slots a scene hides at start.
enum class Hidden { Nothing, EyeClinic, Standard, StandardAndExpressions };

// Builds the expectation from the slot groups of Body_Patient, so it checks which groups a scene
// hides, not what they contain; SlotGroupsNameTheFrontViewSlots pins the contents. The eye clinic
// comes to 11 + 17 = 28 names, the standard set to 38, and with the expressions to 41.
std::vector<std::string> expectedHidden(Hidden hidden) {
    std::vector<std::string> slots;
    auto add = [&slots](const std::vector<std::string>& group) {
        slots.insert(slots.end(), group.begin(), group.end());
    };
    switch (hidden) {
        case Hidden::Nothing:
            break;
        case Hidden::EyeClinic:
            add(Body_Patient::secondSetEyeSlots());
            add(Body_Patient::glassesSlots());
            break;
        case Hidden::Standard:
            add(Body_Patient::standardHiddenSlots());
            break;
        case Hidden::StandardAndExpressions:
            add(Body_Patient::standardHiddenSlots());
            add(Body_Patient::expressionSlots());
            break;
    }
    // Sorted to match the caller, which sorts the slots it finds, so that group order plays no
    // part.
    std::sort(slots.begin(), slots.end());
    return slots;
}

/// One scene's row of the patient table: patients 1 to 4.
struct SceneRow {
    // Becomes part of the test name, as in "eye_1", so it may hold only letters, digits and
    // underscores.
    const char* label;
    Patient_Scene scene;
    // Index 0 is patient 1, here and in the other arrays of the row.
    std::array<const char*, 4> skeletons;
    std::array<Body_Patient::Placement, 4> placements;
    std::array<const char*, 4> startAnimations;  ///< "" for none
    std::array<Hidden, 4> hidden;
    // Whether creating the patient writes its animation list to the log.
    bool logsAnimations;
};

constexpr std::array<const char*, 4> kFront{"Eye_Girl_1.json", "Girl_2_f.json", "B_1.json",
                                            "Front.json"};
// Differs from kFront only for patient 1, who has a skeleton of her own in the foot scenes.
constexpr std::array<const char*, 4> kFootScenes{"Girl_1.json", "Girl_2_f.json", "B_1.json",
                                                 "Front.json"};
constexpr std::array<const char*, 4> kSide{"Side_girl2.json", "2_g.json", "2.json", "S_b_1.json"};
constexpr std::array<const char*, 4> kNone{"", "", "", ""};
// Scale first, then position. The eye clinic and the face decoration share these places, so a
// change here moves the expectation for both.
const std::array<Body_Patient::Placement, 4> kEyePlaces{{
    {1.57f, {420, -800}},
    {1.0f, {400, -700}},
    {0.96f, {390, -850}},
    {1.5f, {370, -450}},
}};
const std::array<Body_Patient::Placement, 4> kFootPlaces{{
    {1.0f, {745, -80}},
    {0.65f, {745, -70}},
    {0.6f, {745, -110}},
    {1.17f, {745, -100}},
}};
const std::array<Body_Patient::Placement, 4> kEarPlaces{{
    {1.3f, {408, -1650}},
    {1.3f, {288, -1850}},
    {1.55f, {570, -1935}},
    {1.32f, {500, -1835}},
}};
constexpr std::array<Hidden, 4> kAllStandard{Hidden::Standard, Hidden::Standard, Hidden::Standard,
                                             Hidden::Standard};
// Patient 1 hides nothing here because she uses Girl_1.json; the other three keep their front
// skeletons and the standard set.
constexpr std::array<Hidden, 4> kFootHidden{Hidden::Nothing, Hidden::Standard, Hidden::Standard,
                                            Hidden::Standard};
constexpr std::array<Hidden, 4> kNothing{Hidden::Nothing, Hidden::Nothing, Hidden::Nothing,
                                         Hidden::Nothing};

// Built on the first call and kept, so the returned reference stays valid. The irregular entries
// are expected behaviour: patient 3 keeps the expression slots in the nose clinic, patient 2 has
// no start animation in the face decoration, and patient 4's animation there is spelled "Movement"
// with a capital M. Evening them out would make the tests fail.
const std::vector<SceneRow>& sceneTable() {
    static const std::vector<SceneRow> rows{
        {"eye",
         Patient_Scene::Eye,
         kFront,
         kEyePlaces,
         {"Idle_Without_EB", "Idle_Without_EB", "Idle_Without_EB", "Idle_Without_EB"},
         {Hidden::EyeClinic, Hidden::EyeClinic, Hidden::EyeClinic, Hidden::EyeClinic},
         true},
        {"nose",
         Patient_Scene::Nose,
         kFront,
         {{{1.57f, {420, -800}}, {1.0f, {390, -705}}, {0.96f, {385, -850}}, {1.5f, {360, -590}}}},
         kNone,
         {Hidden::StandardAndExpressions, Hidden::StandardAndExpressions, Hidden::Standard,
          Hidden::StandardAndExpressions},
         true},
        {"hand",
         Patient_Scene::Hand,
         kFront,
         {{{1.0f, {85.5f, -299}},
           {0.65f, {85.5f, -299}},
           {0.6f, {85.5f, -299}},
           {1.17f, {85.5f, -299}}}},
         kNone,
         kAllStandard,
         true},
        {"foot", Patient_Scene::Foot, kFootScenes, kFootPlaces, kNone, kFootHidden, false},
        {"ear",
         Patient_Scene::Ear,
         kSide,
         kEarPlaces,
         {"Idle_W_Movement", "Idle_W_Movement", "Idle_W_Movement", "Idle_W_Movement"},
         kNothing,
         true},
        {"color_foot_hand", Patient_Scene::Color_Foot_Hand, kFootScenes, kFootPlaces, kNone,
         kFootHidden, true},
        {"color_ear",
         Patient_Scene::Color_Ear,
         kSide,
         kEarPlaces,
         {"Idle_W_Movement", "Idle_W_Movement", "Idle_W_Movement", "Idle_W_Movement"},
         kNothing,
         true},
        {"color_face",
         Patient_Scene::Color_Face,
         kFront,
         kEyePlaces,
         {"Idle_Without_movement", "", "Idle_Without_movement", "Idle_Without_Movement"},
         kAllStandard,
         true},
    };
    return rows;
}

// One patient in one scene: a single column of a SceneRow, with the label extended by the patient
// number.
struct PlacementCase {
    std::string label;
    Patient_Scene scene;
    int patient;
    const char* skeleton;
    float scale;
    Vec2 position;
    const char* startAnimation;
    Hidden hidden;
    bool logsAnimations;
};

// Eight scenes with four patients each give 32 cases, and two more use patient numbers outside the
// range.
std::vector<PlacementCase> placementCases() {
    std::vector<PlacementCase> cases;
    for (const SceneRow& row : sceneTable()) {
        for (size_t i = 0; i < 4; ++i) {
            // The arrays count from 0 and patients from 1, so index 3 of the ear row becomes
            // "ear_4", patient 4 at scale 1.32.
            cases.push_back({std::string(row.label) + "_" + std::to_string(i + 1), row.scene,
                             static_cast<int>(i) + 1, row.skeletons[i], row.placements[i].scale,
                             row.placements[i].position, row.startAnimations[i], row.hidden[i],
                             row.logsAnimations});
        }
    }
    // Numbers outside 1 to 4 take the nearest patient.
    cases.push_back({"ear_above_range",
                     Patient_Scene::Ear,
                     7,
                     "S_b_1.json",
                     1.32f,
                     {500, -1835},
                     "Idle_W_Movement",
                     Hidden::Nothing,
                     true});
    // Patient 0 must come out exactly like patient 1 of the face decoration, just as 7 above gives
    // patient 4 of the ear clinic.
    cases.push_back({"face_below_range",
                     Patient_Scene::Color_Face,
                     0,
                     "Eye_Girl_1.json",
                     1.57f,
                     {420, -800},
                     "Idle_Without_movement",
                     Hidden::Standard,
                     true});
    return cases;
}

// The fixture already derives from the game test base, so the parameter is mixed in through
// WithParamInterface instead of TestWithParam.
class BodyPatientPlacement : public BodyPatientTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

// The position is compared as the node stores it, relative to the holder; the scale must be the
// same on both axes.
TEST_P(BodyPatientPlacement, LoadsTheFamilySkeletonScaledAndPlaced) {
    const PlacementCase& c = GetParam();
    SkeletonAnimation* patient = make(c.scene, c.patient);

    EXPECT_EQ(patient->getSkeletonData()->getName(), c.skeleton);
    EXPECT_FLOAT_EQ(patient->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(patient->getScaleY(), c.scale);
    EXPECT_EQ(patient->getPosition(), c.position);
    EXPECT_EQ(patient->getParent(), holder.get());
    EXPECT_EQ(patient->getLocalZOrder(), 0);
    EXPECT_TRUE(harness.unknownAssets().empty());
}

TEST_P(BodyPatientPlacement, HidesItsStartSlotsAndQueuesItsStartAnimation) {
    const PlacementCase& c = GetParam();
    // The last check also expects lines to be absent for the foot clinic, so anything logged
    // earlier must go first.
    harness.clearLog();
    SkeletonAnimation* patient = make(c.scene, c.patient);

    std::vector<std::string> hidden = hiddenSlots(patient);
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, expectedHidden(c.hidden));

    EXPECT_EQ(playing(patient), c.startAnimation);
    // Tests the first character. A patient without a start animation may have no entry on track 0,
    // so the lines inside must not run for it.
    if (*c.startAnimation) {
        EXPECT_TRUE(patient->getCurrent(0)->loop);
        // No delay: the animation starts at once and does not wait behind another.
        EXPECT_FLOAT_EQ(patient->getCurrent(0)->delay, 0);
    }
    // One line per animation of the skeleton, each family has "... 2.00".
    const std::string idle =
        patient->getSkeletonData()->findAnimation("Idle") ? "Idle" : "Idle_W_Movement";
    // Compared with the flag in both directions: the foot clinic fails if it does log. Side-view
    // skeletons have no "Idle", so their line is looked for under "Idle_W_Movement".
    EXPECT_EQ(harness.logged(idle + " -> duration 2.00 "), c.logsAnimations);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BodyPatientPlacement, ::testing::ValuesIn(placementCases()),
                         [](const auto& p) { return p.param.label; });

// The names are written out here because the other tests take them from Body_Patient and would
// follow any change without noticing. They have to match the slots of the skeleton files letter
// for letter, uneven spellings included.
TEST_F(BodyPatientTest, SlotGroupsNameTheFrontViewSlots) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(Body_Patient::firstSetEyeSlots(),
              (Names{"Left_tear", "R_tear", "Left_injury", "Right_injury", "Left_twizer_dirt",
                     "Right_twizer_dirt", "l_eyepart", "r_eyepart", "Left_cotton_dirt",
                     "Right_cotton_dirt"}));
    EXPECT_EQ(
        Body_Patient::secondSetEyeSlots(),
        (Names{"Left_e_r", "Right_e_r", "Left_Injection_dust", "R_injection_dust", "White_dust_l",
               "R_white_dust", "Laser_dirt_l", "Laser_dirt_r", "G_10", "G_3_5", "G_1_11"}));
    EXPECT_EQ(Body_Patient::glassesSlots(),
              (Names{"Glass_machine", "Glass", "Glass_r", "Glass_black", "Glass_B_r", "Glass_1",
                     "Glass_1_r", "Glass_2", "Glass_2_r", "Glass_3", "Glass_3_r", "Glass_4",
                     "Glass_4_r", "Glass_5", "Glass_5_r", "Glass_6", "Glass_6_r"}));
    EXPECT_EQ(Body_Patient::expressionSlots(), (Names{"Pain_r", "Sad_l", "Sad_r"}));

    // The standard set is the three groups joined in this order, 10 + 11 + 17 = 38 names.
    // Comparing vectors checks the order as well, and the expression slots are not part of it.
    Names standard = Body_Patient::firstSetEyeSlots();
    standard.insert(standard.end(), Body_Patient::secondSetEyeSlots().begin(),
                    Body_Patient::secondSetEyeSlots().end());
    standard.insert(standard.end(), Body_Patient::glassesSlots().begin(),
                    Body_Patient::glassesSlots().end());
    EXPECT_EQ(Body_Patient::standardHiddenSlots(), standard);
}

// Levels 1 and 2 share one scene. Level 4 and the out-of-range 0 give no value, so a caller has to
// check before using the result.
TEST_F(BodyPatientTest, DecorationVariantsFollowCurrentLavel) {
    EXPECT_EQ(Body_Patient::colorScene(1), Patient_Scene::Color_Foot_Hand);
    EXPECT_EQ(Body_Patient::colorScene(2), Patient_Scene::Color_Foot_Hand);
    EXPECT_EQ(Body_Patient::colorScene(3), Patient_Scene::Color_Ear);
    EXPECT_EQ(Body_Patient::colorScene(5), Patient_Scene::Color_Face);
    EXPECT_FALSE(Body_Patient::colorScene(4).has_value());
    EXPECT_FALSE(Body_Patient::colorScene(0).has_value());
}

// --- slots hidden at start ----------------------------------------------------

TEST_F(BodyPatientTest, PatientOneInTheFootScenesHidesNoSlot) {
    for (Patient_Scene scene : {Patient_Scene::Foot, Patient_Scene::Color_Foot_Hand}) {
        SkeletonAnimation* patient = make(scene, 1);
        ASSERT_EQ(patient->getSkeletonData()->getName(), "Girl_1.json");
        // Makes sure the skeleton has slots at all; otherwise the empty list below would prove
        // nothing.
        EXPECT_FALSE(patient->getSkeleton().getSlots().empty());
        EXPECT_TRUE(hiddenSlots(patient).empty());
    }
}

TEST_F(BodyPatientTest, OtherPatientsInTheFootScenesHideExactlyTheStandardSet) {
    for (int number = 2; number <= 4; ++number) {
        SkeletonAnimation* patient = make(Patient_Scene::Color_Foot_Hand, number);
        // Compared without sorting, so the group order must also be the slot order of these
        // skeletons.
        EXPECT_EQ(hiddenSlots(patient), Body_Patient::standardHiddenSlots()) << number;
    }
}

TEST_F(BodyPatientTest, NoseClinicKeepsTheExpressionSlotsOfPatientThreeOnly) {
    for (int number = 1; number <= 4; ++number) {
        SkeletonAnimation* patient = make(Patient_Scene::Nose, number);
        const auto& expressions = Body_Patient::expressionSlots();
        EXPECT_TRUE(slotsNotAt(patient, Body_Patient::standardHiddenSlots(), 0).empty()) << number;
        // Patient 3's expression slots must be fully visible, not merely left out of the hidden
        // set.
        if (number == 3) {
            EXPECT_TRUE(slotsNotAt(patient, expressions, 1).empty());
        } else {
            EXPECT_TRUE(slotsNotAt(patient, expressions, 0).empty()) << number;
        }
    }
}

// Of the standard set, the eye clinic hides only the second set and the glasses. The first set and
// the expressions must stay at full alpha.
TEST_F(BodyPatientTest, EyeClinicLeavesTheFirstSetOfProblemsVisible) {
    SkeletonAnimation* patient = make(Patient_Scene::Eye, 2);
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::firstSetEyeSlots(), 1).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::secondSetEyeSlots(), 0).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::glassesSlots(), 0).empty());
    EXPECT_TRUE(slotsNotAt(patient, Body_Patient::expressionSlots(), 1).empty());
}

TEST_F(BodyPatientTest, SideViewsHideNothing) {
    for (Patient_Scene scene : {Patient_Scene::Ear, Patient_Scene::Color_Ear}) {
        SkeletonAnimation* patient = make(scene, 4);
        EXPECT_TRUE(hiddenSlots(patient).empty());
    }
}

// --- start animations and the log ---------------------------------------------

TEST_F(BodyPatientTest, StartAnimationsLoopOnTrackZero) {
    struct Case {
        Patient_Scene scene;
        int patient;
        const char* animation;
    };
    const Case cases[] = {
        {Patient_Scene::Eye, 1, "Idle_Without_EB"},
        {Patient_Scene::Ear, 2, "Idle_W_Movement"},
        {Patient_Scene::Color_Ear, 3, "Idle_W_Movement"},
        {Patient_Scene::Nose, 1, ""},
        // The hand and foot clinics start their idle themselves.
        {Patient_Scene::Hand, 1, ""},
        {Patient_Scene::Foot, 2, ""},
        {Patient_Scene::Color_Foot_Hand, 2, ""},
    };
    for (const Case& c : cases) {
        // Patients pile up in the holder during the loop, but each has its own track 0, so earlier
        // ones do not disturb the check.
        SkeletonAnimation* patient = make(c.scene, c.patient);
        EXPECT_EQ(playing(patient), c.animation) << static_cast<int>(c.scene);
        if (*c.animation) {
            EXPECT_TRUE(patient->getCurrent(0)->loop);
        }
    }
}

TEST_F(BodyPatientTest, EverySceneButTheFootClinicListsTheAnimations) {
    // The foot clinic has to come first: once another scene has logged its list, the absence of
    // the line could no longer be shown.
    make(Patient_Scene::Foot, 2);
    EXPECT_FALSE(harness.logged("Idle -> duration 2.00 "));

    make(Patient_Scene::Hand, 2);
    EXPECT_TRUE(harness.logged("Idle -> duration 2.00 "));
    // A second animation with a different length shows that the list goes beyond the idle and
    // gives each its own duration.
    EXPECT_TRUE(harness.logged("Pain -> duration 1.50 "));

    harness.clearLog();
    make(Patient_Scene::Color_Ear, 1);
    EXPECT_TRUE(harness.logged("Idle_W_Movement -> duration 2.00 "));
}

// --- the reaction flag ---------------------------------------------------------

TEST_F(BodyPatientTest, AReactionIsQueuedOnceUntilTheIdleIsBack) {
    // The foot clinic starts no animation, so whatever plays on track 0 below was put there by the
    // reaction.
    SkeletonAnimation* patient = make(Patient_Scene::Foot, 2);
    // A new patient carries tag -1, which is neither kIdle nor kReacting, and a reaction is
    // accepted from that state.
    ASSERT_EQ(patient->getTag(), -1);

    EXPECT_TRUE(Body_Patient::startReaction(patient, "Sad"));
    EXPECT_EQ(patient->getTag(), Body_Patient::kReacting);
    EXPECT_EQ(playing(patient), "Sad");
    EXPECT_TRUE(patient->getCurrent(0)->loop);

    harness.runFor(0.5f);
    const float played = patient->getCurrent(0)->trackTime;
    // Slightly less than the 0.5 s that ran, to leave room for the first frame. It must be well
    // above 0, or the check for a restart below could not tell the difference.
    ASSERT_GT(played, 0.4f);
    // A second move while reacting neither restarts nor replaces the reaction.
    EXPECT_FALSE(Body_Patient::startReaction(patient, "Pain"));
    EXPECT_EQ(playing(patient), "Sad");
    // A restart under the same name would pass the name check, but would set this time back to 0.
    EXPECT_FLOAT_EQ(patient->getCurrent(0)->trackTime, played);

    // Resets the tag as well as the animation; without that the next startReaction would still be
    // refused.
    Body_Patient::returnToIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);
    EXPECT_EQ(playing(patient), "Idle");
    EXPECT_TRUE(Body_Patient::startReaction(patient, "Pain"));
    EXPECT_EQ(playing(patient), "Pain");
}

TEST_F(BodyPatientTest, SideViewReturnsToItsOwnIdle) {
    SkeletonAnimation* patient = make(Patient_Scene::Ear, 1);
    ASSERT_TRUE(Body_Patient::startReaction(patient, "Sad_W_Movement"));
    // The family chooses the idle to return to; passing Front would ask a side-view skeleton for
    // "Idle", which it does not have.
    Body_Patient::returnToIdle(patient, Body_Patient::family(Patient_Scene::Ear, 1));
    EXPECT_EQ(playing(patient), "Idle_W_Movement");
    EXPECT_TRUE(patient->getCurrent(0)->loop);
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);
}

TEST_F(BodyPatientTest, IdleUnlessIdleStartsANewSkeletonButLeavesAnIdleOneAlone) {
    SkeletonAnimation* patient = make(Patient_Scene::Hand, 1);
    // A new skeleton carries -1, not 0: the set-up's call does start the idle.
    Body_Patient::returnToIdleUnlessIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(playing(patient), "Idle");
    EXPECT_EQ(patient->getTag(), Body_Patient::kIdle);

    // Changes the animation without touching the tag. The call below decides by the tag, not by
    // what is playing, so it leaves "Idle_EB" running.
    patient->setAnimation(0, "Idle_EB", true);
    Body_Patient::returnToIdleUnlessIdle(patient, Body_Patient::Family::Front);
    EXPECT_EQ(playing(patient), "Idle_EB");
}

TEST_F(BodyPatientTest, AnExpressionReplacesWhatWasHeldAndSilencesTheLastVoice) {
    PatientMood mood(make(Patient_Scene::Hand, 1), Body_Patient::Family::Front);
    // Puts the patient into a held reaction first, so that express below has something to replace.
    ASSERT_TRUE(mood.hold("Sad"));
    mood.speak("tapbutton.mp3");
    // Kept in a variable because express sets the mood's own number back to 0, and the old sound
    // is still to be checked.
    const unsigned voice = mood.voiceSound();
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(voice));

    // Unlike hold, express goes through while the patient is reacting, and leaves the flag set.
    mood.express("Pain", "Sad");
    EXPECT_FALSE(audio->isEffectPlaying(voice));
    EXPECT_EQ(mood.voiceSound(), 0u);
    EXPECT_TRUE(mood.isReacting());
    EXPECT_EQ(playing(mood.patient()), "Pain");
    EXPECT_FALSE(mood.patient()->getCurrent(0)->loop) << "the first part plays once";
    EXPECT_FALSE(mood.hold("Idle_EB")) << "held until the idle is back";

    mood.backToIdle();
    EXPECT_EQ(playing(mood.patient()), "Idle");
    EXPECT_FALSE(mood.isReacting());
}

TEST_F(BodyPatientTest, ShortReactionsWaitForTheCooldown) {
    PatientMood mood(make(Patient_Scene::Hand, 1), Body_Patient::Family::Front);
    ASSERT_TRUE(mood.hold("Sad"));
    // Gets past the held "Sad", where a further hold would be refused. Passing true clears the
    // reaction flag as well.
    EXPECT_TRUE(mood.reactWithCooldown("Pain", true));
    EXPECT_FALSE(mood.isReacting()) << "the cleared flag lets the next expression in";
    // The flag is already clear, so it is the cooldown that refuses this one, and "Pain" keeps
    // playing.
    EXPECT_FALSE(mood.reactWithCooldown("Sad", false));
    EXPECT_EQ(playing(mood.patient()), "Pain");
    // A little longer than the cooldown, so that rounding to whole frames cannot leave it just
    // short.
    harness.runFor(PatientMood::kCooldownSeconds + 0.05f);
    EXPECT_TRUE(mood.reactWithCooldown("Sad", false));
}

// --- the patient of the face decoration, end to end ----------------------------

struct FaceCase {
    int patient;
    const char* animation;
};

// Builds on GameTest directly, because here Color_View creates the patient and no holder is
// needed.
class BodyPatientFaceDecoration : public GameTest,
                                  public ::testing::WithParamInterface<FaceCase> {};

TEST_P(BodyPatientFaceDecoration, PlaysItsIdleOrStandsInTheSetUpPose) {
    // Both globals must be set before createScene, since they choose what the view builds: level 5
    // stands for the face decoration, as colorScene(5) shows.
    Current_Lavel = 5;
    Selected_Charater = GetParam().patient;
    harness.runScene(Color_View::createScene());
    auto* view = harness.layer<Color_View>();
    ASSERT_NE(view, nullptr);
    SkeletonAnimation* patient = view->getCharSkeleton();
    ASSERT_NE(patient, nullptr);

    EXPECT_EQ(playing(patient), GetParam().animation);
    // The view must leave the start slots as Body_Patient set them; this comparison, too, depends
    // on slot order.
    EXPECT_EQ(hiddenSlots(patient), Body_Patient::standardHiddenSlots());
}

// Patient 2 has no start animation and stands in the setup pose; the other three loop their own
// idle, with patient 4's spelling as in the scene table.
INSTANTIATE_TEST_SUITE_P(Patients, BodyPatientFaceDecoration,
                         ::testing::Values(FaceCase{1, "Idle_Without_movement"}, FaceCase{2, ""},
                                           FaceCase{3, "Idle_Without_movement"},
                                           FaceCase{4, "Idle_Without_Movement"}),
                         [](const auto& p) {
                             return "patient_" + std::to_string(p.param.patient);
                         });

}  // namespace
