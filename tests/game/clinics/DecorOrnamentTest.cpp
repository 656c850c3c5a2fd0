/*
 * Checks the dragging of an ornament: a grab on its visible picture starts the drag, follow moves
 * the sprite, and release ends the drag with a squash animation. Both follow and release depend on
 * an earlier successful grab. The tests watch the result on the sprite that the fixture shares
 * with the ornament.
 */
#include "clinics/DecorOrnament.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

const Vec2 kWorn(400, 600);

/// A visible ornament (150 x 110) worn at (400, 600).
class DecorOrnamentTest : public CoverSceneTest {
protected:
    DecorOrnamentTest() {
        sprite = Sprite::create("Teeth_clipart_1.png");
        sprite->setPosition(kWorn);
        scene->addChild(sprite, 1);
        ornament.setSprite(sprite);
    }

    Sprite* sprite = nullptr;
    DecorOrnament ornament;
};

TEST_F(DecorOrnamentTest, IsGrabbedOnlyOnItsPictureWhileItShows) {
    // The picture reaches 75 to each side and 55 up and down from its centre, so an offset of 80
    // misses while (70, 50) still hits.
    EXPECT_FALSE(ornament.grab(kWorn + Vec2(80, 0)));
    sprite->setVisible(false);
    EXPECT_FALSE(ornament.grab(kWorn));
    EXPECT_FALSE(ornament.isDragged());
    sprite->setVisible(true);
    EXPECT_TRUE(ornament.grab(kWorn + Vec2(70, 50)));
    EXPECT_TRUE(ornament.isDragged());
}

TEST_F(DecorOrnamentTest, WithoutAPictureNothingIsGrabbed) {
    DecorOrnament none;
    EXPECT_FALSE(none.grab(kWorn));
    // No sprite was set, so both calls must pass without touching one.
    none.follow(kWorn);
    none.release();
    EXPECT_FALSE(none.isDragged());
}

TEST_F(DecorOrnamentTest, FollowsTheFingerOnlyWhileDragged) {
    ornament.follow(Vec2(100, 100));
    EXPECT_EQ(sprite->getPosition(), kWorn);
    ornament.grab(kWorn);
    ornament.follow(Vec2(100, 100));
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 100));
}

TEST_F(DecorOrnamentTest, LetGoItSettlesWithASquash) {
    // Nothing is held yet, so no action may start.
    ornament.release();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    ornament.grab(kWorn);
    ornament.release();
    EXPECT_FALSE(ornament.isDragged());
    // Squashed to (0.9, 1.1) after 0.2 s, stretched to (1.1, 0.85) after 0.4 s.
    harness.steps(13);
    // One step passes before the action moves, then twelve cover its first 0.2 s.
    EXPECT_NEAR(sprite->getScaleX(), 0.9f, 0.01f);
    EXPECT_NEAR(sprite->getScaleY(), 1.1f, 0.01f);
    harness.steps(12);
    EXPECT_NEAR(sprite->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(sprite->getScaleY(), 0.85f, 0.01f);
    // Runs past the end of the animation, so the scale must be back at exactly 1.
    harness.runFor(0.25f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // A second release without a grab starts nothing.
    ornament.release();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace
