#pragma once

#include <array>
#include <string>

#include "clinics/LoopingSound.h"
#include "clinics/RingHints.h"
#include "clinics/StepTracker.h"
#include "clinics/ToolFinisher.h"
#include "core/SceneBase.h"

namespace engine {
class Layer;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class Setting_panel;

/// The hand clinic. The patient's hand fills the screen, first the back of
/// it, from step 7 on the palm; eight steps each slide two or three tools
/// into the panel, and a tool works while it is dragged over its targets.
/// After the Next of step 8 the visit goes on to the decoration scene.
///
/// State lives largely in the nodes: a panel tool at opacity 255 can be
/// picked and at 150 is done or locked; a treated target has tag 1 or has
/// been rubbed away to opacity 0; a delay running on the background is the
/// input lock; `Dark_Cover` above opacity 0 means the magnifier pop-up or
/// the band-aid chooser is open.
class Hand_Viwe : public SceneBase {
public:
    static constexpr int kBackTools = 14;
    static constexpr int kPalmTools = 5;
    /// `Selected_Tool` values of the two tools inside the magnifier pop-up.
    static constexpr int kGelTool = 15;
    static constexpr int kIceTool = 16;
    static constexpr int kSteps = 8;
    static constexpr int kTreated = 1;

    static engine::Scene* createScene();
    static Hand_Viwe* create();

    Hand_Viwe() = default;
    ~Hand_Viwe() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Slides the tools of step `Next_Count` into the panel; step 7 turns
    /// the hand over to the palm first.
    void SetTool();
    /// Back to the idle when the patient holds an expression.
    void Char_Expration();
    /// Hides every target on the back of the hand.
    void HideFun();
    /// Shows the two injured fingers and the wounds of the palm.
    void ShowFrontHand();
    /// Clears the mark on the mask brush overlay.
    void Reset();
    /// The advertisement, `Current_Lavel` 2, and the decoration scene.
    void Next_Actions();

    // --- for tests and tools -------------------------------------------------
    int getNextCount() const { return Next_Count; }
    int getSelectedTool() const { return Selected_Tool; }
    int getFrontTool() const { return Front_Tool; }
    int getFingerA() const { return Finger_A; }
    int getFingerB() const { return Finger_B; }
    int getBandageSlot() const { return Bandage_Slot; }
    unsigned getToolSound() const { return Tool_Sound.getId(); }
    /// Treated targets of back tool 1 to 14, or of the gel (15).
    int getToolCount(int tool) const { return Tool_Count[tool]; }
    int getFrontCount(int tool) const { return Front_Count[tool]; }
    const StepTracker& getSteps() const { return Steps; }

    engine::Sprite* getBackground() const { return Hand_Bg; }
    engine::Sprite* getNextButton() const { return Next_Button; }
    engine::SkeletonAnimation* getCharSkeleton() const { return Char_Skeleton; }
    engine::Sprite* getBackHand() const { return Back_Hand; }
    engine::Sprite* getFrontHand() const { return Front_Hand; }
    engine::Sprite* getHintBubble() const { return Hint_Bubble; }
    engine::Sprite* getHandHint() const { return Hand_Hint; }
    engine::Sprite* getBrushTip() const { return Brush_Tip; }
    engine::Layer* getToolPanel() const { return Tool_Panel; }
    engine::Sprite* getPanelTool(int tool) const { return Panel_Tools[tool]; }
    engine::Sprite* getDragTool(int tool) const { return Drag_Tools[tool]; }
    engine::Sprite* getFrontPanelTool(int tool) const { return Front_Panel_Tools[tool]; }
    engine::Sprite* getFrontDragTool(int tool) const { return Front_Drag_Tools[tool]; }
    engine::Sprite* getMaskBrushOverlay() const { return Mask_Brush_Overlay; }
    engine::Sprite* getYellowOverlay() const { return Yellow_Overlay; }
    /// The ring hints of tool 1 to 14, the gel (15) or the ice (16).
    const RingHints& getRings(int tool) const { return Tool_Rings[tool]; }

    engine::Sprite* getBigDirt() const { return Big_Dirt; }
    engine::Sprite* getSteamSmoke() const { return Steam_Smoke; }
    engine::Sprite* getMaskDirt() const { return Mask_Dirt; }
    const std::array<engine::Sprite*, 5>& getNails() const { return Nails; }
    const std::array<engine::Sprite*, 5>& getFingerInjuries() const { return Finger_Injuries; }
    const std::array<engine::Sprite*, 3>& getNeedleMarks() const { return Needle_Marks; }
    const std::array<engine::Sprite*, 3>& getSkinMarks() const { return Skin_Marks; }
    const std::array<engine::Sprite*, 2>& getSteamSpots() const { return Steam_Spots; }
    const std::array<engine::Sprite*, 2>& getCreamMarks() const { return Cream_Marks; }
    const std::array<engine::Sprite*, 2>& getGelMarks() const { return Gel_Marks; }
    const std::array<engine::Sprite*, 2>& getGelBlobs() const { return Gel_Blobs; }
    const std::array<engine::Sprite*, 7>& getPimples() const { return Pimples; }
    const std::array<engine::Sprite*, 7>& getScissorMarks() const { return Scissor_Marks; }
    const std::array<engine::Sprite*, 2>& getBugs() const { return Bugs; }
    const std::array<engine::Sprite*, 3>& getCottonMarks() const { return Cotton_Marks; }
    const std::array<engine::Sprite*, 3>& getBandageWounds() const { return Bandage_Wounds; }
    const std::array<engine::Sprite*, 3>& getDropWounds() const { return Drop_Wounds; }
    const std::array<engine::Sprite*, 3>& getIceWounds() const { return Ice_Wounds; }
    const std::array<engine::Sprite*, 3>& getPluckWounds() const { return Pluck_Wounds; }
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
    const std::array<engine::Sprite*, 3>& getGerms() const { return Germs; }
    engine::Sprite* getZoomedDirt() const { return Zoomed_Dirt; }
    engine::Sprite* getGelBrush() const { return Gel_Brush; }
    engine::Sprite* getIceCube() const { return Ice_Cube; }
    engine::Layer* getBandageChooser() const { return Bandage_Chooser; }
    const std::array<engine::Sprite*, 9>& getBandageDesigns() const { return Bandage_Designs; }
    const std::array<engine::Sprite*, 3>& getPlacedBandages() const { return Placed_Bandages; }
    Setting_panel* getSettingPanel() const { return Setting_Layer; }

private:
    /// How the hint bubble comes up for a picked tool.
    enum class Hint_Style { Rocking, Plain, At_Once };

    // Building, in the order of init.
    void addTargets();
    void addToolPanel();
    void addDragImageParts();
    void addMasksAndJar();
    void addGlassPopup();
    void addBandageChooser();
    void addRingGroups();
    void buildSteps();

    // Touch began.
    void touchPopupControls();
    void pickBackTool(int tool);
    void pickPalmTool(int tool);
    void pressNext();

    // Touch moved: one rule per tool.
    void followBackTool();
    void followPalmTool();
    void runBackRule();
    void runPalmRule();
    void rubLaser();
    void cutScissors();
    void steamSpots();
    void loosenSkin();
    void paintMask(int tool);
    void findMagnifier();
    void squeezePimples();
    void applyGel();
    void pullNeedles();
    void wipeCotton();
    void applyCream();
    void pluckBugs();
    void clipNails();
    void removeGerms();
    void meltZoomedDirt();
    void coolFingers();
    void placeBandage();
    void giveDrops();
    void coolIceWounds();
    void pluckWounds();

    // The magnifier pop-up and the band-aid chooser.
    void openMagnifier();
    void closeMagnifier(float seconds);
    void finishGelJob();
    void finishIceJob();
    void finishMagnifierIfBothDone();
    void openBandageChooser(int slot);
    void chooseBandage();

    // Touch ended.
    void Reset_Ing();
    void releasePalmTool();
    /// The tweezers let go of the bug they hold; true when it was the last.
    bool dropHeldBug();
    void finishTweezers(const char* burst);

    /// The hint bubble with `picture`.
    void SetHint(const std::string& picture, Hint_Style style);
    /// The back tool `tool` is done ("done" of the tool table).
    void Complet(int tool);
    /// The same with another burst than the tool table's.
    void Complet(int tool, const char* burst);
    void Complet_Palm(int tool);
    /// The step check; step 8 also settles `Current_Lavel`.
    void Step_Check(bool pulse);
    /// Holds `animation` looping until `Char_Expration` (once; tag 1).
    void Char_expetion(const char* animation);
    /// `reaction` once, then the idle, with the cool-down.
    void Char_idel(const char* reaction, bool clearFlag);

    void startHandHint();
    void stopHandHint();
    void lockInput(float seconds);
    bool isInputLocked() const;
    void unlockTool(int tool);
    /// The touch point in `node`'s space; false while it is collapsed
    /// (scale 0), when nothing in it can be hit.
    bool pointIn(const engine::Node* node, engine::Vec2& point) const;
    /// A tool of the magnifier pop-up: the thumb it is picked from, what
    /// the pick lifts off the thumb (scale 0 while in hand) and what is dragged.
    struct Popup_Tool {
        engine::Sprite* thumb = nullptr;
        engine::Sprite* lifted = nullptr;
        engine::Sprite* dragged = nullptr;
        const char* hint = nullptr;
    };
    Popup_Tool popupToolOf(int tool) const;
    engine::Node* dragImageInHand() const;

    Setting_panel* Setting_Layer = nullptr;
    engine::Sprite* Hand_Bg = nullptr;
    engine::Sprite* Next_Button = nullptr;
    engine::SkeletonAnimation* Char_Skeleton = nullptr;
    engine::Sprite* Back_Hand = nullptr;
    engine::Sprite* Front_Hand = nullptr;
    engine::Sprite* Hint_Bubble = nullptr;

