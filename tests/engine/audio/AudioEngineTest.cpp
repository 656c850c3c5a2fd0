/*
 * Checks that the shared audio backend can be swapped and that installing null brings back a new
 * headless one.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/HeadlessAudio.h"

namespace engine {
namespace {

TEST(AudioEngineTest, StartsHeadlessAndFallsBackToHeadlessWithoutABackend) {
    AudioEngine::setBackend(nullptr);
    auto* first = dynamic_cast<HeadlessAudio*>(&AudioEngine::get());
    ASSERT_NE(first, nullptr);
    first->setEffectsVolume(0.5f);
    EXPECT_EQ(&AudioEngine::get(), first) << "the same backend until replaced";

    auto installed = std::make_unique<HeadlessAudio>();
    // Taken before the unique_ptr is handed over, so the address can still be compared and the
    // volume changed through it afterwards.
    HeadlessAudio* raw = installed.get();
    AudioEngine::setBackend(std::move(installed));
    EXPECT_EQ(&AudioEngine::get(), raw);
    raw->setEffectsVolume(0.3f);

    AudioEngine::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessAudio*>(&AudioEngine::get()), nullptr);
    EXPECT_EQ(AudioEngine::get().getEffectsVolume(), 1.0f) << "a fresh backend";
}

}  // namespace
}  // namespace engine
