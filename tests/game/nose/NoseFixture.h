#pragma once

#include <array>

#include "clinics/Nose_View.h"
#include "core/GameApp.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"
#include "support/Finger.h"

namespace tendwell::testing {

using engine::Vec2;

inline constexpr Vec2 kNoseNextSpot{727, 980};
/// Move events that wipe a fresh bubble (by 2) or spot (by 1) to clear.
inline constexpr int kBubbleMoves = 113;
inline constexpr int kSpotMoves = 226;

/// The nose clinic driven through touches, the way a player would: bubbles
/// tapped, tools picked from the panel or the close-up, their hot spots put
/// on the targets, stages closed by Next.
class NoseTest : public GameTest {
protected:
    Nose_View* start(int patient = 1) {
        Selected_Charater = patient;
        harness.runScene(Nose_View::createScene());
        nose = harness.layer<Nose_View>();
        harness.runFor(0.4f);
        return nose;
    }

    // --- single touches ------------------------------------------------------
    /// Where a thumbnail is touched, in the scene.
    Vec2 thumbSpot(int tool) const {
        const engine::Sprite* thumb = nose->getThumb(tool);
        Vec2 spot = thumb->getParent()->convertToWorldSpace(thumb->getPosition());
        // The spray stands mostly below the panel; its top is what shows.
        if (tool == 7)
            spot.y = 60;
        return spot;
    }
    void down(Vec2 point) { finger.down(point); }
    void move(Vec2 point) { finger.move(point); }
    void lift() { finger.lift(); }
    void tap(Vec2 point, float wait = 0.4f) { finger.tap(point, wait); }
    void pick(int tool) { down(thumbSpot(tool)); }
    /// One move event that puts the hot spot of `tool` on `target` (the
    /// close-up stands at the origin with scale 1 while it is open).
    void tipTo(int tool, Vec2 target) { move(target - Nose_View::tipOffset(tool)); }
    void rubTip(int tool, Vec2 target, int events) {
        for (int i = 0; i < events; ++i)
            tipTo(tool, target + Vec2(i % 2 == 0 ? 0.5f : -0.5f, 0));
    }
    Vec2 at(const engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNext() { tap(kNoseNextSpot, 0.6f); }

    // --- whole tools and stages ---------------------------------------------
    void popBubbles() {
        tap(at(nose->getBubble(1)));
        tap(at(nose->getBubble(2)));
    }
    void wipeBubbles() {
        pick(1);
        rubTip(1, at(nose->getBubble(1)), kBubbleMoves);
        rubTip(1, at(nose->getBubble(2)), kBubbleMoves);
        lift();
    }
    void cutHairs() {
        pick(2);
        for (int hair = 1; hair <= Nose_View::kHairs; ++hair) {
            tipTo(2, at(nose->getHair(hair)));
            harness.runFor(0.1f);
        }
        lift();
    }
    void spread() {
        pick(3);
        tipTo(3, at(nose->getNoseRing()));
        lift();
    }
    void stageOne() {
        popBubbles();
        wipeBubbles();
        cutHairs();
        spread();
    }
    void wipeBubbleThree() {
        pick(4);
        rubTip(4, at(nose->getBubble(3)), kBubbleMoves);
        lift();
    }
    /// The syringe onto red spot `spot`, tapped, and its fill run out.
    void inject(int spot) {
        pick(5);
        tipTo(5, at(nose->getRedSpot(spot)));
        lift();
        tap(at(nose->getRedSyringe().getSyringe()), 2.0f);
    }
    void injectAll() {
        for (int spot = 1; spot <= 3; ++spot)
            inject(spot);
    }
    void patch() {
        pick(6);
        for (int spot = 1; spot <= 3; ++spot)
            rubTip(6, at(nose->getPatchSpot(spot)), kSpotMoves);
        lift();
    }
    void stageTwo() {
        wipeBubbleThree();
        injectAll();
        patch();
    }
    void wash() {
        pick(7);
        tipTo(7, at(nose->getWaterRing()));
        lift();
        harness.runFor(2.8f);
    }
    void openCloseUp() {
        pick(8);
        tipTo(8, at(nose->getNoseRing()));
        lift();
        harness.runFor(2.0f);
    }
    /// Up to the close-up standing open.
    void reachCloseUp() {
        stageOne();
        tapNext();
        stageTwo();
        tapNext();
        wash();
        openCloseUp();
    }
    void tapGerms() {
        for (int germ = 1; germ <= 3; ++germ)
            tap(at(nose->getGermArea(germ)), 0.2f);
    }
    void wipeDirt() {
        pick(9);
        for (int spot = 1; spot <= 3; ++spot)
            rubTip(9, at(nose->getDirtSpot(spot)), kSpotMoves);
        lift();
    }
    void emptySyringe() {
        pick(10);
        tipTo(10, at(nose->getSore(10)));
        lift();
        tap(at(nose->getPopupSyringe().getSyringe()), 2.0f);
    }
    void cut() {
        pick(11);
        tipTo(11, at(nose->getSore(11)));
        lift();
    }
    void dab() {
        pick(12);
        rubTip(12, at(nose->getSore(12)), kSpotMoves);
        lift();
    }

    /// The host requests (the advertisement) go through the application.
    GameApp app;
    Nose_View* nose = nullptr;
    Finger finger{harness};
};

}  // namespace tendwell::testing
