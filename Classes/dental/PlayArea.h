#pragma once

#include "dental/DentalScene.h"

namespace engine {
class Scene;
}

/// The first teeth screen: ten spots, and six tools (water, a wiper, a
/// turning cleaner, a spray, an animated cleaner, suction). A finished tool
/// leaves the hand at once.
class PlayArea : public DentalScene {
public:
    enum Tool { Water, Wiper, Turner, Spray, Scrubber, Suction };

    static engine::Scene* createScene();
    static PlayArea* create();

    bool init() override;

    /// The tool table and the dust, for tests and replays.
    static Screen_Setup setup();

protected:
    void addScreenNodes() override;
};
