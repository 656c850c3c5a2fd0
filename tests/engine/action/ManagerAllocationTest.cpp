#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"

// Counts heap allocations while a test asks for it. GCC, once it inlines the
// replaced operators, takes the malloc/free pair below for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace engine;
using action_test::ManagerTest;

namespace {

using SteadyFrames = ManagerTest;

TEST_F(SteadyFrames, StepWithoutAllocating) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 50; ++i) {
        Node* target = Node::create();
        nodes.push_back(target);
        run(RepeatForever::create(MoveBy::create(0.3f, Vec2(5, 0))), target);
        run(RepeatForever::create(Sequence::create(
                EaseSineInOut::create(RotateBy::create(0.2f, 10)), DelayTime::create(0.1f),
                Spawn::create(ScaleTo::create(0.1f, 1.2f), FadeTo::create(0.2f, 100)),
                Repeat::create(JumpBy::create(0.1f, Vec2(1, 0), 3, 1), 2))),
            target);
    }
    frames(120);  // every pass has run at least once
    g_allocations = 0;
    g_counting = true;
    frames(600);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 100u);
}

}  // namespace
