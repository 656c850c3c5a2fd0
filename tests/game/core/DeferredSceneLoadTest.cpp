// A scene built while the worker's completions are not waited for (as in the
// window) takes its pictures from the worker: its frames are the very bytes
// of the same scene built with every picture decoded at once, whether the
// worker lands them or, held up, leaves them to the frame that draws them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/SceneRegistry.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/core/GameFixture.h"
#include "support/WorkerGate.h"

namespace {

using tendwell::testing::GameTest;

class DeferredSceneLoad
    : public GameTest,
      public ::testing::WithParamInterface<std::tuple<SceneRegistry::Start, bool>> {
protected:
    ~DeferredSceneLoad() override {
        engine::BackgroundWorker::instance().setCompletionsWaited(true);
        engine::TextureCache::instance().removeAllTextures();
    }

    static std::vector<uint8_t> frameBytes() {
        const engine::Texture2D* frame =
            engine::Director::getInstance()->getRenderer()->getFrameTarget();
        return std::vector<uint8_t>(frame->data(), frame->data() + frame->byteSize());
    }
    static engine::Scene* build(const SceneRegistry::Start& start) {
        engine::setRandomSource(std::make_unique<engine::SeededRandom>(11));
        return SceneRegistry::create(start);
    }
};

TEST_P(DeferredSceneLoad, DrawsTheBytesOfAPlainBuild) {
    const auto& [start, workerHeld] = GetParam();
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.removeAllTextures();
    engine::Scene* plain = build(start);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(cache.deferredLoads(), 0u);
    harness.runScene(plain);
    harness.steps(3);
    const std::vector<uint8_t> expected = frameBytes();

    // The cache forgets every picture, so the second build loads them all again.
    cache.removeAllTextures();
    std::optional<engine::testing::WorkerGate> gate;
    if (workerHeld)
        gate.emplace();
    engine::BackgroundWorker::instance().setCompletionsWaited(false);
    engine::Scene* deferred = build(start);
    ASSERT_NE(deferred, nullptr);
    EXPECT_GT(cache.deferredLoads(), 0u);
    engine::Director::getInstance()->replaceScene(deferred);
    harness.steps(4);
    EXPECT_TRUE(frameBytes() == expected) << start.name << " level " << start.level << " patient "
                                          << start.patient << (workerHeld ? ", worker held" : "");
}

INSTANTIATE_TEST_SUITE_P(Registry, DeferredSceneLoad,
                         ::testing::Combine(::testing::ValuesIn(SceneRegistry::everyStart()),
                                            ::testing::Bool()));

}  // namespace
