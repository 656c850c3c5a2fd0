/*
 * Checks the application object from launch to host requests: what a launch writes into the
 * director, the view, the audio backend, the search paths and the settings, what going to the
 * background stops, and which host call a request turns into. A test builds a GameApp on the stack
 * or goes through the native entry, then reads the outcome back from the engine singletons and
 * from the recording audio and host backends. Scene checks need a launch and then a harness step.
 * The singletons outlive a test, so several tests first set values that the launch has to
 * overwrite.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/mHelper.h"
#include "engine/director/GLView.h"
#include "engine/platform/UserDefault.h"
#include "game/core/GameFixture.h"

using engine::AudioCall;
using engine::Director;
using engine::Size;
using tendwell::testing::GameTest;
using tendwell::testing::Harness;

namespace {

Harness::Options frame(float width, float height) {
    Harness::Options options;
    options.frameSize = Size(width, height);
    return options;
}

struct DesignCase {
    const char* label;
    Size frame;
    Size design;
};

class LaunchDesignSize : public GameTest, public ::testing::WithParamInterface<DesignCase> {
protected:
    // The frame size has to be known while the base is built, because GameTest passes the options
    // on to its Harness member. GetParam() can be read this early since gtest sets the parameter
    // before it constructs the fixture.
    LaunchDesignSize() : GameTest(frame(GetParam().frame.width, GetParam().frame.height)) {}
};

TEST_P(LaunchDesignSize, FollowsTheFrameOrientationAndStretchesOverIt) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step();

    const DesignCase& c = GetParam();
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), c.design);
    EXPECT_EQ(Director::getInstance()->getWinSize(), c.design);
    // Exact fit: each axis scaled on its own, no borders.
    EXPECT_FLOAT_EQ(view->getScaleX(), c.frame.width / c.design.width);
    // Portrait gives 1080 / 768 = 1.40625 across and 1920 / 1024 = 1.875 up, so the two scales
    // differ; landscape swaps them. Only the square frame scales evenly, 900 / 1024 on both axes.
    EXPECT_FLOAT_EQ(view->getScaleY(), c.frame.height / c.design.height);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

// A frame with equal sides matches neither orientation and gets a square design of its own, 1024
// by 1024. The labels become part of the gtest names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, LaunchDesignSize,
                         ::testing::Values(DesignCase{"portrait", {1080, 1920}, {768, 1024}},
                                           DesignCase{"landscape", {1920, 1080}, {1024, 768}},
                                           DesignCase{"square", {900, 900}, {1024, 1024}}),
                         [](const auto& p) { return std::string(p.param.label); });

using GameAppLaunch = GameTest;

TEST_F(GameAppLaunch, ReusesAnExistingViewAndCreatesOneOnlyWhenMissing) {
    GameApp app;
    // The harness has already installed a view, and two launches in a row must both leave this
    // same pointer in place.
    engine::GLView* existing = Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), existing);

    // With the view taken away, the next launch has to make one, which is recognised by its name.
    Director::getInstance()->setOpenGLView(nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::GLView* created = Director::getInstance()->getOpenGLView();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getViewName(), "Tendwell");
}

TEST_F(GameAppLaunch, ConfiguresTheFrameSettingsAndMusic) {
    // The settings start at values that differ from the expected ones, so the checks below can
    // only pass if the launch writes them.
    Director::getInstance()->setDisplayStats(true);
    Director::getInstance()->setAnimationInterval(1.0 / 30);
    // Whatever a previous run left in the mixer, a launch starts audible.
    audio->setEffectsVolume(0);
    audio->setBackgroundMusicVolume(1);
    // Empties the recorded calls, so that calls.front() below is the first thing the launch itself
    // asks of the audio backend.
    audio->clear();

    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step();

    EXPECT_FALSE(Director::getInstance()->isDisplayStats());
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(audio->getBackgroundMusicFile(), "Bg.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    const auto& calls = audio->calls();
    // Must stop the test when nothing was recorded, because front() on an empty list is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, AudioCall::Op::PlayMusic);
    EXPECT_TRUE(calls.front().loop);
}

TEST_F(GameAppLaunch, PutsTheWritableDirectoryFirstAndKeepsTheAssetPaths) {
    engine::FileUtils& files = engine::FileUtils::instance();
    // The writable directory starts in second place. The expected result moves it to the front,
    // keeps "pack/" after it and lists neither path twice.
    files.setSearchPaths({"pack/", scratch.path()});

    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{scratch.path(), "pack/"}));
}

TEST_F(GameAppLaunch, WritesAndFlushesTheAdvertisementScale) {
    const std::string store = scratch.path() + "settings.xml";
    engine::UserDefault& settings = engine::UserDefault::instance();
    settings.setFilePath(store);

    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    settings.reload();  // what is on disk, not what is in memory
    // The default of -1 differs from the expected 1, so a key that never reached the file cannot
    // pass as written.
    EXPECT_FLOAT_EQ(settings.getFloatForKey("AdScaleRatio", -1), 1.0f);
    // The settings object is shared by the whole process, so the key is removed again for later
    // tests, while the path still points at the scratch file.
    settings.deleteValueForKey("AdScaleRatio");
    settings.setFilePath("");
}

TEST_F(GameAppLaunch, AsksForTheRenderSurfaceAttributes) {
    // Every attribute starts at a value other than the one expected, so each check below proves a
    // write by initGLContextAttrs. The attributes are static, which is why no view is needed here.
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{5, 6, 5, 0, 16, 0, 4});
    GameApp app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

using GameAppLifeCycle = GameTest;

TEST_F(GameAppLifeCycle, BackgroundStopsFramesAndSoundForegroundResumesThem) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step();
    const unsigned effect = audio->playEffect("tap.mp3", false, 1, 0, 1);  // 0.3 s long
    // Uses up 0.1 s of the effect's 0.3 s, leaving 0.2 s to play after the pause. The half second
    // spent in the background is longer than that, so an effect that was not paused would be over
    // by the time the foreground returns.
    harness.runFor(0.1f);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    harness.runFor(0.5f);  // the platform keeps calling; nothing may move
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    EXPECT_EQ(countCalls(AudioCall::Op::PauseMusic), 1);
    EXPECT_EQ(countCalls(AudioCall::Op::PauseAll), 1);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(countCalls(AudioCall::Op::ResumeMusic), 1);
    EXPECT_EQ(countCalls(AudioCall::Op::ResumeAll), 1);
    // The effect goes on from where it was paused; paused, it would never end.
    harness.runFor(0.15f);
    // By now 0.1 + 0.15 = 0.25 s have been played, so the effect still sounds; the next 0.1 s
    // takes it to 0.35 s, past its end.
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    harness.runFor(0.1f);
    EXPECT_FALSE(audio->isEffectPlaying(effect));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

using NativeEntry = GameTest;

TEST_F(NativeEntry, LogsUnderMainAndKeepsOneApplication) {
    tendwellNativeInit();
    ASSERT_NE(GameApp::getInstance(), nullptr);
    // A second call must work with an application already present, and it logs its line again,
    // hence the count of 2.
    tendwellNativeInit();
    ASSERT_NE(GameApp::getInstance(), nullptr);
    EXPECT_EQ(harness.loggedCount("main: native init"), 2);
}

// Pairs a request with the method name the host should receive. The request is a plain function
// pointer, so the lambdas in the list below cannot capture anything.
struct HostCase {
    const char* method;
    void (*request)();
};

class HostRequests : public GameTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostRequests, ReachTheHostActivityByName) {
    // Must be alive during the request: two of the cases go through GameApp::getInstance(), and
    // the mHelper calls reach no host without a current application.
    GameApp app;
    GetParam().request();
    ASSERT_EQ(host->requests().size(), 1u);
    EXPECT_EQ(host->requests()[0].className, "org/tendwell/app/HostActivity");
    EXPECT_EQ(host->requests()[0].methodName, GetParam().method);
}

// Two cases expect "showFullAd", so the index is added to keep the test names unique: showFullAd0
// and showFullAd4.
INSTANTIATE_TEST_SUITE_P(
    Each, HostRequests,
    ::testing::Values(HostCase{"showFullAd", [] { mHelper::showFullScreenAd(); }},
                      HostCase{"ShowShareDailog", [] { mHelper::shareImage(); }},
                      HostCase{"SaveImageToAlbum", [] { mHelper::saveImageToCameraRoll(); }},
                      HostCase{"showExitDialog", [] { GameApp::getInstance()->ExitPopUp(); }},
                      HostCase{"showFullAd", [] { GameApp::getInstance()->ShowFullAd(); }}),
    [](const auto& p) { return std::string(p.param.method) + std::to_string(p.index); });

/// A host that offers nothing.
class EmptyHost : public engine::HostBridge {
public:
    // Counts the call and then reports failure, so a test can tell a request that was refused from
    // one that never arrived.
    bool callStaticVoidMethod(const std::string&, const std::string&) override {
        ++refused;
        return false;
    }
    int refused = 0;
};

using HostRequestFailures = GameTest;

TEST_F(HostRequestFailures, ThatTheHostCannotServeAreLostQuietly) {
    auto empty = std::make_unique<EmptyHost>();
    // Taken before the move, which hands ownership to the engine and leaves the unique_ptr null.
    // From here on requests go to this bridge and not to the fixture's host.
    EmptyHost* refusing = empty.get();
    engine::setHostBridge(std::move(empty));
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.step();
    // Drops what the launch logged, so the later check sees only lines caused by the requests.
    harness.clearLog();

    mHelper::showFullScreenAd();
    mHelper::shareImage();
    mHelper::saveImageToCameraRoll();
    app.ExitPopUp();

    // All four requests got as far as the bridge, so the silence in the log is about refusals and
    // not about requests dropped earlier.
    EXPECT_EQ(refusing->refused, 4);
    EXPECT_TRUE(harness.logLines().empty());
    harness.step();
    EXPECT_EQ(sceneName(), "Main_Screen");
}

TEST_F(HostRequestFailures, WithoutTheGameApplicationGoNowhere) {
    { GameApp gone; }  // whatever application an earlier test left, none is current now
    mHelper::showFullScreenAd();
    mHelper::shareImage();
    // The fixture's recording bridge is still installed, so an empty record means the requests
    // ended before they reached a bridge.
    EXPECT_TRUE(host->requests().empty());
}

}  // namespace
