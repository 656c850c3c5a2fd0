/*
 * Owns the running scene and the per-frame services, and moves them forward one frame per mainLoop
 * call. A requested scene waits in _nextScene until the next frame, when setNextScene ends the old
 * scene and enters the new one. A TransitionFade takes the running slot itself while it plays;
 * finishTransitionIfDone later puts its incoming scene there. Input is off during that time.
 * Teardown goes through reset, which removes scenes before the services they use.
 */
#include "engine/director/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/assets/AssetPreloader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Clock.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director)
        g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::reset() {
    if (!g_director) {
        AutoreleasePool::instance().drain();
        return;
    }
    Director* director = g_director;
    // Completions reach back into the scenes and services going away now.
    BackgroundWorker::instance().discardCompletions();
    // The scenes end while g_director is still set; otherwise a getInstance call from their exit
    // code would create a second director.
    director->shutdownScenes();
    AutoreleasePool::instance().drain();
    g_director = nullptr;
    delete director;
    // Objects autoreleased by destructors.
    AutoreleasePool::instance().drain();
    setEngineTime(0);
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_unique<Renderer>()) {
    _renderer->setFrameSize(768, 1024);
}

Director::~Director() {
    // Scenes must already be gone: their nodes reach back into the services.
    _nextFrameTasks.clear();
    _eventDispatcher->removeAllEventListeners();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
}

void Director::shutdownScenes() {
    _nextScene.reset();
    // A transition holds two more scenes. They are ended before the transition itself, and onExit
    // is skipped for one that is not running.
    if (auto* transition = dynamic_cast<TransitionFade*>(_runningScene.get())) {
        for (Scene* scene : {transition->getOutScene(), transition->getInScene()}) {
            if (scene && scene->isRunning())
                scene->onExit();
            if (scene)
                scene->cleanup();
        }
    }
    if (_runningScene) {
        if (_runningScene->isRunning())
            _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene.reset();
    }
    _view.reset();
}

void Director::setOpenGLView(GLView* view) {
    _view = view;
    if (view) {
        resizeFrameTarget();
    }
}

void Director::setFrameScale(float scale) {
    // Zero or a negative scale falls back to 1, so the frame target cannot collapse or turn
    // negative through it.
    _frameScale = scale > 0 ? scale : 1;
    resizeFrameTarget();
}

void Director::resizeFrameTarget() {
    const Size design = getWinSize();
    // Rounded to whole pixels: a 768 x 1024 design at scale 1.5 gives 1152 x 1536.
    _renderer->setFrameSize(static_cast<int>(std::lround(design.width * _frameScale)),
                            static_cast<int>(std::lround(design.height * _frameScale)));
}

Size Director::getWinSize() const {
    // Without a view this is the same size the constructor gives the renderer.
    return _view ? _view->getDesignResolutionSize() : Size(768, 1024);
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // With a height of 1024, y = 100 becomes 924. The flip is its own inverse, so convertToUI uses
    // the same formula.
    return Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

namespace {

// The scene a transition leads to stands for it.
std::string nameOfScene(Scene* scene) {
    if (auto* transition = dynamic_cast<TransitionFade*>(scene))
        scene = transition->getInScene();
    return scene ? scene->getSceneName() : "";
}

}  // namespace

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    // The scene was built just now: the preloader learns what it loaded.
    AssetPreloader::instance().sceneRequested(nameOfScene(_runningScene.get()), nameOfScene(scene));
    // Holds a reference, so an autoreleased scene survives the pool drain before the switch. A
    // second request before then replaces the first.
    _nextScene = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(_runningScene.get()) != nullptr;
}

void Director::runOnNextFrame(std::function<void()> task) {
    _nextFrameTasks.push_back(std::move(task));
}

