/*
 * Starts the demo once the application has launched, and stops and restarts frames and sound
 * together as it leaves and regains the foreground. Launching first makes sure a view exists,
 * because the design size is set on that view before the scene runs.
 */
#include "app/DemoApp.h"

#include "app/DemoLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace tendwell::app {

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create("Tendwell"));
    }
    director->setAnimationInterval(1.0 / 60);
    engine::GLView* view = director->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    // A 1080 x 1920 frame gives 768 x 1024 and a 1920 x 1080 one 1024 x 768. A square frame fails
    // both strict comparisons and gets 1024 x 1024.
    const float width = frame.width < frame.height ? 768.0f : 1024.0f;
    const float height = frame.width > frame.height ? 768.0f : 1024.0f;
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    director->runWithScene(DemoLayer::createScene());
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::get().pauseBackgroundMusic();
    engine::AudioEngine::get().pauseAllEffects();
}

void DemoApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::get().resumeBackgroundMusic();
    engine::AudioEngine::get().resumeAllEffects();
}

}  // namespace tendwell::app
