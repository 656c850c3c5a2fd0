#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

/// A fade via a colour: the outgoing scene stays while the colour fades in
/// over half the duration; then the incoming scene is shown and the colour
/// fades out. Both scenes run meanwhile. The director drops all input while
/// a transition runs.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene) {
        return create(duration, scene, Color3B::BLACK);
    }

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }
    /// The colour layer's opacity now (0-255).
    uint8_t getFadeOpacity() const;

    /// Called by the director when the transition replaces `outScene`.
    void start(Scene* outScene);
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onExit() override;
    void cleanup() override;

private:
    TransitionFade() = default;

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    RefPtr<LayerColor> _fade;
    float _duration = 0;
    float _elapsed = 0;
    bool _firstStep = true;
    bool _swapped = false;
    bool _finished = false;
};

}  // namespace engine