void Director::setNextScene() {
    // Emptied before any scene hook runs, so a replaceScene call made from onEnter or onExit stays
    // queued for a later frame.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene.reset();
    // Keeps the old scene alive until this function returns, after _runningScene has moved on.
    RefPtr<Scene> previous = _runningScene;

    if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
        // A transition interrupting another: end the first one's scenes now.
        if (auto* running = dynamic_cast<TransitionFade*>(previous.get())) {
            // The interrupted transition's incoming scene becomes the outgoing scene of the new
            // one, so it is not ended here.
            previous = running->getInScene();
            if (Scene* out = running->getOutScene()) {
                out->onExit();
                out->cleanup();
            }
            running->onExit();
            running->cleanup();
        }
        _runningScene = next;
        transition->start(previous.get());
        transition->onEnter();
        // Stays off until finishTransitionIfDone or a direct switch turns it on again.
        // _sceneChanged is not set yet, because the incoming scene is not the running one so far.
        _eventDispatcher->setEnabled(false);
        return;
    }

    if (previous) {
        // A plain scene replacing a transition ends both scenes inside it, then the transition.
        if (auto* running = dynamic_cast<TransitionFade*>(previous.get())) {
            for (Scene* scene : {running->getOutScene(), running->getInScene()}) {
                if (scene && scene->isRunning())
                    scene->onExit();
                if (scene)
                    scene->cleanup();
            }
        }
        previous->onExit();
        previous->cleanup();
    }
    _runningScene = next;
    _eventDispatcher->setEnabled(true);
    // Called after _runningScene is set, so the scene finds itself as the running one when it
    // enters.
    next->onEnter();
    _sceneChanged = true;
    if (_sceneObserver)
        _sceneObserver(next.get());
}

void Director::finishTransitionIfDone() {
    auto* transition = dynamic_cast<TransitionFade*>(_runningScene.get());
    if (!transition || !transition->isFinished())
        return;
    // Assigning _runningScene below drops the director's reference to the transition, which must
    // live on until its cleanup call.
    RefPtr<TransitionFade> held = transition;
    RefPtr<Scene> in = transition->getInScene();
    RefPtr<Scene> out = transition->getOutScene();
    in->setVisible(true);
    // The scene only changes slots; onEnter is not called on it here.
    _runningScene = in;
    if (out) {
        if (out->isRunning())
            out->onExit();
        out->cleanup();
    }
    held->onExit();
    held->cleanup();
    _eventDispatcher->setEnabled(true);
    _sceneChanged = true;
    if (_sceneObserver)
        _sceneObserver(in.get());
}

void Director::mainLoop(float dt) {
    if (!_animating)
        return;
    // Files saved and pictures loaded off the frame report back here, before
    // anything else of the frame runs.
    BackgroundWorker::instance().runCompletions();
    if (!_nextFrameTasks.empty()) {
        // Swapped out first, so a task that queues another does not disturb this loop; the new one
        // runs next frame.
        std::vector<std::function<void()>> tasks;
        tasks.swap(_nextFrameTasks);
        for (auto& task : tasks)
            task();
    }
    // Comes after the tasks, so a replaceScene call made by one of them takes effect in this same
    // frame.
    if (_nextScene)
        setNextScene();

    // Time moves on before the updates, so callbacks and actions read the time of this frame.
    setEngineTime(engineTime() + dt);
    _scheduler->update(dt);
    _actionManager->update(dt);
    // Checked before drawing, so the frame in which a fade ends already draws the incoming scene
    // alone.
    finishTransitionIfDone();
    if (_drawsScene)
        drawScene();
    else
        _renderer->render();
    AutoreleasePool::instance().drain();
    if (_sceneChanged) {
        // The scene before is gone by now: its pictures can go too, and
        // those of the scenes that may come next start loading.
        _sceneChanged = false;
        TextureCache::instance().sceneChanged();
        AssetPreloader::instance().sceneStarted(nameOfScene(_runningScene.get()));
    }
    AssetPreloader::instance().frameEnded();
    ++_totalFrames;
}

void Director::drawScene() {
    // Queued, so that the renderer can leave it out when the scene's first
    // pictures cover the whole frame anyway.
    _renderer->clearTarget(Color4F{0, 0, 0, 1});
    if (_runningScene)
        _runningScene->visit(*_renderer, AffineTransform{_frameScale, 0, 0, _frameScale, 0, 0});
    _renderer->render();
}

}  // namespace engine
