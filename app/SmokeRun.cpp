/*
 * Moves one sprite back and forth through the engine's director for a fixed number of frames and
 * prints its position every 60 frames, which exercises scenes, actions and the main loop without
 * the game.
 */
#include "app/SmokeRun.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace tendwell::app {

using namespace engine;

int runSmoke(float seconds) {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("Tendwell"));

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* ball = Sprite::create("Brush_1.png");
    ball->setPosition(Vec2(100, 100));
    layer->addChild(ball);
    // Each leg lasts one second, so a round trip spans 120 frames and successive printed positions
    // lie one leg apart.
    ball->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(1.0f, Vec2(668, 924)), MoveTo::create(1.0f, Vec2(100, 100))})));
    director->runWithScene(scene);

    // The fraction is cut off: 1.99 s gives 119 frames.
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 1; frame <= frames; ++frame) {
        director->mainLoop(1.0f / 60);
        if (frame % 60 == 0) {
            std::printf("%6.3f s  frame %4d  ball at (%.1f, %.1f)  running actions %zu\n",
                        frame / 60.0, frame, ball->getPositionX(), ball->getPositionY(),
                        ball->getNumberOfRunningActions());
        }
    }
    std::printf("smoke scene: %d frames stepped, %llu drawn\n", frames,
                static_cast<unsigned long long>(director->getTotalFrames()));
    Director::reset();
    return 0;
}

}  // namespace tendwell::app
