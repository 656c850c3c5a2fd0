#pragma once

#include <array>
#include <vector>

#include "clinics/ClinicScene.h"
#include "clinics/ScissorCut.h"
#include "clinics/SnapSyringe.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The ear clinic. The patient seen from the side with a close-up of the
/// head on which the ear's problems are drawn. The player first ties the
/// hair back and switches the lamp on, then works through eight tools in
/// three stages; the last Next leads on to the ear germ hunt.
///
/// `Step_Count` counts the finished steps: the tie and the lamp (2), stage 1
/// ends at 5, stage 2 at 7, and stage 3 once tools 7, 8 and 9 are all used,
/// whichever of them finishes last.
class Ear_View : public ClinicScene {
public:
    static constexpr int kTools = 9;
    static constexpr int kTreated = 5;
    static constexpr const char* kGermHunt = "Ear_Germs_View";

    static engine::Scene* createScene();
    static Ear_View* create();
    static const std::vector<Clinic_Tool>& toolTable();
    static engine::Vec2 tipOffset(int tool);

    Ear_View() = default;
    ~Ear_View() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// The patient back to the idle, the reaction flag cleared.
    void Idle();
    /// The end of an injection.
    void Reset_Injection();

    // --- for tests -------------------------------------------------------------
    int getStepCount() const { return Steps.finishedCount(); }
    int getSelectedTool() const { return Selected_Tool; }
    engine::Sprite* getThumb(int tool) const { return panelTool(tool - 1); }
    engine::Sprite* getDrag(int tool) const { return dragTool(tool - 1); }
    const std::vector<engine::Sprite*>& getSpots(int tool) const {
        return Spots[static_cast<size_t>(tool)];
    }
    engine::Sprite* getBackground() const { return Ear_Bg; }
    engine::Sprite* getHead() const { return Head; }
    engine::Sprite* getLamp() const { return Lamp; }
    engine::Sprite* getLampLight() const { return Lamp_Light; }
    engine::Node* getTieRing() const { return Tie_Ring; }
    const SnapSyringe& getSyringe() const { return Syringe; }
    int getInjectionCount() const { return Injection_Count; }

private:
    void addLayout();
    void addSpots();
    void addRings();
    void addToolParts();

    bool pickThumbnail(const engine::Vec2& panelPoint);
    void showRingsOf(int tool);
    void hideAllRings() const;
    void react();
    void countStep();
    /// The common end of a tool: the sparkle and the burst at `at`, the
    /// thumbnail used, the drag image away, the count.
    void finishTool(int tool, const engine::Vec2& at, int burstZ = 10);
    /// The next button of stage 3 lights once the other two are used too.
    void unlockIfUsed(int otherA, int otherB) const;
    bool isUsed(int tool) const;

    // The rules, one per move event.
    void tieHair();
    void cutHairs();
    void straighten();
    void pluckGerms();
    void suckWax();
    void spray();
    void wipeCotton();
    void giveDrops();
    void placeSyringe();
    void inject();
    void switchOnLamp();
    void pressNextButton();
    void releaseTool();

    engine::Sprite* Ear_Bg = nullptr;
    engine::Sprite* Head = nullptr;
    engine::Sprite* Lamp = nullptr;
    engine::Sprite* Lamp_Light = nullptr;
    engine::Sprite* Spray_Shadow = nullptr;
    engine::Node* Tie_Ring = nullptr;

    /// Spots of each tool (index = tool number).
    std::array<std::vector<engine::Sprite*>, kTools + 1> Spots{};
    engine::Node* Hair_Ring = nullptr;
    engine::Node* Straightener_Ring = nullptr;
    engine::Node* Wax_Ring = nullptr;
    /// On the spray spot, moved onto the cotton spot for tool 7.
    engine::Node* Spray_Ring = nullptr;
    /// On the germs, moved onto the drop spots and the injection spots.
    std::array<engine::Node*, 3> Shared_Rings{};

    SnapSyringe Syringe;
    ScissorCut Scissors;

    int Selected_Tool = 0;
    std::array<int, kTools + 1> Finished_Spots{};
    int Injection_Count = 0;
    engine::Sprite* Injected_Spot = nullptr;
};
