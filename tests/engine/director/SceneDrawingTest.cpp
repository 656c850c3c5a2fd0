// Frames whose scene is not drawn (the stretches a unit test steps through)
// still run everything else, and a stretch ends on a drawn frame.

#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

namespace {

// Takes frame pixels directly, with no scaling, so these tests count on one design unit being one
// pixel.
Color4B frameAt(int x, int y) {
    return Director::getInstance()->getRenderer()->getFrameTarget()->pixelAt(x, y);
}

class SceneDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        square = LayerColor::create(Color4B{255, 0, 0, 255}, 100, 100);
        scene->addChild(square);
        // This has to leave a drawn frame behind, with the square covering x 0 to 100: the first
        // test looks for that picture after its undrawn frames.
        harness.runScene(scene);
    }

    Harness harness;
    LayerColor* square = nullptr;
};

TEST_F(SceneDrawingTest, AFrameLeftUndrawnStillRunsItsActionsAndKeepsThePictureBefore) {
    square->runAction(MoveTo::create(0.5f, Vec2(400, 0)));
    Director& director = *Director::getInstance();
    director.setDrawsScene(false);
    // Steps the director directly, because a stretch run through the harness ends on a drawn
    // frame. The 40 frames must outlast the 0.5 s move.
    for (int i = 0; i < 40; ++i)
        director.mainLoop(Harness::kFrame);
    director.setDrawsScene(true);
    EXPECT_FLOAT_EQ(square->getPosition().x, 400) << "the move ran";
    EXPECT_EQ(frameAt(50, 50).r, 255) << "the frame still shows where it was drawn";
    // The move puts the square at x 400 to 500, so x 450 tells the new place from the old one,
    // sampled at x 50.
    EXPECT_EQ(frameAt(450, 50).r, 0);

    director.mainLoop(Harness::kFrame);
    EXPECT_EQ(frameAt(50, 50).r, 0);
    EXPECT_EQ(frameAt(450, 50).r, 255);
}

TEST_F(SceneDrawingTest, DrawingQueuedForAnotherTargetRunsInAFrameLeftUndrawn) {
    RenderTexture* target = RenderTexture::create(8, 8);
    // Neither the target nor the blue layer belongs to the scene, so the test holds its own
    // references through the frame and releases them at the end.
    target->retain();
    LayerColor* blue = LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
    blue->retain();
    Director& director = *Director::getInstance();
    director.setDrawsScene(false);
    // Visiting between begin and end only queues the drawing for the texture. The main loop has to
    // carry it out although the scene is switched off, or the commands would pile up and the
    // texture stay empty.
    target->begin();
    blue->visit();
    target->end();
    director.mainLoop(Harness::kFrame);
    director.setDrawsScene(true);
    EXPECT_EQ(target->getTexture()->pixelAt(4, 4).b, 255);
    EXPECT_EQ(director.getRenderer()->pendingCommands(), 0u);
    blue->release();
    target->release();
}

TEST_F(SceneDrawingTest, AStretchOfStepsEndsOnADrawnFrame) {
    square->runAction(MoveTo::create(0.2f, Vec2(400, 0)));
    // Runs past the 0.2 s move, so the last frame, the one that must be drawn, shows the square at
    // rest.
    harness.runFor(0.5f);
    EXPECT_EQ(frameAt(50, 50).r, 0);
    EXPECT_EQ(frameAt(450, 50).r, 255);
}

}  // namespace
