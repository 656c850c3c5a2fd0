#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

namespace {

/// The frame target's pixel at design point (x, y), given the frame scale.
Color4B frameAt(float x, float y) {
    const Texture2D* frame = Director::getInstance()->getRenderer()->getFrameTarget();
    const float scale = Director::getInstance()->getFrameScale();
    // The frame target keeps its first row at the bottom, as design y runs up.
    return frame->pixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

TEST(FrameScale, ALargerFrameTargetShowsTheSameDesignAtMorePixels) {
    Harness harness;
    Scene* scene = Scene::create();
    LayerColor* square = LayerColor::create(Color4B{255, 0, 0, 255}, 100, 50);
    square->setPosition(Vec2(200, 300));
    scene->addChild(square);
    harness.runScene(scene);

    for (float scale : {1.0f, 2.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        Director::getInstance()->setFrameScale(scale);
        harness.step();
        const Texture2D* frame = Director::getInstance()->getRenderer()->getFrameTarget();
        EXPECT_EQ(frame->getPixelsWide(), static_cast<int>(768 * scale));
        EXPECT_EQ(frame->getPixelsHigh(), static_cast<int>(1024 * scale));
        // The design, and so what scenes lay out in, stays the same.
        EXPECT_EQ(Director::getInstance()->getWinSize(), Size(768, 1024));
        EXPECT_EQ(frameAt(210, 310).r, 255) << "inside the square";
        EXPECT_EQ(frameAt(295, 345).r, 255) << "near its far corner";
        EXPECT_EQ(frameAt(305, 355).r, 0) << "past it";
        EXPECT_EQ(frameAt(195, 310).r, 0) << "left of it";
    }
}

}  // namespace
