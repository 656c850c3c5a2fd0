/*
 * ParticleSystem is exercised with configs built in code: how many particles it emits and when,
 * how long they live, where they move, and how they are drawn. Most tests call update() directly
 * with a fixed step; the two on finishing run a scene, so that the system is driven by frames and
 * can be removed from its parent. Drawing tests render one node into a small texture and read back
 * single pixels.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

/// Particles that stand still where they are emitted, one every frame.
ParticleConfig stillConfig() {
    // The speed is left at its default. A life of 100 seconds outlasts every run here, so counts
    // change only through emission, and 60 per second at 1/60 second a step makes one per frame.
    ParticleConfig config;
    config.maxParticles = 1000;
    config.life = 100;
    config.emissionRate = 60;
    config.startSize = 10;
    return config;
}

// Needs no running scene, so time advances by exactly the given number of steps.
void stepFrames(ParticleSystem& system, int frames) {
    for (int i = 0; i < frames; ++i)
        system.update(kFrame);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    tendwell::testing::Harness harness{{Size(64, 64)}};
};

// 0.3 seconds at 100 per second give 30 particles, the same as maxParticles, so the cap does not
// cut the burst short. The last ones die by about 0.3 + 0.5 = 0.8 seconds.
TEST_F(ParticleSystemTest, BurstStopsEmittingAndFreesItsParticlesAfterDurationAndLife) {
    ParticleConfig config;
    config.maxParticles = 30;
    config.duration = 0.3f;
    config.emissionRate = 100;
    config.life = 0.5f;
    config.speed = 50;
    config.angleVar = 180;
    auto* system = ParticleSystem::createWithConfig(config);
    Scene* scene = Scene::create();
    scene->addChild(system);
    harness.runScene(scene);  // frames drive the system through its own update

    harness.runFor(0.2f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 10u);

    harness.runFor(0.15f);  // past the duration
    EXPECT_FALSE(system->isActive());
    // At 0.35 seconds emission is over and the oldest particle is younger than its 0.5 seconds of
    // life, so nearly all 30 are present.
    const size_t atStop = system->getParticleCount();
    EXPECT_GE(atStop, 29u);
    harness.runFor(0.1f);
    EXPECT_LE(system->getParticleCount(), atStop) << "a stopped system must not emit";

    harness.runFor(0.5f);  // duration + the longest life has gone by
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene) << "stays unless asked to remove itself";
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfWhenAsked) {
    ParticleConfig config = stillConfig();
    // Emission ends at 0.1 and the last particle dies by about 0.3 seconds. The checks at 0.2 and
    // 0.4 fall on either side of that.
    config.duration = 0.1f;
    config.life = 0.2f;
    auto* system = ParticleSystem::createWithConfig(config);
    system->setAutoRemoveOnFinish(true);
    Scene* scene = Scene::create();
    scene->addChild(system);
    harness.runScene(scene);

    harness.runFor(0.2f);
    ASSERT_EQ(scene->getChildrenCount(), 1u) << "removed before its last particle died";
    harness.runFor(0.2f);
    // Asks the scene and not the system, which may have been destroyed once its parent let go of
    // it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, StopAndResetSwitchEmission) {
    auto* system = ParticleSystem::createWithConfig(stillConfig());
    stepFrames(*system, 10);
    // Stopping ends emission but leaves living particles alone, while resetSystem() drops them all
    // and starts emitting again.
    system->stopSystem();
    const size_t stopped = system->getParticleCount();
    stepFrames(*system, 10);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), stopped);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    stepFrames(*system, 10);
    EXPECT_GT(system->getParticleCount(), 0u);
}

struct RateCase {
    float rate;
    int frames;
};

class EmissionRateTest : public ParticleSystemTest,
                         public ::testing::WithParamInterface<RateCase> {};

TEST_P(EmissionRateTest, EmitsRateTimesElapsedTime) {
    // A seeded source makes the varied lives the same on every run.
    setRandomSource(std::make_unique<SeededRandom>(1));
    ParticleConfig config = stillConfig();
    // The fastest case emits 1000 * 90 / 60 = 1500 particles, which the limit of 1000 from
    // stillConfig() would cut off.
    config.maxParticles = ParticleConfig::kMaxParticles;
    config.emissionRate = GetParam().rate;
    config.lifeVar = 50;  // every particle outlives the test
    auto* system = ParticleSystem::createWithConfig(config);

    stepFrames(*system, GetParam().frames);
    const float expected = GetParam().rate * GetParam().frames * kFrame;
    // The case of 7.5 per second emits 0.125 particles a step, so fractions must be carried over
    // from step to step to reach 15 after 120 steps. The tolerance of one covers the fraction
    // still pending.
    EXPECT_NEAR(float(system->getParticleCount()), expected, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, EmissionRateTest,
                         ::testing::Values(RateCase{7.5f, 120}, RateCase{30, 60}, RateCase{100, 30},
                                           RateCase{1000, 90}));

// 30 steps at 1000 per second would emit 500, so the limit of 10 is really put to work.
TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsTotal) {
    ParticleConfig config = stillConfig();
    config.maxParticles = 10;
    config.emissionRate = 1000;
    auto* system = ParticleSystem::createWithConfig(config);
    stepFrames(*system, 30);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_TRUE(system->isFull());

    // Lowering the total below the current count drops the surplus at once, without waiting for
    // particles to die.
    system->setTotalParticles(4);
    EXPECT_EQ(system->getParticleCount(), 4u);
    stepFrames(*system, 5);
    EXPECT_EQ(system->getParticleCount(), 4u);
}

// Replaces the engine's random source before the system is created, so every draw comes from the
// seed. Lives vary between 1 and 3 seconds and the run takes 40 / 60 of a second, so no particle
// dies and the lists compared are full ones.
std::vector<Vec2> positionsAfterRun(uint64_t seed) {
    setRandomSource(std::make_unique<SeededRandom>(seed));
    ParticleConfig config;
    config.maxParticles = 50;
    config.emissionRate = 100;
    config.life = 2;
    config.lifeVar = 1;
    config.angleVar = 180;
    config.speed = 80;
    config.speedVar = 40;
    config.gravity = Vec2(0, -30);
    config.radialAccelVar = 20;
    config.tangentialAccelVar = 20;
    config.posVar = Vec2(5, 5);
    auto* system = ParticleSystem::createWithConfig(config);
    system->setPosition(100, 100);
    stepFrames(*system, 40);
    std::vector<Vec2> positions;
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        positions.push_back(system->getParticleWorldPosition(i));
    }
    return positions;
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    const std::vector<Vec2> first = positionsAfterRun(7);
    ASSERT_GT(first.size(), 20u);
    // Positions are compared exactly, without tolerance: the same seed must lead to the same draws
    // in the same order.
    EXPECT_EQ(positionsAfterRun(7), first);
    EXPECT_NE(positionsAfterRun(8), first) << "randomness must come from the engine's source";
}

// Equal start and end radii keep each particle on its circle at any age, and the node's scale
// shrinks that circle: 40 * 0.5 = 20.
TEST_F(ParticleSystemTest, RadiusModeCirclesAtTheConfiguredRadiusScaledWithTheNode) {
    ParticleConfig config = stillConfig();
    config.mode = EmitterMode::Radius;
    config.angleVar = 180;
    config.startRadius = 40;
    config.endRadius = 40;
    config.rotatePerSecond = 90;
    auto* system = ParticleSystem::createWithConfig(config);
    system->setPosition(200, 300);
    system->setScale(0.5f);
    stepFrames(*system, 30);

    ASSERT_GT(system->getParticleCount(), 20u);
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        EXPECT_NEAR(system->getParticleWorldPosition(i).distance(Vec2(200, 300)), 20, 0.01f);
    }
}

struct PositionTypeCase {
    ParticleSystem::PositionType type;
    Vec2 shift;  // how far particles move when the emitter moves by (100, 0)
                 // and its parent by (0, 50)
};

class PositionTypeTest : public ParticleSystemTest,
                         public ::testing::WithParamInterface<PositionTypeCase> {};

TEST_P(PositionTypeTest, ParticlesFollowWhatTheirTypeKeepsThemIn) {
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    auto* system = ParticleSystem::createWithConfig(stillConfig());
    system->setPositionType(GetParam().type);
    system->setPosition(20, 20);
    parent->addChild(system);
    // Particles must be emitted before anything moves; only then does the later shift show which
    // node they are tied to.
    stepFrames(*system, 5);
    ASSERT_GT(system->getParticleCount(), 0u);

    system->setPosition(120, 20);
    parent->setPosition(10, 60);
    // They were emitted at the parent's (10, 10) plus the emitter's (20, 20), which is (30, 30) in
    // the world.
    const Vec2 expected = Vec2(30, 30) + GetParam().shift;
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        const Vec2 p = system->getParticleWorldPosition(i);
        EXPECT_NEAR(p.x, expected.x, 1e-3f);
        EXPECT_NEAR(p.y, expected.y, 1e-3f);
    }
}

// FREE particles stay at (30, 30), RELATIVE ones follow only the parent to (30, 80), and GROUPED
// ones follow both nodes to (130, 80).
INSTANTIATE_TEST_SUITE_P(
    Types, PositionTypeTest,
    ::testing::Values(PositionTypeCase{ParticleSystem::PositionType::FREE, Vec2(0, 0)},
                      PositionTypeCase{ParticleSystem::PositionType::RELATIVE, Vec2(0, 50)},
                      PositionTypeCase{ParticleSystem::PositionType::GROUPED, Vec2(100, 50)}));

/// A small opaque white picture, so that drawn particles are solid.
Texture2D* solidTexture() {
    Texture2D* texture = Texture2D::create(4, 4);
    texture->fill(Color4B{255, 255, 255, 255});
    return texture;
}

/// Draws `node` alone into a fresh 64 x 64 target.
RefPtr<Texture2D> drawAlone(Node* node) {
    // The target is cleared to full transparency, so an alpha of 0 later means that nothing was
    // drawn there. Visiting with the identity transform leaves out the node's parent but keeps the
    // node's own position.
    RefPtr<Texture2D> target = Texture2D::create(64, 64);
    Renderer renderer;
    renderer.beginTarget(target.get());
    renderer.clearTarget(Color4F{0, 0, 0, 0});
    node->visit(renderer, AffineTransform::identity());
    renderer.endTarget();
    renderer.render();
    return target;
}

TEST_F(ParticleSystemTest, FreeParticlesAreDrawnWhereTheyWereEmittedRelativeToTheTarget) {
    // The parent stands far outside the target: a target draw puts the
    // emitter's parent at the origin, so only positions relative to the
    // parent may count.
    Node* parent = Node::create();
    parent->setPosition(500, 500);
    ParticleConfig config = stillConfig();
    config.maxParticles = 1;
    config.startColor = Color4F{1, 0, 0, 1};
    // Equal colours keep the particle from fading, so its age does not matter to the pixel checks.
    config.endColor = config.startColor;
    auto* system = ParticleSystem::createWithConfig(config, solidTexture());
    system->setPosition(20, 20);
    parent->addChild(system);
    stepFrames(*system, 2);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Moving the emitter after emission separates the two candidate places, (20, 20) and (44, 44).
    // A particle of size 10 reaches about 5 pixels from its centre, so the pixel 12 above must
    // stay empty.
    system->setPosition(44, 44);

    RefPtr<Texture2D> target = drawAlone(system);
    const Color4B atEmission = target->pixelAt(20, 20);  // first row = bottom
    EXPECT_GT(atEmission.r, 200);
    EXPECT_LT(atEmission.g, 30);
    EXPECT_EQ(target->pixelAt(44, 44).a, 0) << "a free particle must not follow the emitter";
    EXPECT_EQ(target->pixelAt(20, 32).a, 0) << "drawn larger than its size";
}

TEST_F(ParticleSystemTest, GroupedParticlesAreDrawnWithTheEmitter) {
    ParticleConfig config = stillConfig();
    config.maxParticles = 1;
    auto* system = ParticleSystem::createWithConfig(config, solidTexture());
    // Takes the same steps as the free case but expects the opposite: the particle shows at the
    // emitter's new place and has left the old one.
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->setPosition(20, 20);
    stepFrames(*system, 2);
    system->setPosition(44, 44);

    RefPtr<Texture2D> target = drawAlone(system);
    EXPECT_GT(target->pixelAt(44, 44).a, 100);
    EXPECT_EQ(target->pixelAt(20, 20).a, 0);
}

TEST_F(ParticleSystemTest, StraightAlphaBlendOfAFileAppliesAlphaOnce) {
    // Files store (SrcAlpha, One) for additive sparks, meant for pictures
    // with straight alpha; ours are premultiplied.
    ParticleConfig config = stillConfig();
    config.maxParticles = 1;
    config.blend = BlendFunc::ADDITIVE;
    config.startColor = Color4F{1, 1, 1, 0.5f};
    config.endColor = config.startColor;
    auto* system = ParticleSystem::createWithConfig(config, solidTexture());
    system->setPosition(32, 32);
    stepFrames(*system, 2);

    // An alpha of 0.5 applied once to white gives about 128; applied twice it would give about 64.
    // The target starts transparent black, so the additive blend adds nothing from behind.
    const Color4B pixel = drawAlone(system)->pixelAt(32, 32);
    EXPECT_NEAR(pixel.r, 128, 2);
    EXPECT_NEAR(pixel.a, 128, 2);
}

}  // namespace
}  // namespace engine
