/*
 * Tests the helpers behind the game's visuals and timed sounds: slot and animation access on
 * skeletons, pixel-exact hit tests, cutting a shape out of a snapshot, and an action that plays a
 * sound for a set time. Small generated pictures with known opaque texels make the pixel results
 * predictable, while other tests use catalog assets. Sound tests run an action on a node in a live
 * scene, step the clock and read the recorded audio calls. Masking results can be read only after
 * the renderer has drawn.
 */
#include <string>
#include <vector>

#include "core/HitDetectHelper.h"
#include "core/ObjectMask.h"
#include "core/SoundAction.h"
#include "core/mHelper.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

using engine::AudioCall;
using engine::Color4B;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

/// A `size` x `size` picture, transparent but for an opaque block of texels
/// [x0, x1) x [row0, row1) (rows counted from the top).
Texture2D* pictureWithBlock(int size, int x0, int x1, int row0, int row1, Color4B colour) {
    // Starts at zero, which is fully transparent; the loops fill only the block. The end bounds
    // are exclusive, and nothing clips them, so callers must keep the block inside the picture.
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4), 0);
    for (int row = row0; row < row1; ++row) {
        for (int x = x0; x < x1; ++x) {
            // Four bytes per texel, rows stored from the top: in a picture of size 8, row 1 and x
            // 5 start at byte (1 * 8 + 5) * 4 = 52.
            uint8_t* p = &pixels[static_cast<size_t>((row * size + x) * 4)];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
    return Texture2D::createWithPixels(size, size, std::move(pixels));
}

// --- skeletons --------------------------------------------------------------

using SkeletonHelpers = GameTest;

TEST_F(SkeletonHelpers, SkeletonsOfOneFileShareDataButNotPoseSlotsOrTracks) {
    engine::SkeletonAnimation* a =
        mHelper::createAnimation("Main_screen.json", "Main_screen.atlas", 1.0f);
    engine::SkeletonAnimation* b =
        mHelper::createAnimation("Main_screen.json", "Main_screen.atlas", 1.0f);
    ASSERT_NE(a, b);
    // Both come from the same files, so the parsed data is one shared object; the checks that
    // follow show that everything changeable is held per instance.
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());

    // Each skeleton gets a change the other does not, so a leak in either direction would show up
    // in the four opacity checks.
    mHelper::hideSlot(a, "head");
    mHelper::SetOpacityItem(b, "body", 0.25f);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "head"), 0.0f);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(b, "head"), 1.0f);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "body"), 1.0f);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(b, "body"), 0.25f);
    mHelper::showSlot(a, "head");
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "head"), 1.0f);

    // Both use track 0, so shared tracks would make the second call replace "Tap2" on the first
    // skeleton.
    a->setAnimation(0, "Tap2", false);
    b->setAnimation(0, "Idle", true);
    EXPECT_EQ(a->getCurrent(0)->animation->getName(), "Tap2");
    EXPECT_EQ(b->getCurrent(0)->animation->getName(), "Idle");
}

TEST_F(SkeletonHelpers, TheFirstLoadOfAFileDecidesItsAtlas) {
    engine::SkeletonAnimation* first = mHelper::createAnimation("title1.json", "title1.atlas", 1);
    // The second atlas name is wrong on purpose: the data is found by the json file, so the atlas
    // given with a later load has no effect.
    engine::SkeletonAnimation* again =
        mHelper::createAnimation("title1.json", "Not_title1.atlas", 1);
    EXPECT_EQ(again->getSkeletonData(), first->getSkeletonData());
    // The second atlas name was never even looked up.
    EXPECT_TRUE(harness.unknownAssets().empty());
}

TEST_F(SkeletonHelpers, PrintsEveryAnimationWithItsDurationInOrder) {
    engine::SkeletonAnimation* title = mHelper::createAnimation("title1.json", "title1.atlas", 1);
    // Removes anything logged while loading, because the comparison below covers the whole log.
    // Each expected line has two decimals and ends in a space.
    harness.clearLog();
    mHelper::printAllAnimation(title);
    EXPECT_EQ(harness.logLines(),
              (std::vector<std::string>{"Entry -> duration 1.50 ", "Idle -> duration 2.00 ",
                                        "Tap -> duration 1.33 "}));
}

