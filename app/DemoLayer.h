#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace tendwell::app {

/// The stand-in scene until the game runs here: a few placeholder pictures
/// that move, a button that plays "tap.mp3" and logs "demo tap" when touched,
/// and the back key asking the host for its exit dialog.
class DemoLayer : public engine::Layer {
public:
    /// The scene's name in traces and `expect scene`.
    static constexpr const char* kSceneName = "Demo";
    /// The host activity class whose static methods serve the requests.
    static constexpr const char* kHostActivityClass = "org/tendwell/app/HostActivity";
    /// Where the button sits and how big it is (design units).
    static constexpr float kButtonX = 384;
    static constexpr float kButtonY = 512;
    static constexpr float kButtonSide = 200;

    /// A scene named kSceneName holding a DemoLayer.
    static engine::Scene* createScene();
    static DemoLayer* create();

    bool init() override;

private:
    DemoLayer() = default;
    void addMovingPictures();
    void addButton();
    void addInputListeners();
    void onButtonTouched();

    engine::Sprite* _button = nullptr;
};

}  // namespace tendwell::app
