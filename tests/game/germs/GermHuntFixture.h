#pragma once

#include <array>

#include <algorithm>

#include "clinics/Ear_Germs_View.h"
#include "core/GameApp.h"
#include "dental/Germs_View.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {

using engine::Vec2;

/// Where a touch picks each tool: the middle of its thumbnail.
inline constexpr std::array<Vec2, 4> kThumbSpots{
    {{44, 28}, {315.11f, 215.99f}, {485.33f, 216.49f}, {722.5f, 64.7f}}};
inline constexpr Vec2 kNextSpot{725, 978};
/// Far from every site and from the glass.
inline constexpr Vec2 kNowhere{700, 300};

/// A germ hunt driven by touches: the glass moved so that its lens is
/// centred on a point, and a tool's tip put on a point for a number of move
/// events spaced so that a target's step has ended between them.
template <class Hunt>
class HuntTest : public GameTest {
protected:
    void SetUp() override {
        harness.runScene(Hunt::createScene());
        hunt = harness.layer<Hunt>();
        ASSERT_NE(hunt, nullptr);
    }

    /// The lens as near `point` as the glass goes (the finger drags the
    /// overlay, which the glass and its lens follow; sideways only between
    /// x 119 and 645).
    void lensOn(Vec2 point) {
        const Vec2 fingerToLens =
            hunt->getLensZone()->getPosition() - hunt->getBlackOverlay()->getPosition();
        Vec2 finger = point - fingerToLens;
        finger.x = std::clamp(finger.x, 120.0f, 644.0f);
        harness.touchDown(hunt->getMagnifier()->getPosition());
        harness.touchMove(finger);
        harness.touchUp(finger);
        harness.step();
    }

    /// Where the finger goes for `tool`'s tip to be at `tip`.
    static Vec2 fingerFor(int tool, Vec2 tip) {
        static constexpr std::array<Vec2, 4> kTipOffsets{
            {{190, 245}, {0, 100}, {0, 200}, {-100, 290}}};
        return tip - kTipOffsets[static_cast<size_t>(tool - 1)];
    }

    void pick(int tool) {
        harness.touchDown(kThumbSpots[static_cast<size_t>(tool - 1)]);
        harness.step();
    }

    /// `moves` move events with the tip of the tool in hand on `tip()`, each
    /// `framesApart` frames after the last.
    template <class TipAt>
    void work(int tool, TipAt tip, int moves, int framesApart) {
        for (int i = 0; i < moves; ++i) {
            harness.touchMove(fingerFor(tool, tip()));
            harness.steps(framesApart);
        }
    }

    void release() {
        harness.touchUp(kNowhere);
        // Long enough for any tool to fly home.
        harness.runFor(1.5f);
    }

    /// `tool` picked, worked on `tip` for `moves` events, and put back.
    template <class TipAt>
    void useTool(int tool, TipAt tip, int moves, int framesApart) {
        pick(tool);
        work(tool, tip, moves, framesApart);
        release();
    }

    void clearSpot(int site) {
        lensOn(hunt->spotPlace(site));
        useTool(
            1, [&] { return hunt->spotPlace(site); }, 18, 14);
    }
    void creamWound(int site) {
        lensOn(hunt->spotPlace(site));
        useTool(
            2, [&] { return hunt->spotPlace(site); }, 1, 1);
    }
    void washColony(int site) {
        lensOn(hunt->colonyPlace(site) + Vec2(0, 30));
        useTool(
            4, [&] { return hunt->colonyPlace(site) + Vec2(0, 80); }, 98, 1);
    }
    void catchGerm(int site, int moves) {
        lensOn(hunt->germPlace(site) + Vec2(0, 20));
        // The germ keeps moving: the tip follows it.
        useTool(
            3, [&] { return hunt->germ(site)->getPosition(); }, moves, 14);
    }

    GameApp app;  // the advertisement requests go through it
    Hunt* hunt = nullptr;
};

}  // namespace tendwell::testing
