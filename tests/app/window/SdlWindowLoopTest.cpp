#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../ScopedEnvironment.h"
#include "app/TemporaryDirectory.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SdlEventInjector.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/sdl/SdlWindowLoop.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

/// A scene that writes down where each touch began, in design units.
class TouchRecordingApp : public Application {
public:
    // The list belongs to the fixture, so it can still be read after the loop has destroyed this
    // application.
    explicit TouchRecordingApp(std::vector<Vec2>& touches) : _touches(touches) {}

    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        // The lambda uses the application through its pointer, so the application has to be alive
        // as long as touches are delivered.
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            _touches.push_back(touch->getLocation());
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::vector<Vec2>& _touches;
};

/// The window loop on SDL's off-screen video driver, without sound.
class SdlWindowLoopTest : public ::testing::Test {
protected:
    // The variables must be set before a loop is opened, because SDL reads them when it starts its
    // video and audio. The disk driver writes sound to a file, and /dev/null throws it away.
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "disk");
        environment.set("SDL_DISKAUDIOFILE", "/dev/null");
    }

    // Gives null if the window cannot be opened. An ASSERT cannot be used in a function that
    // returns a value, so each caller checks the result before using it.
    std::unique_ptr<SdlWindowLoop> openLoop(const Size& window) {
        SdlWindowLoop::Options options;
        options.windowPixels = window;
        std::string error;
        std::unique_ptr<SdlWindowLoop> loop = SdlWindowLoop::open(options, error);
        EXPECT_NE(loop, nullptr) << error;
        if (loop) {
            EXPECT_TRUE(
                loop->launch([this] { return std::make_unique<TouchRecordingApp>(touches); }));
        }
        return loop;
    }

    // Queues a press and a release at one point in window coordinates. Nothing happens until the
    // loop runs its next frame.
    static void clickAt(const SdlWindow& window, int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = window.getId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            // SDL copies the event into its queue, so the local one may go out of scope.
            SDL_PushEvent(&event);
        }
    }

    tendwell::app::testing::ScopedEnvironment environment;
    std::vector<Vec2> touches;
};

TEST_F(SdlWindowLoopTest, AWindowCornerClickLandsOnTheLetterboxedDesignPoint) {
    struct Case {
        Size window;
        Vec2 topLeft;      ///< design point of a click at the window's top-left
        Vec2 bottomRight;  ///< and at its bottom-right pixel
    };
    // The game is laid out for a 768 x 1024 portrait frame; y runs up.
    const Case cases[] = {
        {Size(384, 512), Vec2(0, 1024), Vec2(766, 2)},
        {Size(1000, 500), Vec2(-638.98f, 1024), Vec2(1407.0f, 2.05f)},
        {Size(300, 700), Vec2(0, 1408), Vec2(765.44f, -381.44f)},
    };
    // In the first case the last pixel is (383, 511), and at two units per pixel that is (766,
    // 1022); with y running up, 1024 - 1022 = 2. In the 300 x 700 window the bars are 150 pixels
    // high, or 384 units, so the top edge lies at 1024 + 384 = 1408.
    for (const Case& c : cases) {
        // All the loops of this test write to the same list, so the clicks of the previous window
        // have to go first.
        touches.clear();
        // Owned by this pass of the for loop, so one window is closed before the next is opened.
        std::unique_ptr<SdlWindowLoop> loop = openLoop(c.window);
        ASSERT_NE(loop, nullptr);
        const Size size = loop->getWindow().getWindowSize();
        ASSERT_EQ(size, c.window) << "the dummy screen is large enough";
        ASSERT_TRUE(loop->runOneFrame());  // the scene starts
        clickAt(loop->getWindow(), 0, 0);
        // The last pixel lies one short of the size on each axis.
        clickAt(loop->getWindow(), int(size.width) - 1, int(size.height) - 1);
        loop->runOneFrame();
        ASSERT_EQ(touches.size(), 2u) << c.window.width;
        EXPECT_NEAR(touches[0].x, c.topLeft.x, 0.05f) << c.window.width;
        EXPECT_NEAR(touches[0].y, c.topLeft.y, 0.05f) << c.window.width;
        EXPECT_NEAR(touches[1].x, c.bottomRight.x, 0.05f) << c.window.width;
        EXPECT_NEAR(touches[1].y, c.bottomRight.y, 0.05f) << c.window.width;
        // The frame stays the portrait one whatever the window.
        EXPECT_EQ(Director::getInstance()->getWinSize(), Size(768, 1024));
    }
}

TEST_F(SdlWindowLoopTest, PausedTheLoopShowsNoFrameUntilTheWindowIsBack) {
    std::unique_ptr<SdlWindowLoop> loop = openLoop(Size(384, 512));
    ASSERT_NE(loop, nullptr);
    const SdlWindow& window = loop->getWindow();
    ASSERT_TRUE(loop->runOneFrame());
    const uint64_t shown = window.getPresentedFrames();
    EXPECT_EQ(shown, 1u);

    const SdlEventInjector injector(window, Size(768, 1024), loop->getFramePixels());
    injector.minimise();
    // The loop must keep answering true while paused: it is waiting, not finished.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(loop->runOneFrame());
    }
    EXPECT_TRUE(loop->getLifecycle()->isInBackground());
    // The counter has not moved, so the five calls drew nothing to the window.
    EXPECT_EQ(window.getPresentedFrames(), shown);

    injector.restore();
    ASSERT_TRUE(loop->runOneFrame());  // hears the restore
    ASSERT_TRUE(loop->runOneFrame());
    EXPECT_FALSE(loop->getLifecycle()->isInBackground());
    EXPECT_GT(window.getPresentedFrames(), shown);
}

TEST_F(SdlWindowLoopTest, AScreenshotIsSavedAndTheNoteSaysWhere) {
    tendwell::app::TemporaryDirectory writable("tendwell-loop-test-");
    const std::string previous = FileUtils::instance().getWritablePath();
    // Set before the loop is opened, so that the photo lands in the temporary directory; the
    // prefix check below relies on it.
    FileUtils::instance().setWritablePath(writable.getPath());
    std::unique_ptr<SdlWindowLoop> loop = openLoop(Size(384, 512));
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->runOneFrame());
    const std::string path = loop->saveScreenshot();
    FileUtils::instance().setWritablePath(previous);

    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(path.rfind(writable.getPath(), 0), 0u);
    // Notes are timed in seconds on SDL's performance counter, so the test has to read the same
    // clock for its times to compare.
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_EQ(loop->getNotes().current(now), "Photo saved to " + path);
    // The note was shown no later than now, so by this time it must have run out.
    EXPECT_EQ(loop->getNotes().current(now + NoteOverlay::kShowSeconds + 0.1), "");
}

}  // namespace
}  // namespace engine
