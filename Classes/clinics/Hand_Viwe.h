#pragma once

#include <array>
#include <string>
#include <vector>

#include "clinics/BandageChooser.h"
#include "clinics/ClinicScene.h"
#include "clinics/PopupLayer.h"

namespace engine {
class Layer;
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The hand clinic. The patient's hand fills the screen, first the back of
/// it, from step 7 on the palm; eight steps each slide two or three tools
/// into the panel, and a tool works while it is dragged over its targets.
/// After the Next of step 8 the visit goes on to the decoration scene.
///
/// The tools are the rows of one table (`Hand_Tool` names them); what is
/// left here are the rules no kind of work covers: the steamer's smoke, the
/// masks' finish, the magnifier pop-up with its gel and ice, the tweezers
/// and their jar, the dropper and the band-aid chooser.
///
/// State lives largely in the nodes: a panel tool at opacity 255 can be
/// picked and at 150 is done or locked; a treated target has tag 1 or has
/// been rubbed away to opacity 0; a delay running on the background is the
/// input lock; `Dark_Cover` above opacity 0 means the magnifier pop-up or
/// the band-aid chooser is open.
class Hand_Viwe : public ClinicScene {
public:
    static constexpr int kBackTools = 14;
    static constexpr int kPalmTools = 5;
    /// `Selected_Tool` values of the two tools inside the magnifier pop-up.
    static constexpr int kGelTool = 15;
    static constexpr int kIceTool = 16;
    static constexpr int kSteps = 8;
    static constexpr int kTreated = 1;

    /// The rows of the tool table: the back tools 1 to 14, the two tools of
    /// the magnifier pop-up (15 and 16), then the palm tools 1 to 5.
    enum Hand_Tool : int {
        Laser,
        Scissors,
        Steamer,
        Skin_Lifter,
        Pink_Brush,
        Magnifier,
        Pimple_Squeezer,
        Gel_Tube,
        Needle_Puller,
        Cotton,
        Cream_Tube,
        Tweezers,
        Yellow_Brush,
        Nail_Clipper,
        Popup_Gel,
        Popup_Ice,
        Ice_Pack,
        Band_Aids,
        Dropper,
        Cooler,
        Plucker,
        Tool_Rows,
    };

    static engine::Scene* createScene();
    static Hand_Viwe* create();
    static const std::vector<Clinic_Tool>& toolTable();
    /// The row of back tool `number` (1 to 14, the gel 15, the ice 16).
    static int backTool(int number) { return number - 1; }
    /// The row of palm tool `number` (1 to 5).
    static int palmTool(int number) { return Ice_Pack + number - 1; }

    Hand_Viwe() = default;
    ~Hand_Viwe() override;
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Hides every target on the back of the hand.
    void HideFun();
    /// Shows the two injured fingers and the wounds of the palm.
    void ShowFrontHand();
    /// Clears the mark on the mask brush overlay.
    void Reset();
    /// The advertisement, `Current_Lavel` 2, and the decoration scene.
    void Next_Actions();

    // --- for tests and tools -------------------------------------------------
    /// The back or pop-up tool in hand (1 to 16), 0 for none.
    int getSelectedTool() const;
    /// The palm tool in hand (1 to 5), 0 for none.
    int getFrontTool() const;
    int getFingerA() const { return Finger_A; }
    int getFingerB() const { return Finger_B; }
    int getBandageSlot() const { return Bandage_Slot; }
    /// Treated targets of back tool 1 to 14, or of the gel (15).
    int getToolCount(int tool) const { return targetsOf(backTool(tool)).count(); }
    int getFrontCount(int tool) const { return targetsOf(palmTool(tool)).count(); }

    engine::Sprite* getBackground() const { return Hand_Bg; }
    engine::Sprite* getBackHand() const { return Back_Hand; }
    engine::Sprite* getFrontHand() const { return Front_Hand; }
    engine::Sprite* getPanelTool(int tool) const { return panelTool(backTool(tool)); }
    engine::Sprite* getDragTool(int tool) const { return dragTool(backTool(tool)); }
    engine::Sprite* getFrontPanelTool(int tool) const { return panelTool(palmTool(tool)); }
    engine::Sprite* getFrontDragTool(int tool) const { return dragTool(palmTool(tool)); }
    engine::Sprite* getMaskBrushOverlay() const { return Mask_Brush_Overlay; }
    engine::Sprite* getYellowOverlay() const { return Yellow_Overlay; }
    /// The ring hints of tool 1 to 14, the gel (15) or the ice (16).
    const RingHints& getRings(int tool) const { return targetsOf(backTool(tool)).rings(); }

