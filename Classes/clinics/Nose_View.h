#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "clinics/ClinicScene.h"
#include "clinics/PopupLayer.h"
#include "clinics/SnapSyringe.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// The nose clinic. Two snot bubbles are popped by taps; then three stages
/// of panel tools (wipes, scissors, the spreader; a wipe, a syringe, a
/// patch; the spray and the magnifier) and a close-up of the inside of the
/// nose with three germs to tap and four tools of its own. The last Next
/// leads on to the face decoration.
///
/// `Step_Count` counts finished steps: 3 and 6 end the first two stages,
/// 15 the close-up. State lives in the nodes: the background at opacity 254
/// is busy and no panel tool can be picked; a thumbnail at 255 can be
/// picked, at 150 it is used or locked; a syringe at 254 waits on its target
/// for a tap; tag 5 marks a popped bubble, a tapped germ and a finished
/// close-up tool.
class Nose_View : public ClinicScene {
public:
    static constexpr int kPanelTools = 8;
    static constexpr int kTools = 12;
    static constexpr int kDoneTag = 5;
    static constexpr int kHairs = 7;
    static constexpr uint8_t kBusy = 254;
    /// `Step_Count` at which the close-up has closed.
    static constexpr int kCloseUpDone = 15;

    static engine::Scene* createScene();
    static Nose_View* create();
    static const std::vector<Clinic_Tool>& toolTable();

    Nose_View() = default;
    ~Nose_View() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // --- the operations ----------------------------------------------------------
    void Red_injection_set();
    void Reset_Water();
    void Reset_Injection();

    // --- state, for tests ----------------------------------------------------------
    static int row(int tool) { return tool - 1; }
    /// Where tool `tool`'s hot spot works from the touch (close-up tools:
    /// from the close-up point).
    static engine::Vec2 tipOffset(int tool);

    int getSelectedTool() const { return Selected_Tool; }
    int getPopupTool() const { return Popup_Tool; }
    int getStepCount() const { return Step_Count; }
    int getHairCount() const { return Hair_Count; }
    int getInjectionCount() const { return Injection_Count; }
    int getPatchCount() const { return Patch_Count; }
    int getGermCount() const { return Germ_Count; }
    int getDirtCount() const { return Dirt_Count; }

    engine::Sprite* getBackground() const { return Nose_Bg; }
    engine::Sprite* getThumb(int tool) const { return panelTool(row(tool)); }
    engine::Sprite* getDragTool(int tool) const { return dragTool(row(tool)); }
    PopupLayer* getGlassPopup() const { return Glass_Popup; }
    engine::Sprite* getDarkCover() const { return Dark_Cover; }
    engine::Sprite* getPopupTip() const { return Popup_Tip; }
    engine::Sprite* getNosePicture() const { return Nose_Picture; }
    engine::Sprite* getOpenedNose() const { return Opened_Nose; }
    /// Bubbles 1 and 2 (tapped, then tool 1) and 3 (tool 4).
    engine::Sprite* getBubble(int bubble) const { return Bubbles[index(bubble)]; }
    engine::Sprite* getHair(int hair) const { return Hairs[index(hair)]; }
    engine::Sprite* getRedSpot(int spot) const { return Red_Spots[index(spot)]; }
    engine::Sprite* getPatchSpot(int spot) const { return Patch_Spots[index(spot)]; }
    engine::Sprite* getSpreader(int half) const { return Spreaders[index(half)]; }
    engine::Sprite* getDirtSpot(int spot) const { return Dirt_Spots[index(spot)]; }
    /// The close-up sores of tools 10, 11 and 12.
    engine::Sprite* getSore(int tool) const { return Sores[static_cast<size_t>(tool - 10)]; }
    engine::SkeletonAnimation* getGerm(int germ) const { return Germs[index(germ)]; }
    engine::Sprite* getGermArea(int germ) const { return Germ_Areas[index(germ)]; }
    engine::ParticleSystem* getBubbleRing(int bubble) const { return Bubble_Rings[index(bubble)]; }
    engine::ParticleSystem* getRedRing(int spot) const { return Red_Rings[index(spot)]; }
    engine::ParticleSystem* getPatchRing(int spot) const { return Patch_Rings[index(spot)]; }
    engine::ParticleSystem* getNoseRing() const { return Nose_Ring; }
    engine::ParticleSystem* getWaterRing() const { return Water_Ring; }
    engine::ParticleSystem* getSoreRing() const { return Sore_Ring; }
    engine::ParticleSystem* getWater() const { return Water; }
    const SnapSyringe& getRedSyringe() const { return Red_Syringe; }
    const SnapSyringe& getPopupSyringe() const { return Popup_Syringe; }
    /// The "Nose_6thumb2.png" child of thumbnail 6 and the cotton on the tray.
    engine::Sprite* getPatchThumbTop() const { return Patch_Thumb_Top; }
    engine::Sprite* getTrayCotton() const { return Tray_Cotton; }

private:
    static size_t index(int number) { return static_cast<size_t>(number - 1); }

