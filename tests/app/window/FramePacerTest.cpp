/*
 * Checks the frame timing with made-up clock readings in seconds, so no real time passes. The step
 * is held between zero and a maximum, and the sleep is measured from the start of the frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/FramePacer.h"

namespace engine {
namespace {

constexpr double kInterval = 1.0 / 60;

TEST(FramePacerTest, StepsByTheTimeBetweenFramesButNeverJumpsOrRunsBackwards) {
    FramePacer pacer(kInterval, 0.1);
    EXPECT_FLOAT_EQ(pacer.beginFrame(100.0), float(kInterval)) << "the first frame";
    EXPECT_FLOAT_EQ(pacer.beginFrame(100.02), 0.02f);
    EXPECT_FLOAT_EQ(pacer.beginFrame(105.0), 0.1f) << "a stall of five seconds";
    EXPECT_FLOAT_EQ(pacer.beginFrame(104.0), 0.0f) << "a clock that went backwards";
}

TEST(FramePacerTest, SleepsUntilOneIntervalAfterTheFrameBegan) {
    FramePacer pacer(kInterval, 0.1);
    EXPECT_DOUBLE_EQ(pacer.sleepBeforeNextFrame(3.0), 0.0) << "before any frame";
    pacer.beginFrame(10.0);
    // 5 ms of about 16.7 ms are used, which leaves about 11.7 ms.
    EXPECT_NEAR(pacer.sleepBeforeNextFrame(10.005), kInterval - 0.005, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.sleepBeforeNextFrame(10.5), 0.0) << "a late frame does not sleep";
}

}  // namespace
}  // namespace engine