    using Sprites = std::vector<engine::Sprite*>;
    engine::Sprite* getBigDirt() const { return Big_Dirt; }
    engine::Sprite* getSteamSmoke() const { return Steam_Smoke; }
    engine::Sprite* getMaskDirt() const { return Mask_Dirt; }
    const Sprites& getNails() const { return group("nails").sprites(); }
    const Sprites& getFingerInjuries() const { return group("fingers").sprites(); }
    const Sprites& getNeedleMarks() const { return group("needle marks").sprites(); }
    const Sprites& getSkinMarks() const { return group("skin marks").sprites(); }
    const Sprites& getSteamSpots() const { return group("steam spots").sprites(); }
    const Sprites& getCreamMarks() const { return group("cream marks").sprites(); }
    const Sprites& getGelMarks() const { return group("gel marks").sprites(); }
    const Sprites& getGelBlobs() const { return group("gel blobs").sprites(); }
    const Sprites& getPimples() const { return group("pimples").sprites(); }
    const Sprites& getScissorMarks() const { return group("scissor marks").sprites(); }
    const Sprites& getBugs() const { return group("bugs").sprites(); }
    const Sprites& getCottonMarks() const { return group("cotton marks").sprites(); }
    const Sprites& getBandageWounds() const { return group("bandage wounds").sprites(); }
    const Sprites& getDropWounds() const { return group("drop wounds").sprites(); }
    const Sprites& getIceWounds() const { return group("ice wounds").sprites(); }
    const Sprites& getPluckWounds() const { return group("pluck wounds").sprites(); }
    const std::array<engine::Sprite*, 3>& getDrops() const { return Drops; }
    engine::Sprite* getPinkMask() const { return Pink_Mask; }
    engine::Sprite* getYellowMask() const { return Yellow_Mask; }
    engine::Sprite* getBugJar() const { return Bug_Jar; }
    const std::array<engine::Sprite*, 2>& getJarBugs() const { return Jar_Bugs; }
    engine::Sprite* getHeldBug() const { return Held_Bug; }

    engine::Sprite* getDarkCover() const { return Dark_Cover; }
    engine::Layer* getGlassPopup() const { return Glass_Popup; }
    engine::Sprite* getGelThumb() const { return Gel_Thumb; }
    engine::Sprite* getIceThumb() const { return Ice_Thumb; }
    engine::Sprite* getCloseButton() const { return Close_Button; }
    engine::Sprite* getPopupTip() const { return Popup_Tip; }
    const Sprites& getGerms() const { return group("germs").sprites(); }
    engine::Sprite* getZoomedDirt() const { return Zoomed_Dirt; }
    engine::Sprite* getGelBrush() const { return Gel_Brush; }
    engine::Sprite* getIceCube() const { return Ice_Cube; }
    engine::Layer* getBandageChooser() const { return Bandage_Chooser.getLayer(); }
    const std::array<engine::Sprite*, 9>& getBandageDesigns() const {
        return Bandage_Chooser.getDesigns();
    }
    const Sprites& getPlacedBandages() const { return group("placed bandages").sprites(); }

private:
    // Building, in the order of init.
    void addTargets();
    void addPalmTargets();
    void addPanelExtras();
    void addDragImageParts();
    void addMasksAndJar();
    void addGlassPopup();
    void addBandageChooser();

    // The protocol's hooks.
    bool touchCovered() override;
    void onTouchLifted() override;
    void onPicked(int tool) override;
    engine::Node* liftedOf(int tool) const override;
    void beforeWork(int tool) override;
    void workCustom(int tool) override;
    void onTargetTreated(int tool, size_t index) override;
    void onFilled(int tool, engine::Sprite* target) override;
    void beforeFinish(int tool) override;
    bool finishCustom(int tool) override;
    void afterFinish(int tool) override;
    void onReleased(int tool) override;
    void onUnlocked(int tool) override;
    void onStepStart(int step) override;
    void onStepDone(int step) override;
    void onNextPressed(int step) override;
    void leaveTreatment() override;
    void startHandHint() override;

    // The custom tools.
    void touchPopupControls();
    void steamSmoke();
    void pluckBugs();
    /// The tweezers let go of the bug they hold; true when it was the last.
    bool dropHeldBug();
    void finishTweezers(const char* burst);

    // The magnifier pop-up and the band-aid chooser.
    void openMagnifier();
    void closeMagnifier(float seconds);
    void finishGelJob();
    void finishIceJob();
    void finishMagnifierIfBothDone();
    void openBandageChooser(int slot);
    void chooseBandage();

    engine::Sprite* Hand_Bg = nullptr;
    engine::Sprite* Back_Hand = nullptr;
    engine::Sprite* Front_Hand = nullptr;

    engine::Sprite* Big_Dirt = nullptr;
    engine::Sprite* Steam_Smoke = nullptr;
    engine::Sprite* Mask_Dirt = nullptr;
    engine::ParticleSystem* Magnifier_Ring = nullptr;

    engine::ParticleSystem* Ice_Smoke = nullptr;
    std::array<engine::Sprite*, 3> Drops{};
    engine::Sprite* Gel_Squeeze = nullptr;
    engine::Sprite* Held_Bug = nullptr;
    engine::Sprite* Mask_Brush_Overlay = nullptr;
    engine::Sprite* Yellow_Overlay = nullptr;
    engine::Sprite* Pink_Mask = nullptr;
    engine::Sprite* Yellow_Mask = nullptr;
    engine::Sprite* Bug_Jar = nullptr;
    std::array<engine::Sprite*, 2> Jar_Bugs{};

    // The magnifier pop-up.
    engine::Sprite* Dark_Cover = nullptr;
    PopupLayer* Glass_Popup = nullptr;
    engine::Sprite* Gel_Thumb = nullptr;
    engine::Sprite* Gel_Thumb_Brush = nullptr;
    engine::Sprite* Ice_Thumb = nullptr;
    engine::Sprite* Close_Button = nullptr;
    engine::Sprite* Popup_Tip = nullptr;
    engine::Sprite* Zoomed_Dirt = nullptr;
    engine::Sprite* Gel_Brush = nullptr;
    engine::Sprite* Ice_Cube = nullptr;

    // The band-aid chooser.
    BandageChooser Bandage_Chooser;

    int Finger_A = 0;
    int Finger_B = 0;
    int Bandage_Slot = 1;
    /// The touch in progress began while `Dark_Cover` was up.
    bool Touch_Began_Covered = false;
};
