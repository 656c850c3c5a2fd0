#pragma once

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "clinics/LoopingSound.h"
#include "dental/DentalDesigner.h"
#include "dental/DentalScene.h"
#include "dental/DentalSyringe.h"

namespace engine {
class Layer;
class ParticleSystem;
class ProgressTimer;
class Scene;
}  // namespace engine

/// The eighth teeth screen: the usual cleaning, two gaps that get tooth
/// designs from the pop-up, and an abscess that the mirror finds; it opens a
/// small second panel whose four tools work in a fixed order (injection,
/// incision, cotton, spray).
class Screen8 : public DentalScene {
public:
    enum Tool { Water, Wiper, Rinse, Design, Mirror, Suction };
    /// The tools of the second panel, in their order; 0 is none.
    enum Ing_Tool { No_Ing = 0, Injection, Incision, Cotton, Spray };
    static constexpr int kIngTools = 4;
    static constexpr int kAbscess = 0;
    static constexpr int kGaps = 2;
    static constexpr int kDoneTag = 5;

    static engine::Scene* createScene();
    static Screen8* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    static Screen_Setup setup();

    /// Step `step` of the second panel is over: its tool goes home and the
    /// next step opens; after the fourth the panel closes.
    void Reset_Ing(int step);

    const DentalDesigner& designer() const { return Designer; }
    const DentalSyringe& syringe() const { return Syringe_Parts; }
    engine::Layer* ingPanel() const { return Ing_Panel; }
    bool isIngPanelOpen() const;
    int ingSelected() const { return Ing_Selected; }
    int ingStep() const { return Ing_Step; }
    engine::Sprite* ingThumb(int tool) const;
    engine::Sprite* ingDrag(int tool) const;
    engine::ParticleSystem* ingRing(int tool) const;
    engine::Sprite* ingHotSpot() const { return Hot_Spot; }
    engine::Sprite* pus() const { return Pus; }
    engine::Sprite* swelling() const { return Swelling; }
    engine::Sprite* soakedCotton() const { return Soaked_Cotton; }
    engine::ProgressTimer* incisionLine() const { return Incision_Line; }

protected:
    void addScreenNodes() override;
    void onToolPicked(int index) override;
    void afterWork(int index) override;
    void onToolReleased(int index) override;
    bool panelOpen() const override;

private:
    void addShadows();
    void addGaps();
    void addIngPanel();
    void addIngTools();

    void chooseDesign();
    void findAbscess();

    engine::Vec2 panelPoint() const;
    bool pickIngTool();
    void workIng();
    bool hotSpotReaches(int tool) const;
    void inject();
    void cut();
    void rubPus();
    void spray();
    void returnIngTool();
    /// The panel tool `tool` flies back to its thumbnail and hides; the
    /// seconds it takes.
    float flyHome(int tool);

    DentalDesigner Designer;
    DentalSyringe Syringe_Parts;
    LoopingSound Ing_Sound;
    engine::Layer* Ing_Panel = nullptr;
    engine::Sprite* Swelling = nullptr;
    std::array<engine::Sprite*, kIngTools> Ing_Thumbs{};
    std::array<engine::Sprite*, kIngTools> Ing_Drags{};
    /// The rings of the injection, the incision and the spray (none for the
    /// cotton).
    std::array<engine::ParticleSystem*, kIngTools> Ing_Rings{};
    engine::Sprite* Cotton_Mark = nullptr;
    engine::Sprite* Hot_Spot = nullptr;
    engine::ProgressTimer* Incision_Line = nullptr;
    engine::Sprite* Pus = nullptr;
    engine::Sprite* Soaked_Cotton = nullptr;
    int Ing_Selected = No_Ing;
    /// The last finished step of the second panel.
    int Ing_Step = 0;
};
