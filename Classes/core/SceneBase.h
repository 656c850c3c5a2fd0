#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

/// Builds a fresh scene of one class (its createScene); null when that fails.
using SceneFactory = engine::Scene* (*)();

/// What every scene layer of the game shares: creation, the swallowing touch
/// listener and the key listener, the touch point in the layer's space, and
/// the usual ways to leave. A scene class derives from it, overrides `init`
/// and the handlers, and ends its `init` with `addInputListeners()`.
class SceneBase : public engine::Layer {
public:
    /// The opacity of a menu scene's background once the player has chosen
    /// to leave: every later touch is refused.
    static constexpr uint8_t kLeavingMark = 254;

    /// Claims the touch when true; the moved and ended events then come here.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    /// Switch the touch listener only; the back key keeps working.
    void setTouchOn();
    void setTouchOff();

    const engine::Vec2& getTouchPoint() const { return TouchPoint; }

    /// The layer of class T, initialised; null (and nothing kept) when its
    /// `init` fails.
    template <class T>
    static T* createLayer() {
        T* layer = new (std::nothrow) T();
        if (!layer)
            return nullptr;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    /// An engine scene holding a new layer of class T, named `name` in traces.
    template <class T>
    static engine::Scene* createSceneOf(const std::string& name) {
        T* layer = T::create();
        return layer ? wrapInScene(layer, name) : nullptr;
    }

    /// Replaces the running scene through a fade via white; a null scene
    /// (one that could not be built) leaves the running one in place.
    static void replaceWithFade(float seconds, engine::Scene* next);
    /// The back key of the menu and play scenes: silence, the tap, and a fade
    /// via white of 0.4 s to a fresh scene built only after the silence, so
    /// that sounds the new scene starts in its `init` are kept. Without a
    /// target (a scene not registered) the running scene stays.
    static void goBackTo(SceneFactory target);
    /// The press of a button: scales to `pressed`, then back to `rest`, 0.2 s
    /// each (menu buttons shrink and grow back to 1.0).
    static void runPressPulse(engine::Node* button, float pressed, float rest = 1.0f);
    /// The busy guard: a tap counts only while its node runs no action.
    static bool runsNoAction(const engine::Node* node);

protected:
    SceneBase() = default;

    /// The last step of `init`: the touch listener (swallowing) and the key
    /// listener, both with this layer's scene-graph priority.
    void addInputListeners();
    /// The key listener alone, for layers that take no touches of their own.
    void addKeyListener();
    /// View location -> GL -> this layer's node space, kept in `TouchPoint`.
    const engine::Vec2& updateTouchPoint(engine::Touch* touch);
    /// `TouchPoint` to the log as "Vec2(x,y)".
    void logTouchPoint() const;

    /// The back key of a menu scene: `goBackTo`, after dropping this scene's
    /// own pending hand-over (a button pressed just before), so that the back
    /// key's target is where the player ends up.
    void leaveByBackKey(SceneFactory target);
    /// The back button of a menu scene: marks `background` as leaving, plays
    /// the tap, presses `button` (to 0.9), keeps `background` busy for 0.5 s
    /// and calls `gotoback` after 0.3 s.
    void pressBackButton(engine::Node* background, engine::Node* button,
                         std::function<void()> gotoback);
    /// A menu arrow's entrance: after `delay`, two jumps of height 150 in
    /// 0.5 s from below the screen to its own x at y 560.
    static void runArrowJumpIn(engine::Node* arrow, float delay);

    engine::RefPtr<engine::EventListenerTouchOneByOne> TouchListener;
    engine::Vec2 TouchPoint;

private:
    static engine::Scene* wrapInScene(engine::Layer* layer, const std::string& name);
};
