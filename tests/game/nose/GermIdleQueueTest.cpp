#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "clinics/GermIdleQueue.h"
#include "core/mHelper.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {
namespace {

/// Numbers from a rule of the draw's index (0 is the first draw).
class RuleRandom final : public engine::RandomSource {
public:
    explicit RuleRandom(std::function<uint32_t(int)> rule) : _rule(std::move(rule)) {}
    uint32_t next() override { return _rule(_draws++); }
    int draws() const { return _draws; }

private:
    std::function<uint32_t(int)> _rule;
    int _draws = 0;
};

struct Length_Case {
    /// Every drawn length number (s); its remainder by 201 is added to 300.
    uint32_t length;
    int queued;
};

class GermIdleQueueTest : public GameTest, public ::testing::WithParamInterface<Length_Case> {
protected:
    engine::SkeletonAnimation* germ() {
        germ_ = mHelper::createAnimation("Germs_1.json", "Germs_1.atlas", 1);
        return germ_;
    }
    engine::SkeletonAnimation* germ_ = nullptr;
};

// The first number only stirs the source; then each entry takes one number
// for its choice (odd "Idle", even "Idle_EB") and one for the length, and
// the queue stops once it holds (s mod 201) + 300 entries.
TEST_P(GermIdleQueueTest, QueueLengthFollowsTheDrawnNumbers) {
    const Length_Case c = GetParam();
    // Draw 0 is even (it would choose "Idle_EB"); every choice is odd.
    auto source = std::make_unique<RuleRandom>([c](int draw) {
        if (draw == 0)
            return uint32_t{2};
        return draw % 2 == 1 ? uint32_t{7} : c.length;
    });
    RuleRandom* numbers = source.get();
    engine::setRandomSource(std::move(source));
    engine::SkeletonAnimation* skeleton = germ();
    const int queued = GermIdleQueue::fill(skeleton);
    const int draws = numbers->draws();
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(1));

    EXPECT_EQ(queued, c.queued);
    EXPECT_EQ(draws, 1 + 2 * c.queued);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->animation->getName(), GermIdleQueue::kIdle);
    EXPECT_FALSE(skeleton->getCurrent(0)->loop);
    EXPECT_EQ(1 + skeleton->getState().getQueueLength(0), static_cast<size_t>(c.queued));
}

INSTANTIATE_TEST_SUITE_P(Lengths, GermIdleQueueTest,
                         ::testing::Values(Length_Case{0, 300}, Length_Case{200, 500},
                                           Length_Case{201, 300}, Length_Case{402 + 57, 357}));

// An even choice queues the blinking idle.
TEST_F(GermIdleQueueTest, EvenChoiceQueuesTheBlink) {
    engine::setRandomSource(std::make_unique<RuleRandom>([](int) { return uint32_t{4}; }));
    engine::SkeletonAnimation* skeleton = germ();
    GermIdleQueue::fill(skeleton);
    engine::setRandomSource(std::make_unique<engine::SeededRandom>(1));
    EXPECT_EQ(skeleton->getCurrent(0)->animation->getName(), GermIdleQueue::kIdleBlink);
}

}  // namespace
}  // namespace tendwell::testing
