#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "dental/DentalScene.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {

using engine::Vec2;

inline constexpr Vec2 kNextSpot{725, 978};
/// Far from every thumbnail, spot and button.
inline constexpr Vec2 kEmptySpot{384, 750};
inline constexpr Vec2 kLastToolOnMouth{147.01f, 690};
inline constexpr Vec2 kInFillZone{340, 466};
inline constexpr Vec2 kInSuctionZone{385, 466};
inline constexpr Vec2 kAboveTheMouth{384, 700};

/// A teeth screen driven through touches: picking tools from the panel,
/// putting their tips on spots and on the water, and the way to the end.
class DentalTest : public GameTest {
protected:
    /// A fresh screen of class T; `lit` also gives it the first touch and
    /// lets the panel slide in. The patient is left undrawn (it still
    /// animates): nothing here looks at pixels.
    template <class T>
    T* start(bool lit = true, int patient = 1) {
        Selected_Charater = patient;
        harness.runScene(T::createScene());
        T* screen = harness.layer<T>();
        scene = screen;
        screen->getCharSkeleton()->setVisible(false);
        if (lit) {
            harness.tap(kEmptySpot);
            harness.runFor(0.6f);
        }
        return screen;
    }

    /// The middle of a thumbnail's box, in design units.
    Vec2 thumbSpot(int tool) const {
        const engine::Sprite* thumb = scene->thumb(tool);
        const engine::Rect box = thumb->getBoundingBox();
        return scene->getToolPanel()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    /// Where the finger goes for the tip of `tool` to be at `tip`.
    Vec2 fingerFor(int tool, Vec2 tip) const { return tip - scene->dentalTool(tool).tipOffset; }
    Vec2 spotPlace(int spot) const {
        return scene->dust()[static_cast<size_t>(spot)]->getPosition();
    }

    void pick(int tool) {
        harness.touchDown(thumbSpot(tool));
        harness.step();
    }
    void tipTo(int tool, Vec2 tip) {
        harness.touchMove(fingerFor(tool, tip));
        harness.step();
    }
    /// `moves` move events with the tip of `tool` on spot `spot`, one unit
    /// to and fro, all in one frame.
    void rub(int tool, int spot, int moves) {
        for (int i = 0; i < moves; ++i)
            harness.touchMove(
                fingerFor(tool, spotPlace(spot) + Vec2(static_cast<float>(i % 2), 0)));
        harness.step();
    }
    void release() {
        harness.touchUp(scene->getTouchPoint());
        harness.step();
    }
    /// Picks `tool`, cleans every spot it works on, releases it and lets it
    /// fly home.
    void clean(int tool) {
        const Dental_Tool& row = scene->dentalTool(tool);
        pick(tool);
        for (int spot : row.spots) {
            if (row.work == Dental_Work::Wipe)
                tipTo(tool, spotPlace(spot));
            else
                rub(tool, spot, row.work == Dental_Work::Foam ? 80 : 230);
        }
        release();
        harness.runFor(1.0f);
    }
    void cleanCounted() {
        for (int tool = 0; tool < static_cast<int>(scene->dentalToolCount()); ++tool) {
            if (scene->dentalTool(tool).counted)
                clean(tool);
        }
    }

    int sparkles() const {
        return static_cast<int>(effectsPlayed("object_tap_sparkle.mp3").size());
    }
    DentalScene* scene = nullptr;
};

}  // namespace tendwell::testing

namespace tendwell::testing {

/// A random source that gives back the numbers it was handed, in turn, over
/// and over.
class ScriptedRandom final : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<uint32_t> numbers) : _numbers(std::move(numbers)) {}
    uint32_t next() override { return _numbers[_next++ % _numbers.size()]; }

private:
    std::vector<uint32_t> _numbers;
    size_t _next = 0;
};

}  // namespace tendwell::testing
