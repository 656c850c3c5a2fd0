#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

/// Runs exactly one scene and drives the frame: scheduled callbacks, actions,
/// drawing, then the autorelease pool.
class Director {
public:
    static Director* getInstance();
    /// Tears down the running scene and every engine service (tests start clean).
    static void reset();
    static bool hasInstance();

    // --- view and sizes -----------------------------------------------------
    GLView* getOpenGLView() const { return _view.get(); }
    void setOpenGLView(GLView* view);
    /// The design size scenes lay out in.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    /// View point (design units, origin top-left) to design point (origin bottom-left).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    /// Frame-target pixels per design unit (1 unless a platform draws for a
    /// larger or denser screen): the frame target is the design size times
    /// this, and every scene is drawn scaled into it.
    void setFrameScale(float scale);
    float getFrameScale() const { return _frameScale; }
    /// Sizes the frame target for the design size and the frame scale.
    void resizeFrameTarget();
    void setDisplayStats(bool shown) { _displayStats = shown; }
    bool isDisplayStats() const { return _displayStats; }

    // --- time ---------------------------------------------------------------
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    /// Stops and restarts the frame loop (background / foreground).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    /// One frame with an explicit delta: scene switch, callbacks, actions,
    /// drawing, pool drain. Does nothing while the loop is stopped.
    void mainLoop(float dt);
    /// Headless runs that look only at where a stretch of frames ends (unit
    /// tests) may leave the frames before out: everything but the drawing of
    /// the scene still runs, and what was queued for other targets is drawn.
    void setDrawsScene(bool draws) { _drawsScene = draws; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Takes effect at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    /// True while a transition runs (input is dropped then).
    bool isInTransition() const;
    /// Told whenever a scene becomes the running one.
    using SceneObserver = std::function<void(Scene* scene)>;
    void setSceneObserver(SceneObserver observer) { _sceneObserver = std::move(observer); }

    /// Runs `task` at the start of the next frame (e.g. completion callbacks
    /// that must not run in the middle of drawing).
    void runOnNextFrame(std::function<void()> task);

    // --- services -----------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Renderer* getRenderer() const { return _renderer.get(); }

    /// Draws the running scene into the renderer's frame target now.
    void drawScene();

    ~Director();

private:
    Director();
    void setNextScene();
    void shutdownScenes();
    void finishTransitionIfDone();

    RefPtr<GLView> _view;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    SceneObserver _sceneObserver;
    std::vector<std::function<void()>> _nextFrameTasks;

    float _frameScale = 1;
    double _animationInterval = 1.0 / 60;
    bool _animating = true;
    bool _displayStats = false;
    bool _sceneChanged = false;  ///< a scene became the running one this frame
    uint64_t _totalFrames = 0;
    bool _drawsScene = true;
};

}  // namespace engine