TEST_F(SkeletonHelpers, ASlotTheSkeletonLacksIsLeftAloneAndReadsZero) {
    engine::SkeletonAnimation* skeleton =
        mHelper::createAnimation("Main_screen.json", "Main_screen.atlas", 1.0f);
    // Keeps the colour of every slot, so the later comparison also catches a change made to some
    // other slot by mistake.
    std::vector<engine::Color4F> before;
    for (const engine::Slot& slot : skeleton->getSkeleton().getSlots()) {
        before.push_back(slot.getColor());
    }
    mHelper::hideSlot(skeleton, "no_such_slot");
    mHelper::SetOpacityItem(skeleton, "no_such_slot", 0.5f);
    // The same value a hidden slot gives, so a caller cannot tell the two cases apart by the
    // opacity.
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(skeleton, "no_such_slot"), 0.0f);
    std::vector<engine::Color4F> after;
    for (const engine::Slot& slot : skeleton->getSkeleton().getSlots()) {
        after.push_back(slot.getColor());
    }
    EXPECT_EQ(after, before);
}

// --- pixel hit test -----------------------------------------------------------

using PixelHitTest = GameTest;

TEST_F(PixelHitTest, TransparentCornersMissAndDrawnPixelsHit) {
    Sprite* card = Sprite::create("Level_Thumb_1.png");  // rounded placeholder
    const engine::Size size = card->getContentSize();
    // Without a real size the corner and centre points below would mean nothing.
    ASSERT_GT(size.width, 0);
    EXPECT_FALSE(HitDetectHelper::hitTest(card, Vec2(1, 1)));
    EXPECT_FALSE(HitDetectHelper::hitTest(card, Vec2(size.width - 1, size.height - 1)));
    EXPECT_TRUE(HitDetectHelper::hitTest(card, Vec2(size.width / 2, size.height / 2)));
}

TEST_F(PixelHitTest, FindsTheOnePaintedBlockOfATransformedSprite) {
    // Texels 5-6 of rows 1-2 from the top: node x in [5, 7], y in [5, 7].
    Sprite* sprite = Sprite::createWithTexture(pictureWithBlock(8, 5, 7, 1, 3, {200, 0, 0, 255}));
    // The point passed to hitTest is in the sprite's own space, so none of these transforms may
    // affect the answer.
    sprite->setPosition(300, 400);
    sprite->setScale(2.5f, 2);
    sprite->setRotation(30);
    sprite->setSkewX(10);
    sprite->setAnchorPoint(Vec2(0.3f, 0.7f));

    // Rows count from the top but y from the bottom, so in a picture 8 high, rows 1 and 2 cover y
    // from 8 - 3 = 5 to 8 - 1 = 7. The second point lies close to a corner of the block, to catch
    // an offset of one texel.
    EXPECT_TRUE(HitDetectHelper::hitTest(sprite, Vec2(6, 6)));
    EXPECT_TRUE(HitDetectHelper::hitTest(sprite, Vec2(5.2f, 6.8f)));
    // These are mirror images of the hit at (6, 6), since 8 - 6 = 2: the first would hit if x were
    // flipped, the second if rows were read from the bottom.
    EXPECT_FALSE(HitDetectHelper::hitTest(sprite, Vec2(2, 6)));
    EXPECT_FALSE(HitDetectHelper::hitTest(sprite, Vec2(6, 2)));
    EXPECT_FALSE(HitDetectHelper::hitTest(sprite, Vec2(3, 3)));
}

