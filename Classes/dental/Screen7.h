#pragma once

#include <array>

#include "clinics/LoopingSound.h"
#include "dental/DentalBrush.h"
#include "dental/DentalScene.h"

namespace engine {
class Scene;
}

/// The seventh teeth screen: six spots (one a stain over the whole mouth)
/// and six tools, among them an oxygen mask that works by itself for about
/// two seconds, while the screen takes no touch, and a polisher that must
/// touch every single tooth.
class Screen7 : public DentalScene {
public:
    enum Tool { Water, Foam, Oxygen, Brush, Polisher, Suction };
    static constexpr int kStain = 0;
    static constexpr int kBrushSpot = 4;
    static constexpr int kOxygenSpot = 5;
    static constexpr int kTeethPerRow = 10;
    /// A polished tooth.
    static constexpr int kPolishedTag = 5;
    /// The background's opacity while the mask works.
    static constexpr uint8_t kOxygenBusy = 254;

    static engine::Scene* createScene();
    static Screen7* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    static Screen_Setup setup();

    /// The end of the mask's work: the mask goes home, done.
    void Reset_Oxg();

    bool isOxygenAtWork() const;
    unsigned getOxygenSound() const { return Oxygen_Sound.getId(); }
    engine::Sprite* upperTooth(int number) const;
    engine::Sprite* lowerTooth(int number) const;
    const DentalBrush& brush() const { return Brush_Effects; }

protected:
    void addScreenNodes() override;
    void afterWork(int index) override;
    void onToolReleased(int index) override;

private:
    void addTools();
    void addDummyTeeth();
    void putMaskOn();
    void polish();
    bool polishTooth(engine::Sprite* tooth);

    std::array<engine::Sprite*, kTeethPerRow> Upper_Teeth{};
    std::array<engine::Sprite*, kTeethPerRow> Lower_Teeth{};
    LoopingSound Oxygen_Sound;
    DentalBrush Brush_Effects;
};
