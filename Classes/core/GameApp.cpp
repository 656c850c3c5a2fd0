#include "core/GameApp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSound.h"
#include "core/SceneRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

using engine::AudioEngine;
using engine::Director;

namespace {

/// Keeps the one application object of the process alive.
std::unique_ptr<GameApp>& processApp() {
    static std::unique_ptr<GameApp> app;
    return app;
}

}  // namespace

namespace {
SceneFactory& firstScene() {
    static SceneFactory factory = nullptr;
    return factory;
}
}  // namespace

void GameApp::setFirstScene(SceneFactory factory) {
    firstScene() = factory;
}

void tendwellNativeInit() {
    engine::log("main: native init");
    // The new object is made first so that the engine's application pointer
    // ends on it, then the older one goes.
    auto fresh = std::make_unique<GameApp>();
    processApp() = std::move(fresh);
}

GameApp* GameApp::getInstance() {
    return dynamic_cast<GameApp*>(engine::Application::getInstance());
}

GameApp::~GameApp() = default;

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::create("Tendwell"));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    setSearchPaths();

    // Not read by the game: the host's advertisement code shares the store.
    engine::UserDefault& settings = engine::UserDefault::instance();
    settings.setFloatForKey("AdScaleRatio", 1.0f);
    settings.flush();

    AudioEngine::get().playBackgroundMusic(GameSound::kMusic, true);
    AudioEngine::get().setBackgroundMusicVolume(GameSound::kMusicVolume);

    setDesignSizeFromFrame();

    const SceneFactory first =
        firstScene() ? firstScene() : SceneRegistry::factoryOf("Main_Screen");
    director->runWithScene(first());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::get().pauseBackgroundMusic();
    AudioEngine::get().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::get().resumeBackgroundMusic();
    AudioEngine::get().resumeAllEffects();
}

void GameApp::setSearchPaths() {
    // The writable directory comes first; the places the platform set up for
    // an asset pack stay behind it, or nothing but placeholders would load.
    engine::FileUtils& files = engine::FileUtils::instance();
    std::vector<std::string> paths;
    if (!files.getWritablePath().empty())
        paths.push_back(files.getWritablePath());
    for (const std::string& path : files.getSearchPaths()) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    files.setSearchPaths(paths);
}

void GameApp::setDesignSizeFromFrame() {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    const float width = frame.width < frame.height ? 768.0f : 1024.0f;
    const float height = frame.width > frame.height ? 768.0f : 1024.0f;
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
}

void GameApp::callHost(const char* methodName) {
    // A method the host lacks leaves the game as it was.
    engine::hostBridge().callStaticVoidMethod(kHostActivityClass, methodName);
}

void GameApp::ShowFullAd() {
    callHost("showFullAd");
}

void GameApp::ExitPopUp() {
    callHost("showExitDialog");
}

void GameApp::ShowShareDailog() {
    callHost("ShowShareDailog");
}

void GameApp::SaveImageToAlbum() {
    callHost("SaveImageToAlbum");
}