TEST_F(PixelHitTest, LeavesTheSpriteExactlyAsItWas) {
    Sprite* sprite = Sprite::create("Level_Thumb_1.png");
    // The two axes get different values throughout, so state restored to the wrong axis would be
    // noticed as well.
    sprite->setPosition(123.5f, 456.25f);
    sprite->setAnchorPoint(Vec2(0.25f, 0.75f));
    sprite->setRotationSkewX(12);
    sprite->setRotationSkewY(-7);
    sprite->setSkewX(3);
    sprite->setSkewY(-4);
    sprite->setScale(0.5f, 0.75f);
    sprite->setOpacity(200);

    // The result does not matter here, only what the call leaves behind on the sprite.
    HitDetectHelper::hitTest(sprite, Vec2(10, 10));

    EXPECT_EQ(sprite->getPosition(), Vec2(123.5f, 456.25f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(sprite->getRotationSkewX(), 12);
    EXPECT_FLOAT_EQ(sprite->getRotationSkewY(), -7);
    EXPECT_FLOAT_EQ(sprite->getSkewX(), 3);
    EXPECT_FLOAT_EQ(sprite->getSkewY(), -4);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.75f);
    EXPECT_EQ(sprite->getOpacity(), 200);
}

TEST_F(PixelHitTest, ASpriteThatDrawsNothingIsNeverHit) {
    Sprite* card = Sprite::create("Level_Thumb_1.png");
    const Vec2 centre(card->getContentSize().width / 2, card->getContentSize().height / 2);
    // The centre is a hit for a normally drawn card, as the corner test shows, so the miss comes
    // from the opacity alone.
    card->setOpacity(0);
    EXPECT_FALSE(HitDetectHelper::hitTest(card, centre));
    // Made opaque again first, so that the second miss can be due only to visibility.
    card->setOpacity(255);
    card->setVisible(false);
    EXPECT_FALSE(HitDetectHelper::hitTest(card, centre));
}

// --- object mask ------------------------------------------------------------

using ObjectMasking = GameTest;

TEST_F(ObjectMasking, CutsTheMaskShapeOutOfTheSnapshot) {
    Sprite* object =
        Sprite::createWithTexture(pictureWithBlock(100, 0, 100, 0, 100, {0, 0, 180, 255}));
    // With centred anchors the object covers 150 to 250 on both axes and the hole 190 to 210. So
    // (200, 200) is cut out, (170, 230) keeps the object's colour and (400, 400) was never drawn
    // on.
    object->setPosition(200, 200);
    Sprite* hole = Sprite::createWithTexture(pictureWithBlock(20, 0, 20, 0, 20, {0, 0, 0, 255}));
    hole->setPosition(200, 200);

    ObjectMask* mask = ObjectMask::createMaskForObject(object, hole);
    mask->mask();
    // The pixels are read from the texture afterwards, so the drawing has to be carried out first.
    engine::Director::getInstance()->getRenderer()->render();

    const Texture2D* snapshot = mask->getMasked()->getTexture();
    // Render targets keep their first row at the bottom: row = design y.
    EXPECT_EQ(snapshot->pixelAt(200, 200).a, 0);
    EXPECT_EQ(snapshot->pixelAt(170, 230).a, 255);
    EXPECT_EQ(snapshot->pixelAt(170, 230).b, 180);
    EXPECT_EQ(snapshot->pixelAt(400, 400).a, 0);
}

TEST_F(ObjectMasking, PunchesWithTheMaskAndShowsTheSnapshotStraight) {
    Sprite* object = Sprite::createWithTexture(pictureWithBlock(4, 0, 4, 0, 4, {9, 9, 9, 255}));
    Sprite* hole = Sprite::createWithTexture(pictureWithBlock(4, 0, 4, 0, 4, {0, 0, 0, 255}));
    ObjectMask* mask = ObjectMask::createMaskForObject(object, hole);
    // Creation alone sets this, as mask() is not called in this test. The caller's own sprite is
    // changed, so it no longer draws normally afterwards.
    EXPECT_EQ(hole->getBlendFunc(), engine::BlendFunc::ERASE);
    EXPECT_EQ(mask->getMasked()->getSprite()->getBlendFunc(),
              engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The snapshot covers the whole 768 by 1024 design area, which puts its centre at (384, 512).
    EXPECT_EQ(mask->getMasked()->getTexture()->getPixelsWide(), 768);
    EXPECT_EQ(mask->getMasked()->getTexture()->getPixelsHigh(), 1024);
    EXPECT_EQ(mask->getMasked()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(mask->getMasked()->getParent(), mask);
}

// --- sound action -------------------------------------------------------------

class SoundActions : public GameTest {
protected:
    // Registers a sound of 4 s, longer than any action below, so a sound that falls silent early
    // was stopped and did not simply run out. The node is placed in a running scene because its
    // actions advance with that scene.
    void SetUp() override {
        engine::AssetCatalog::instance().loadText("sound Four_Seconds.mp3 4\n", "test");
        harness.runScene(engine::Scene::create());
        node = engine::Node::create();
        harness.runningScene()->addChild(node);
    }

    // Owned by the running scene through addChild.
    engine::Node* node = nullptr;
};

TEST_F(SoundActions, StopsItsSoundWhenItsTimeIsUp) {
    SoundAction* action = SoundAction::create("Four_Seconds.mp3", 1.5);
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    const auto played = effectsPlayed("Four_Seconds.mp3");
    ASSERT_EQ(played.size(), 1u);
    const unsigned id = played[0].id;
    EXPECT_EQ(action->getID(), id);

    // Stops just short of the 1.5 s; the next 0.2 s reaches 1.6 s, past the action's end but far
    // from the sound's own 4 s.
    harness.runFor(1.4f);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    harness.runFor(0.2f);
    EXPECT_FALSE(audio->isEffectPlaying(id));

    std::vector<AudioCall> stops;
    for (const AudioCall& call : audio->calls()) {
        if (call.op == AudioCall::Op::StopEffect)
            stops.push_back(call);
    }
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, id);
    // Time moves in whole frames, so the stop may miss 1.5 s by up to two frames of 1/60 s, about
    // 0.033 s.
    EXPECT_NEAR(stops[0].time - played[0].time, 1.5, 2.0 / 60);
}

TEST_F(SoundActions, StoppedEarlyStopsOnlyItsOwnSound) {
    // Plays the same file as the action, so stopping by file name would silence both and only
    // stopping by id passes.
    const unsigned other = audio->playEffect("Four_Seconds.mp3", false, 1, 0, 1);
    node->runAction(SoundAction::create("Four_Seconds.mp3", 1.5));
    // The action's sound was started after the other one, so it is the last in the recorded order.
    const unsigned own = effectsPlayed("Four_Seconds.mp3").back().id;
    harness.runFor(0.5f);

    node->stopAllActions();

    EXPECT_FALSE(audio->isEffectPlaying(own));
    EXPECT_TRUE(audio->isEffectPlaying(other));
}

TEST_F(SoundActions, ChangesNothingOnItsNode) {
    node->setPosition(10, 20);
    node->setScale(2);
    node->runAction(SoundAction::create("Four_Seconds.mp3", 0.5));
    // Twice the action's 0.5 s, so it has finished and must also have been removed from the node.
    harness.runFor(1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct CopyCase {
    const char* label;
    SoundAction* (*copy)(const SoundAction&);
};

// Derives from SoundActions to get its SetUp, which puts the sound into the catalog.
class SoundActionCopies : public SoundActions, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SoundActionCopies, KeepTheFileAndTheDuration) {
    SoundAction* original = SoundAction::create("Four_Seconds.mp3", 1.25);
    ASSERT_NE(original, nullptr);
    SoundAction* copy = GetParam().copy(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getFileName(), "Four_Seconds.mp3");
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.25f);
    // A copy that has not been run has no sound of its own yet, and its id reads 0.
    EXPECT_EQ(copy->getID(), 0u);
}

// Reversing is expected to give the same as cloning: a new action with the same file and the same
// duration.
INSTANTIATE_TEST_SUITE_P(
    Both, SoundActionCopies,
    ::testing::Values(CopyCase{"Clone", [](const SoundAction& a) { return a.clone(); }},
                      CopyCase{"Reverse", [](const SoundAction& a) { return a.reverse(); }}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
