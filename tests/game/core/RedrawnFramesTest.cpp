// Played frames of every scene, drawn as the game draws them (most of each
// frame left as the frame before drew it, the changed pixels redrawn from
// the kept pixels of the draws that stand still), are the very bytes of the
// same frames drawn whole.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/SceneRegistry.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/core/GameFixture.h"

namespace {

using engine::Vec2;
using tendwell::testing::GameTest;

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneRegistry::Entry* entry : SceneRegistry::entries())
        names.push_back(entry->name);
    return names;
}

class RedrawnFrames : public GameTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The running scene drawn whole by a renderer of its own.
    std::vector<uint8_t> wholeFrame() {
        engine::Director& director = *engine::Director::getInstance();
        const engine::Texture2D& frame = *director.getRenderer()->getFrameTarget();
        whole.setReusesSteadyDraws(false);
        whole.setFrameSize(frame.getPixelsWide(), frame.getPixelsHigh());
        whole.clearTarget(engine::Color4F{0, 0, 0, 1});
        const float scale = director.getFrameScale();
        director.getRunningScene()->visit(whole, engine::AffineTransform{scale, 0, 0, scale, 0, 0});
        whole.render();
        const engine::Texture2D& drawn = *whole.getFrameTarget();
        return std::vector<uint8_t>(drawn.data(), drawn.data() + drawn.byteSize());
    }
    static std::vector<uint8_t> gameFrame() {
        const engine::Texture2D& frame =
            *engine::Director::getInstance()->getRenderer()->getFrameTarget();
        return std::vector<uint8_t>(frame.data(), frame.data() + frame.byteSize());
    }

    engine::Renderer whole;
};

// A tool picked from the panel, carried to the middle, rubbed there and let
// go, with the frames on either side: each frame checked as it is drawn.
TEST_P(RedrawnFrames, PlayedFramesAreTheBytesOfWholeFrames) {
    engine::Scene* scene = SceneRegistry::create(GetParam());
    ASSERT_NE(scene, nullptr);
    harness.runScene(scene);
    harness.steps(2);
    const Vec2 panel(250, 90), middle(384, 560);
    for (int frame = 0; frame < 56; ++frame) {
        if (frame == 4) {
            harness.touchDown(panel);
        } else if (frame > 4 && frame < 24) {
            harness.touchMove(panel + (middle - panel) * (static_cast<float>(frame - 4) / 20));
        } else if (frame >= 24 && frame < 44) {
            const float turn = static_cast<float>(frame - 24) * 0.4f;
            harness.touchMove(middle + Vec2(std::cos(turn) * 90, std::sin(turn) * 60));
        } else if (frame == 44) {
            harness.touchUp(middle);
        }
        harness.step();
        ASSERT_TRUE(gameFrame() == wholeFrame()) << GetParam() << ", frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, RedrawnFrames, ::testing::ValuesIn(sceneNames()));

}  // namespace
