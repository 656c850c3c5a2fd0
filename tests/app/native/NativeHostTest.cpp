// The game as the host's native entry points drive it: one thread, the
// surface, frames into the host's pixels, pause and resume.

#include "app/NativeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

namespace tendwell::app {
namespace {

using engine::Director;

/// Fills the portrait design area with one colour, writes down the touches
/// it hears, and keeps running in the background, so that only the host can
/// stop its clock.
class PlainApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // EXACT_FIT stretches the design area over the whole surface, so the layer's colour
        // reaches every corner and touch positions scale by plain factors.
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            768, 1024, engine::ResolutionPolicy::EXACT_FIT);
        engine::Scene* scene = engine::Scene::create();
        engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B{10, 20, 30, 255});
        scene->addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            note("began", touch);
            // Claims the touch, so that its moves and its end are sent to this listener too.
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            note("moved", touch);
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            note("ended", touch);
        };
        listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
            note("cancelled", touch);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    // Only counts the call and leaves the clock running, so a stopped clock in the tests is the
    // host's doing.
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    // Writes a line such as "began 3 100,824": the phase, the pointer's id and the position in
    // design units, with fractions cut off.
    void note(const char* what, const engine::Touch* touch) {
        touches.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                          std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                          std::to_string(static_cast<int>(touch->getLocation().y)));
    }

    int backgrounds = 0;
    int foregrounds = 0;
    std::vector<std::string> touches;
};

class NativeHostTest : public ::testing::Test {
protected:
    // The director, the clock and the host are shared by the whole process. Each test starts with
    // a fresh director and the time at 0, which the exact clock checks rely on, and begin() makes
    // the test's thread the game thread.
    void SetUp() override {
        Director::reset();
        engine::setEngineTime(0);
        host.begin();
    }
    void TearDown() override {
        host.end();
        engine::AutoreleasePool::instance().drain();
    }

    // Hands over the same 768x1024 pixels whatever size the surface was given.
    bool step(float seconds = 1.0f / 60) { return host.stepFrame(seconds, target); }

    NativeHost& host = NativeHost::instance();
    // Must stay declared before `target`, whose initialiser takes the address of these bytes.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(768 * 1024 * 4, 0xEE);
    HostPixels target{bytes.data(), 768, 1024, 768 * 4};
};

TEST_F(NativeHostTest, CallsFromAnotherThreadAreRefusedAndLogged) {
    engine::testing::LogCapture log;
    EXPECT_TRUE(host.isOnGameThread("nativeStepFrame"));
    // Starts as true so that only a real refusal on the other thread can turn it false. The join
    // makes the value ready to read.
    bool elsewhere = true;
    std::thread other([&] { elsewhere = host.isOnGameThread("nativeTouchDown"); });
    other.join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(log.count("nativeTouchDown refused: not on the render thread"), 1);

    // A new session belongs to the thread that began it.
    std::thread starter([&] { host.begin(); });
    // begin() on the other thread moved the session there, so the thread that was accepted above
    // is now refused.
    starter.join();
    EXPECT_FALSE(host.isOnGameThread("nativeBackKey"));
}

TEST_F(NativeHostTest, NothingRunsOrIsDrawnBeforeTheLaunch) {
    engine::testing::LogCapture log;
    // No PlainApp exists in this test, so a good surface size alone must not launch anything.
    EXPECT_FALSE(host.surfaceChanged(768, 1024));  // no application object yet
    EXPECT_EQ(log.count("before the native init"), 1);
    EXPECT_FALSE(step());
    // The host may deliver input and pause events this early, and they must pass without effect.
    host.touch(NativeHost::TouchPhase::Down, 0, 10, 10);
    host.backKey();
    host.pause();
    EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), 0xEE));
}

TEST_F(NativeHostTest, FirstSurfaceLaunchesLaterOnesOnlyResize) {
    PlainApp app;
    // A surface without width is refused, and it must not use up the launch: the next call still
    // has to start the game.
    EXPECT_FALSE(host.surfaceChanged(0, 1024));
    ASSERT_TRUE(host.surfaceChanged(768, 1024));
    ASSERT_TRUE(step());
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The first byte is the red of the first pixel. The last pixel ends in blue and alpha, so size
    // - 2 is its blue.
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[bytes.size() - 2], 30);

    ASSERT_TRUE(host.surfaceChanged(1536, 2048));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize().width, 1536);
    // A second launch would have built a new scene, so the same pointer shows that only the size
    // changed.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

TEST_F(NativeHostTest, TouchesArriveByPointerInDesignUnits) {
    PlainApp app;
    // Twice the design size: pixels (200, 400) from the top are design (100, 824).
    ASSERT_TRUE(host.surfaceChanged(1536, 2048));
    ASSERT_TRUE(step());
    // Positions are halved and y is turned upwards: x is 200 / 2 = 100 and y is 1024 - 400 / 2 =
    // 824. The two pointers overlap, and lifting 5 must not end 3, which is still moving.
    host.touch(NativeHost::TouchPhase::Down, 3, 200, 400);
    host.touch(NativeHost::TouchPhase::Down, 5, 1000, 2000);
    host.touch(NativeHost::TouchPhase::Move, 3, 300, 400);
    host.touch(NativeHost::TouchPhase::Up, 5, 1000, 2000);
    host.touch(NativeHost::TouchPhase::Cancel, 3, 300, 400);
    EXPECT_EQ(app.touches,
              (std::vector<std::string>{"began 3 100,824", "began 5 500,24", "moved 3 150,824",
                                        "ended 5 500,24", "cancelled 3 150,824"}));
}

TEST_F(NativeHostTest, PauseStopsTheClockAndResumeGoesOnFromThere) {
    PlainApp app;
    ASSERT_TRUE(host.surfaceChanged(768, 1024));
    step(0.5f);
    const double before = engine::engineTime();

    host.pause();
    // A repeated pause must not reach the application again, hence the single background call
    // below.
    host.pause();
    // Offers 5 seconds in all, none of which may be counted or made up after resume().
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(step(0.5f));  // the host may still want the last frame shown
    }
    EXPECT_EQ(engine::engineTime(), before);
    EXPECT_EQ(app.backgrounds, 1);

    host.resume();
    step(0.25f);
    // Only the 0.25 seconds offered after resume() are added.
    EXPECT_DOUBLE_EQ(engine::engineTime(), before + 0.25);
    EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(NativeHostTest, ABrokenFrameTimeNeverWindsTheClockBack) {
    PlainApp app;
    ASSERT_TRUE(host.surfaceChanged(768, 1024));
    step(1.0f);
    // A negative, infinite or undefined time counts as no time at all: the frame is still drawn
    // and the clock stays at exactly 1.0.
    for (float broken : {-1.0f, std::nanf(""), -INFINITY, INFINITY}) {
        EXPECT_TRUE(step(broken));
        EXPECT_EQ(engine::engineTime(), 1.0) << broken;
    }
}

TEST_F(NativeHostTest, PixelsTooSmallForTheirSizeAreRefused) {
    PlainApp app;
    ASSERT_TRUE(host.surfaceChanged(768, 1024));
    // A row of 768 pixels needs 3072 bytes. The frame must be refused before the first byte is
    // written.
    target.rowBytes = 100;
    EXPECT_FALSE(step());
    EXPECT_EQ(bytes[0], 0xEE);
}

}  // namespace
}  // namespace tendwell::app