    // Targets of the back of the hand.
    engine::Sprite* Big_Dirt = nullptr;
    engine::Sprite* Steam_Smoke = nullptr;
    engine::Sprite* Mask_Dirt = nullptr;
    std::array<engine::Sprite*, 5> Nails{};
    std::array<engine::ParticleSystem*, 5> Nail_Rings{};
    engine::ParticleSystem* Magnifier_Ring = nullptr;
    std::array<engine::Sprite*, 3> Needle_Marks{};
    std::array<engine::Sprite*, 3> Skin_Marks{};
    std::array<engine::ParticleSystem*, 3> Skin_Rings{};
    std::array<engine::Sprite*, 2> Steam_Spots{};
    std::array<engine::ParticleSystem*, 2> Steam_Rings{};
    std::array<engine::Sprite*, 2> Cream_Marks{};
    std::array<engine::Sprite*, 2> Gel_Marks{};
    std::array<engine::Sprite*, 7> Pimples{};
    std::array<engine::Sprite*, 7> Scissor_Marks{};
    std::array<engine::Sprite*, 2> Gel_Blobs{};
    std::array<engine::ParticleSystem*, 2> Gel_Rings{};
    std::array<engine::ParticleSystem*, 2> Cream_Rings{};
    std::array<engine::Sprite*, 2> Bugs{};
    std::array<engine::ParticleSystem*, 3> Needle_Rings{};
    std::array<engine::Sprite*, 3> Cotton_Marks{};
    std::array<engine::ParticleSystem*, 7> Pimple_Rings{};
    std::array<engine::ParticleSystem*, 7> Scissor_Rings{};

    // Targets of the palm.
    std::array<engine::Sprite*, 5> Finger_Injuries{};
    std::array<engine::Sprite*, 3> Bandage_Wounds{};
    std::array<engine::Sprite*, 3> Drop_Wounds{};
    std::array<engine::Sprite*, 3> Ice_Wounds{};
    std::array<engine::Sprite*, 3> Pluck_Wounds{};

    // The panel and the tools; index = tool number (0 unused).
    engine::Layer* Tool_Panel = nullptr;
    std::array<engine::Sprite*, kBackTools + 1> Panel_Tools{};
    std::array<engine::Sprite*, kBackTools + 1> Drag_Tools{};
    std::array<engine::Sprite*, kPalmTools + 1> Front_Panel_Tools{};
    std::array<engine::Sprite*, kPalmTools + 1> Front_Drag_Tools{};
    engine::ParticleSystem* Ice_Smoke = nullptr;
    std::array<engine::Sprite*, 3> Drops{};
    engine::Sprite* Gel_Squeeze = nullptr;
    engine::Sprite* Held_Bug = nullptr;
    engine::Sprite* Mask_Brush_Overlay = nullptr;
    engine::Sprite* Yellow_Overlay = nullptr;
    engine::Sprite* Brush_Tip = nullptr;
    engine::Sprite* Pink_Mask = nullptr;
    engine::Sprite* Yellow_Mask = nullptr;
    engine::Sprite* Bug_Jar = nullptr;
    std::array<engine::Sprite*, 2> Jar_Bugs{};

    // The magnifier pop-up.
    engine::Sprite* Dark_Cover = nullptr;
    engine::Layer* Glass_Popup = nullptr;
    engine::Sprite* Gel_Thumb = nullptr;
    engine::Sprite* Gel_Thumb_Brush = nullptr;
    engine::Sprite* Ice_Thumb = nullptr;
    engine::Sprite* Close_Button = nullptr;
    engine::Sprite* Popup_Tip = nullptr;
    std::array<engine::Sprite*, 3> Germs{};
    std::array<engine::ParticleSystem*, 3> Germ_Rings{};
    engine::Sprite* Zoomed_Dirt = nullptr;
    engine::ParticleSystem* Zoomed_Dirt_Ring = nullptr;
    engine::Sprite* Gel_Brush = nullptr;
    engine::Sprite* Ice_Cube = nullptr;
    engine::Sprite* Hand_Hint = nullptr;

    // The band-aid chooser.
    engine::Layer* Bandage_Chooser = nullptr;
    engine::Sprite* Chooser_Frame = nullptr;
    std::array<engine::Sprite*, 9> Bandage_Designs{};
    std::array<engine::Sprite*, 3> Placed_Bandages{};

    int Next_Count = 0;
    int Selected_Tool = 0;
    int Front_Tool = 0;
    LoopingSound Tool_Sound;
    int Finger_A = 0;
    int Finger_B = 0;
    int Bandage_Slot = 1;
    std::array<int, kGelTool + 1> Tool_Count{};
    std::array<int, kPalmTools + 1> Front_Count{};
    /// The touch in progress began while `Dark_Cover` was up.
    bool Touch_Began_Covered = false;

    std::array<RingHints, kIceTool + 1> Tool_Rings{};
    StepTracker Steps;
    ToolFinisher Finisher;
};
