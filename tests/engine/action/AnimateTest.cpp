/*
 * Checks that an animate action turns elapsed time into the right texture name on a sprite, over
 * single runs, repeats and reversal, and that it still takes its time on a node without a texture.
 * Most tests step the inherited manager and read the sprite's texture name after each step; the
 * reverse test drives the action directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using action_test::kFrame;
using action_test::ManagerTest;

namespace {

class AnimateTest : public ManagerTest {
protected:
    // Unlike the inherited node it is not retained by the fixture, so a test that drains the pool
    // could lose it once no action holds it.
    Sprite* sprite = Sprite::create();
    const std::vector<std::string> frameNames = {"walk1.png", "walk2.png", "walk3.png"};
};

TEST_F(AnimateTest, LastsFramesTimesDelayTimesLoops) {
    // Three frames of 0.2 s shown twice make 1.2 s.
    auto* animation = Animation::create(frameNames, 0.2f, 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.2f);
    EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), 1.2f);
    // A loop count of zero is raised to one.
    EXPECT_EQ(Animation::create(frameNames, 0.2f, 0)->getLoops(), 1u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, ShowsEachFrameFromItsOwnTimeOnAndKeepsTheLast) {
    run(Animate::create(Animation::create(frameNames, 0.2f)), sprite);
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 40; ++frame) {
        manager.update(kFrame);
        shown.push_back(sprite->getTextureName());
    }
    // Frame k is due at elapsed 0.2 k, i.e. on step 12 k + 1.
    EXPECT_EQ(shown[0], "walk1.png");
    // Index n is read after step n + 1, so index 11 is elapsed 11/60 s, just before the change due
    // at 0.2 s, and index 12 is the change itself.
    EXPECT_EQ(shown[11], "walk1.png");
    EXPECT_EQ(shown[12], "walk2.png");
    EXPECT_EQ(shown[24], "walk3.png");
    EXPECT_EQ(shown[36], "walk3.png");  // done, and the sprite keeps the last frame
    EXPECT_EQ(runningOn(sprite), 0u);
}

TEST_F(AnimateTest, LoopsAndRepeatsStartOverAtTheFirstFrame) {
    run(RepeatForever::create(Animate::create(Animation::create(frameNames, 0.1f))), sprite);
    std::vector<std::string> atFrameStarts;
    // Step 61 is elapsed 1.0 s. Sampling every sixth step from the first gives elapsed 0, 0.1 and
    // so on to 1.0, eleven samples in all.
    for (int frame = 1; frame <= 61; ++frame) {
        manager.update(kFrame);
        if ((frame - 1) % 6 == 0)
            atFrameStarts.push_back(sprite->getTextureName());
    }
    const std::vector<std::string> cycle = {"walk1.png", "walk2.png", "walk3.png"};
    ASSERT_EQ(atFrameStarts.size(), 11u);
    for (size_t i = 0; i < atFrameStarts.size(); ++i) {
        // A pass lasts 0.3 s, so sample 3 is already the first frame of the second pass.
        EXPECT_EQ(atFrameStarts[i], cycle[i % 3]) << "at " << i * 0.1 << " s";
    }
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwards) {
    auto* animate = Animate::create(Animation::create(frameNames, 0.1f));
    Action* backwards = animate->reverse();
    // No manager is involved here, so the test itself must set the target before the first update.
    backwards->startWithTarget(sprite);
    backwards->update(0);
    EXPECT_EQ(sprite->getTextureName(), "walk3.png");
    backwards->update(1);
    EXPECT_EQ(sprite->getTextureName(), "walk1.png");
}

TEST_F(AnimateTest, OnAPlainNodeItOnlyTakesTime) {
    run(Animate::create(Animation::create(frameNames, 0.1f)));
    // Step 18 is elapsed 17/60 s, one frame short of the full 0.3 s.
    frames(18);
    EXPECT_EQ(runningOn(), 1u);
    frames(1);
    EXPECT_EQ(runningOn(), 0u);
}

}  // namespace
