// Per-frame cost of stepping the actions of a busy scene: 500 sprites, each
// with one running action, advanced by one ActionManager::update per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Endless, so that the scene stays the same size for every measured frame.
Action* actionFor(int index) {
    switch (index % 4) {
        case 0:
            return RepeatForever::create(MoveBy::create(1, Vec2(10, 0)));
        case 1:
            return RepeatForever::create(RotateBy::create(2, 360));
        case 2:
            return RepeatForever::create(Sequence::create(
                MoveBy::create(0.4f, Vec2(0, 12)), EaseSineOut::create(ScaleTo::create(0.2f, 1.2f)),
                DelayTime::create(0.1f), FadeTo::create(0.2f, 120), CallFunc::create([] {})));
        default:
            return RepeatForever::create(Sequence::create(
                JumpBy::create(0.5f, Vec2(5, 0), 20, 2),
                Spawn::create(RotateTo::create(0.3f, 15), TintTo::create(0.3f, 200, 100, 50)),
                RotateTo::create(0.3f, 0)));
    }
}

void BM_ActionFrame500Sprites(benchmark::State& state) {
    const int spriteCount = static_cast<int>(state.range(0));
    ActionManager manager;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < spriteCount; ++i) {
        Sprite* sprite = Sprite::create();
        sprites.push_back(sprite);
        manager.addAction(actionFor(i), sprite, false);
    }
    AutoreleasePool::instance().drain();  // the manager holds what runs
    for (int i = 0; i < 120; ++i)
        manager.update(kFrame);  // past every first pass

    for (auto _ : state) {
        manager.update(kFrame);
    }
    benchmark::DoNotOptimize(sprites.front()->getPosition());
    state.counters["actions"] = static_cast<double>(manager.getNumberOfRunningActions());
    state.SetItemsProcessed(state.iterations() * spriteCount);
}

}  // namespace

BENCHMARK(BM_ActionFrame500Sprites)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
