#pragma once

#include "dental/DentalBrush.h"
#include "dental/DentalScene.h"

namespace engine {
class Scene;
}

/// The second teeth screen: nine spots and five tools (water, an animated
/// brush on one big spot, a wiper, a foam tool, suction).
class Screen_2 : public DentalScene {
public:
    enum Tool { Water, Brush, Wiper, Foam, Suction };
    static constexpr int kBrushSpot = 0;

    static engine::Scene* createScene();
    static Screen_2* create();

    bool init() override;

    static Screen_Setup setup();
    const DentalBrush& brush() const { return Brush_Effects; }

protected:
    void addScreenNodes() override;
    void onToolPicked(int index) override;
    void afterWork(int index) override;
    void onToolReleased(int index) override;

private:
    DentalBrush Brush_Effects;
};
