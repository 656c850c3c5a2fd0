#pragma once

#include <array>

#include "dental/DentalScene.h"
#include "dental/DentalSyringe.h"

namespace engine {
class Scene;
}

/// The fifth teeth screen: ten spots and seven tools, among them a syringe
/// that is placed on a spot and then pushed by a tap, a spray, an ice tool,
/// a cream and tweezers that carry four bits one by one onto a plate.
class Screen5 : public DentalScene {
public:
    enum Tool { Water, Syringe, Spray, Ice, Cream, Tweezers, Suction };
    static constexpr int kInjections = 2;
    static constexpr int kBits = 4;
    static constexpr int kFirstBit = 6;

    static engine::Scene* createScene();
    static Screen5* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    static Screen_Setup setup();

    /// The syringe is done once the injection count reaches two.
    void Reset_Ing();

    const DentalSyringe& syringe() const { return Syringe_Parts; }
    int syringeTarget() const { return Syringe_Target; }
    int injectionCount() const { return Injection_Count; }
    bool isInjecting() const { return Injecting; }
    int heldSpot() const { return Held_Spot; }
    int plateCount() const { return Plate_Count; }
    engine::Sprite* plate() const { return Plate; }
    engine::Sprite* plateBit(int spot) const;

protected:
    void addScreenNodes() override;
    void onToolPicked(int index) override;
    void afterWork(int index) override;
    void onToolReleased(int index) override;
    bool panelOpen() const override;
    bool suctionHeard(bool inZone) const override;

private:
    void placeSyringe();
    void inject();
    void spreadCream();
    void pluck();
    bool pluckSpot(int spot);
    void dropOnPlate();
    void dropBitBack();

    DentalSyringe Syringe_Parts;
    int Syringe_Target = -1;
    int Injection_Count = 0;
    bool Injecting = false;
    int Cream_Count = 0;
    std::array<engine::Sprite*, 2> Creams{};
    engine::Sprite* Held_Bit = nullptr;
    int Held_Spot = -1;
    engine::Sprite* Plate = nullptr;
    std::array<engine::Sprite*, kBits> Plate_Bits{};
    int Plate_Count = 0;
};
