#pragma once

#include <array>
#include <utility>

#include "dental/DentalDesigner.h"
#include "dental/DentalPliers.h"
#include "dental/DentalScene.h"

namespace engine {
class ParticleSystem;
class Scene;
}  // namespace engine

/// The sixth teeth screen: three bad teeth are pulled with the pliers, each
/// of the six gaps (the three new ones and three missing from the start)
/// gets a tooth design chosen in the pop-up, and the finishing tool closes
/// the treatment.
class Screen6 : public DentalScene {
public:
    enum Tool { Water, Pliers, Design, Finish, Suction };
    static constexpr int kBadTeeth = 3;
    static constexpr int kGaps = 6;
    /// The background while the pliers hold a tooth or pull it.
    static constexpr uint8_t kPulling = 254;

    static engine::Scene* createScene();
    static Screen6* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    static Screen_Setup setup();
    /// Where the pliers sit on bad tooth `tooth` (0 to 2).
    static DentalPliers::Grip gripOf(int tooth);
    /// The gap bad tooth `tooth` leaves: its row and number.
    static std::pair<bool, int> gapOf(int tooth);

    bool isPliersHold() const { return Pliers_Hold.isHolding(); }
    int pliersCount() const { return Pliers_Count; }
    int selectedTooth() const { return Selected_Tooth; }
    const DentalDesigner& designer() const { return Designer; }
    engine::ParticleSystem* finishRing() const { return Finish_Ring; }
    engine::Sprite* finishedTool() const { return Finished_Tool; }
    engine::Sprite* finishItem() const { return Finish_Item; }
    engine::Sprite* pointer() const { return Tooth_Pointer; }
    engine::Sprite* getBackground() const { return background(); }

protected:
    void addScreenNodes() override;
    void onToolPicked(int index) override;
    void afterWork(int index) override;
    void onToolReleased(int index) override;

private:
    void addGaps();
    void gripTooth();
    void pullTooth();
    void openDesigns();
    void chooseDesign();
    void finish();

    DentalPliers Pliers_Hold;
    DentalDesigner Designer;
    engine::Sprite* Tooth_Pointer = nullptr;
    engine::ParticleSystem* Finish_Ring = nullptr;
    engine::Sprite* Finished_Tool = nullptr;
    /// The item shown on the finishing tool's thumbnail while it rests.
    engine::Sprite* Finish_Item = nullptr;
    int Selected_Tooth = -1;
    int Pliers_Count = 0;
};