    // Building, in the order of init.
    void addNose();
    void addCloseUp();
    void addToolParts();
    void addPopupTools();
    void addRingsAndGerms();

    // Touch began.
    bool tapPopupSyringe(const engine::Vec2& closeUp);
    bool tapRedSyringe();
    bool pickPopupTool(const engine::Vec2& closeUp);
    void pickPanelTool();
    void showRingsOnPick(int tool);

    // Touch moved: one rule per tool.
    void followAndWork(int tool, const engine::Vec2& closeUp);
    void wipeBubbles();
    void cutHairs();
    void spreadNose();
    void wipeBubbleThree();
    void snapRedSyringe();
    void patchSpots();
    void washNose();
    void wipeDirt();
    void snapPopupSyringe();
    void cutSore();
    void dabSore();
    void openCloseUp();
    void closeCloseUp();

    // Touch ended.
    void pressNextButton();
    bool popBubbles();
    void pop(int bubble);
    void release();
    void tapGerms(const engine::Vec2& closeUp);

    void doneWith(int tool);
    void doneInPopup(int tool);
    void sparkleAt(engine::Node* target);
    void pulseNext();
    void slideThumbs(std::initializer_list<int> tools);
    void unlockThumbThree();
    bool meets(engine::Node* target) const;
    bool within(engine::Node* target, float distance) const;

    engine::Sprite* Nose_Bg = nullptr;
    engine::Sprite* Nose_Picture = nullptr;
    engine::Sprite* Opened_Nose = nullptr;
    std::array<engine::Sprite*, 3> Bubbles{};
    std::array<engine::Sprite*, 3> Red_Spots{};
    std::array<engine::Sprite*, 3> Patch_Spots{};
    std::array<engine::Sprite*, 2> Spreaders{};
    std::array<engine::Sprite*, kHairs> Hairs{};
    engine::Sprite* Dark_Cover = nullptr;
    PopupLayer* Glass_Popup = nullptr;
    engine::Sprite* Popup_Tip = nullptr;
    std::array<engine::Sprite*, 3> Sores{};
    std::array<engine::Sprite*, 3> Dirt_Spots{};
    std::array<engine::SkeletonAnimation*, 3> Germs{};
    std::array<engine::Sprite*, 3> Germ_Areas{};
    engine::Sprite* Patch_Thumb_Top = nullptr;
    engine::Sprite* Tray_Cotton = nullptr;

    engine::ParticleSystem* Water = nullptr;
    engine::ParticleSystem* Water_Ring = nullptr;
    engine::ParticleSystem* Nose_Ring = nullptr;
    engine::ParticleSystem* Sore_Ring = nullptr;
    std::array<engine::ParticleSystem*, 3> Bubble_Rings{};
    std::array<engine::ParticleSystem*, 3> Red_Rings{};
    std::array<engine::ParticleSystem*, 3> Patch_Rings{};

    SnapSyringe Red_Syringe;
    SnapSyringe Popup_Syringe;

    int Selected_Tool = 0;
    int Popup_Tool = 0;
    int Step_Count = 0;
    int Hair_Count = 0;
    int Injection_Count = 0;
    int Injection_Spot = 1;
    int Patch_Count = 0;
    int Germ_Count = 0;
    int Dirt_Count = 0;
};
