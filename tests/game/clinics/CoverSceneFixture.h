#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {

/// A bare running scene with a dark cover for pop-ups (clear, z 4), for
/// building a pop-up or a part of the decoration kit into it.
class CoverSceneTest : public GameTest {
protected:
    CoverSceneTest() {
        scene = engine::Scene::create();
        cover = engine::Sprite::create("Black_Image.png");
        cover->setPosition(384, 512);
        cover->setOpacity(0);
        scene->addChild(cover, 4);
        harness.runScene(scene);
    }

    engine::Scene* scene = nullptr;
    engine::Sprite* cover = nullptr;
};

}  // namespace tendwell::testing
