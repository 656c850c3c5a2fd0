/*
 * Drives AppLifecycle through launch, pausing, closing and shutdown with an application that
 * writes each callback into a list of strings. Comparing the whole list pins the order of the
 * callbacks as well as their number. The Director is shared by the whole process, so the fixture
 * resets it before and after each test. A lifecycle built from a factory destroys its application
 * itself, while one built from a reference leaves it to the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

/// Writes down each call the platform makes, with what it could see then.
class RecordingApp : public Application {
public:
    // The list is held by reference and written to even by the destructor, so it must outlive the
    // application. The flag is the answer given to the launch.
    RecordingApp(std::vector<std::string>& calls, bool launches)
        : _calls(calls), _launches(launches) {}
    ~RecordingApp() override { _calls.push_back("destroyed"); }

    void initGLContextAttrs() override {
        _calls.push_back(Director::getInstance()->getOpenGLView() ? "attributes with a view"
                                                                  : "attributes");
    }
    bool applicationDidFinishLaunching() override {
        // Reads the view without a null check, so the lifecycle must have set it by the time it
        // launches the application.
        const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
        _calls.push_back("launch " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
        // The scene is started even when the launch is then refused, so the refusal test also
        // covers clearing away a scene already handed over.
        Director::getInstance()->runWithScene(Scene::create());
        return _launches;
    }
    void applicationDidEnterBackground() override { _calls.push_back("background"); }
    void applicationWillEnterForeground() override { _calls.push_back("foreground"); }

private:
    std::vector<std::string>& _calls;
    bool _launches;
};

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }

    // The lambda keeps a pointer to the fixture and builds a new application at each call.
    ApplicationFactory factory(bool launches) {
        return [this, launches] { return std::make_unique<RecordingApp>(calls, launches); };
    }

    std::vector<std::string> calls;
};

TEST_F(AppLifecycleTest, AsksForAttributesBeforeTheViewExistsThenLaunchesOnTheFrame) {
    AppLifecycle lifecycle(factory(true));
    ASSERT_TRUE(lifecycle.launch(Size(1080, 1920)));
    EXPECT_EQ(calls, (std::vector<std::string>{"attributes", "launch 1080x1920"}));
    EXPECT_EQ(Application::getInstance(), lifecycle.getApplication());

    // The running scene is asked for only after one frame has been driven.
    lifecycle.frame(1.0f / 60);
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(AppLifecycleTest, BackgroundAndForegroundAreHeardOncePerChange) {
    AppLifecycle lifecycle(factory(true));
    lifecycle.enterBackground();  // before launch: there is nobody to tell
    ASSERT_TRUE(lifecycle.launch(Size(768, 1024)));
    // Drops the launch entries, so the list below holds nothing but the switches.
    calls.clear();

    // The application counts as in the foreground after the launch, so this call is not passed on.
    // Of the six calls, the second, fourth and sixth change the state.
    lifecycle.enterForeground();
    lifecycle.enterBackground();
    lifecycle.enterBackground();
    lifecycle.enterForeground();
    lifecycle.enterForeground();
    lifecycle.enterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background"}));
    EXPECT_TRUE(lifecycle.isInBackground());
}

TEST_F(AppLifecycleTest, RefusedLaunchLeavesNoApplicationAndNoScene) {
    AppLifecycle lifecycle(factory(false));
    EXPECT_FALSE(lifecycle.launch(Size(768, 1024)));
    EXPECT_FALSE(lifecycle.isLaunched());
    // The lifecycle is still in scope here, so the application was destroyed by the refusal
    // itself.
    EXPECT_EQ(calls.back(), "destroyed");
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_FALSE(Director::hasInstance());
}

TEST_F(AppLifecycleTest, ClosingTheViewAsksToQuitAndShutdownEndsEverything) {
    AppLifecycle lifecycle(factory(true));
    ASSERT_TRUE(lifecycle.launch(Size(768, 1024)));
    EXPECT_FALSE(lifecycle.isQuitRequested());
    // Ending the view only raises the request to quit; the teardown is left to shutdown(), which
    // also clears the request.
    lifecycle.getView()->end();
    EXPECT_TRUE(lifecycle.isQuitRequested());

    lifecycle.shutdown();
    EXPECT_EQ(calls.back(), "destroyed");
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_FALSE(lifecycle.isQuitRequested());
}

TEST_F(AppLifecycleTest, AnApplicationOwnedElsewhereOutlivesTheShutdown) {
    // Declared outside the inner block so that it outlives the lifecycle.
    RecordingApp owned(calls, true);
    {
        AppLifecycle lifecycle(owned);
        ASSERT_TRUE(lifecycle.launch(Size(768, 1024)));
        EXPECT_EQ(lifecycle.getApplication(), &owned);
        lifecycle.shutdown();
        EXPECT_FALSE(Director::hasInstance());
        // A second launch drives the same object again.
        ASSERT_TRUE(lifecycle.launch(Size(768, 1024)));
    }
    // No "destroyed" appears, although the lifecycle has been shut down once and has then gone out
    // of scope.
    EXPECT_EQ(calls, (std::vector<std::string>{"attributes", "launch 768x1024", "attributes",
                                               "launch 768x1024"}));
    EXPECT_EQ(Application::getInstance(), &owned);
}

}  // namespace
}  // namespace engine
