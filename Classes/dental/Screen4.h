#pragma once

#include "dental/DentalScene.h"

namespace engine {
class Scene;
}

/// The fourth teeth screen: eight spots and five tools (water, a wiper that
/// needs precise aim, a rinsing tool taken out of its holder, a foam tool,
/// suction).
class Screen4 : public DentalScene {
public:
    enum Tool { Water, Wiper, Rinse, Foam, Suction };

    static engine::Scene* createScene();
    static Screen4* create();

    bool init() override;

    static Screen_Setup setup();
};
