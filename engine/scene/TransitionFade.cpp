/*
 * Runs two scenes under a colour layer that fades in and out. start() hides the incoming scene and
 * enters it if needed; update() then advances the clock, sets the layer's opacity and swaps the
 * scenes' visibility once, at the middle. The layer is a child, so visit() paints it last, over
 * both.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene)
        return nullptr;
    auto* transition = new TransitionFade();
    transition->init();
    transition->_duration = std::max(0.0f, duration);
    transition->_inScene = scene;
    transition->_fade = LayerColor::create(Color4B{color.r, color.g, color.b, 255});
    transition->_fade->setOpacity(0);
    transition->addChild(transition->_fade.get());
    transition->scheduleUpdate();
    transition->autorelease();
    return transition;
}

uint8_t TransitionFade::getFadeOpacity() const {
    return _fade ? _fade->getOpacity() : 0;
}

void TransitionFade::start(Scene* outScene) {
    _outScene = outScene;
    _inScene->setVisible(false);
    if (!_inScene->isRunning())
        _inScene->onEnter();
}

void TransitionFade::update(float dt) {
    if (_finished)
        return;
    // The first dt is not counted, so a long first frame cannot swallow the start of the fade.
    if (_firstStep) {
        _firstStep = false;
    } else {
        _elapsed += dt;
    }
    const float half = _duration / 2;
    // The small addition makes up for rounding in the summed steps. A duration of 0 gives t = 1,
    // so one update swaps and finishes.
    const float t = _duration > 0 ? std::min(1.0f, (_elapsed + 1e-5f) / _duration) : 1.0f;
    if (!_swapped && (t >= 0.5f || half <= 0)) {
        _swapped = true;
        if (_outScene)
            _outScene->setVisible(false);
        _inScene->setVisible(true);
    }
    // Rises to 1 at t = 0.5 and falls back to 0: t = 0.25 gives 0.5, an opacity of 128.
    const float level = t < 0.5f ? t * 2 : (1 - t) * 2;
    _fade->setOpacity(static_cast<uint8_t>(std::clamp(level, 0.0f, 1.0f) * 255 + 0.5f));
    if (t >= 1.0f) {
        _fade->setOpacity(0);
        _finished = true;
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (_outScene && _outScene->isVisible())
        _outScene->visit(renderer, parentTransform);
    if (_inScene && _inScene->isVisible())
        _inScene->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform);
}

void TransitionFade::onExit() {
    // The two scenes are not children: the director ends them itself.
    Scene::onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
}

}  // namespace engine
