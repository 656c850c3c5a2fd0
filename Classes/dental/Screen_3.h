#pragma once

#include <array>

#include "dental/DentalPliers.h"
#include "dental/DentalScene.h"

namespace engine {
class Scene;
}

/// The third teeth screen: nine spots and seven tools, among them a cream
/// that covers two spots, a hair dryer and the pliers that pull the loose
/// tooth in two moves (grip, then a tap on the tooth).
class Screen_3 : public DentalScene {
public:
    enum Tool { Water, Brush, Cream, Foam, Pliers, Dryer, Suction };
    static constexpr int kBrushSpot = 0;
    static constexpr int kLooseTooth = 3;
    static constexpr int kDryerSpot = 8;

    static engine::Scene* createScene();
    static Screen_3* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    static Screen_Setup setup();
    /// Where the pliers sit on the loose tooth.
    static DentalPliers::Grip toothGrip();

    bool isPliersHold() const { return Pliers_Hold.isHolding(); }
    engine::Sprite* cream(int spot) const;

protected:
    void addScreenNodes() override;
    void afterWork(int index) override;

private:
    void spreadCream();
    void gripTooth();
    void pullTooth();

    DentalPliers Pliers_Hold;
    /// Cream A covers spot 2, cream B spot 1.
    std::array<engine::Sprite*, 2> Creams{};
    int Cream_Count = 0;
};
