#pragma once

#include <array>
#include <vector>

#include "clinics/BandageChooser.h"
#include "clinics/ClinicScene.h"
#include "clinics/ScissorCut.h"
#include "clinics/SnapSyringe.h"
#include "clinics/XRayLens.h"

namespace engine {
class Node;
class ProgressTimer;
class RenderTexture;
class Sprite;
}  // namespace engine

class ObjectMask;

/// The foot clinic. A large picture of the patient's foot, first the sole,
/// from stage 3 on the top of the foot, with the patient's face in a wall
/// mirror from then on. Twelve tools in four stages of three; the Next
/// button ends each stage once its three tools are done, and the last one
/// leads on to the decoration scene.
///
/// The tools are the rows of one table; what is left here are their rules:
/// the rubbing tools, the tweezers and their tray, the syringe, the spray,
/// the cream, the bandage chooser, the scissors, the x-ray magnifier and the
/// crack band. State lives largely in the nodes: a thumbnail at opacity 255
/// can be picked and at 150 is used or locked; the background at 254 means
/// a syringe or the magnifier waits for a tap; a spot's opacity is the work
/// left on it and tag 5 marks it done.
class Foot_View : public ClinicScene {
public:
    static constexpr int kTools = 12;
    static constexpr int kTreated = 5;
    /// `Step_Count` when the crack band is done.
    static constexpr int kLastStep = 12;
    static constexpr int kPuffsPerSpot = 5;

    static engine::Scene* createScene();
    static Foot_View* create();
    static const std::vector<Clinic_Tool>& toolTable();
    /// The tip offset of tool 1 to 12.
    static engine::Vec2 tipOffset(int tool);

    Foot_View() = default;
    ~Foot_View() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// Switches to the top of the foot, with the patient in the mirror.
    void setFront_Charcter();
    /// The end of an injection.
    void Injection_Reset();
    /// The end of the crack band: the last step.
    void Crack_Band_Complet();

    // --- for tests -------------------------------------------------------------
    int getStepCount() const { return Steps.finishedCount(); }
    int getSelectedTool() const { return Selected_Tool; }
    engine::Sprite* getThumb(int tool) const { return panelTool(tool - 1); }
    engine::Sprite* getDrag(int tool) const { return dragTool(tool - 1); }
    const std::vector<engine::Sprite*>& getSpots(int tool) const {
        return Spots[static_cast<size_t>(tool)];
    }
    engine::Node* getRing(int tool, size_t index) const {
        return Rings[static_cast<size_t>(tool)][index];
    }
    engine::Sprite* getBackground() const { return Foot_Bg; }
    engine::Sprite* getSole() const { return Sole; }
    engine::Sprite* getTopOfFoot() const { return Top_Foot; }
    ObjectMask* getMirrorMask() const { return Mirror_Mask; }
    engine::Sprite* getTray() const { return Tray; }
    int getThornCount() const { return Thorn_Count; }
    int getInjectionCount() const { return Injection_Count; }
    int getBandageCount() const { return Bandage_Count; }
    const BandageChooser& getChooser() const { return Chooser; }
    const std::vector<engine::Sprite*>& getCreamBlobs() const { return Cream_Blobs; }
    const std::vector<engine::Sprite*>& getCutBandages() const { return Cut_Bandages; }
    const std::array<engine::Sprite*, 2>& getHiddenObjects() const { return Hidden_Objects; }
    const XRayLens& getLens() const { return Lens; }
    engine::Node* getCrackRing() const { return Crack_Ring; }
    const std::array<engine::ProgressTimer*, 3>& getCrackBars() const { return Crack_Bars; }
    const std::array<int, 2>& getShownToes() const { return Shown_Toes; }

private:
    void addLayout();
    void addSpots();
    void addToolParts();
    void addChooser();

    bool isBackgroundFree() const;
    bool pickThumbnail(const engine::Vec2& panelPoint);
    void showRingsOf(int tool) const;
    void hideRingsOf(int tool) const;
    void followFinger(int tool);
    void react(const char* animation);
    /// One more finished tool; Next lights at a stage end.
    void countStep();
    /// Tool `tool` is used up: thumbnail at 150 and shown.
    void markUsed(int tool);

    // The rules, one per move event.
    void rubSpots(int tool);
    void finishRub(int tool);
    void useTweezers();
    void putThornInTray();
    void finishThorns();
    void placeSyringe();
    void inject();
    void spray();
    void applyCream();
    void openChooserOn(size_t cut);
    void chooseBandage(int design);
    void cutHairs();
    void lookThroughLens();
    void takeOutObjects();
    void snapLens();
    void applyCrackBand();
    void releaseTool();
    void pressNextButton();
    void leaveForDecoration();

    engine::Sprite* Foot_Bg = nullptr;
    engine::Sprite* Sole = nullptr;
    engine::Sprite* Top_Foot = nullptr;
    std::array<engine::Sprite*, 2> Mirror_Frames{};
    engine::Sprite* Mirror_Shape = nullptr;
    engine::Sprite* Mirror_Glass = nullptr;
    ObjectMask* Mirror_Mask = nullptr;

    /// Spots of each tool (index = tool number) and their rings.
    std::array<std::vector<engine::Sprite*>, kTools + 1> Spots{};
    std::array<std::vector<engine::Node*>, kTools + 1> Rings{};
    std::vector<engine::Sprite*> Cream_Blobs;
    std::vector<engine::Sprite*> Cut_Bandages;
    engine::Node* Crack_Ring = nullptr;

    engine::Sprite* Tray = nullptr;
    std::array<engine::Sprite*, 3> Tray_Thorns{};
    engine::Sprite* Held_Thorn = nullptr;
    std::array<engine::ProgressTimer*, 3> Crack_Bars{};

    engine::RenderTexture* Snapshot = nullptr;
    engine::Sprite* Skin_Layer = nullptr;
    std::array<engine::Sprite*, 2> Hidden_Objects{};
    XRayLens Lens;

    engine::Sprite* Dimmer = nullptr;
    BandageChooser Chooser;
    SnapSyringe Syringe;
    ScissorCut Scissors;

    int Selected_Tool = 0;
    std::array<int, kTools + 1> Finished_Spots{};
    std::array<int, 2> Shown_Toes{};
    int Thorn_Count = 0;
    int Injection_Count = 0;
    int Bandage_Count = 0;
    engine::Sprite* Injected_Swelling = nullptr;
    size_t Chosen_Cut = 0;
    bool Magnifier_Done = false;
};
