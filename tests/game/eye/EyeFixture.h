#pragma once

#include <string>
#include <vector>

#include "clinics/Eye_View.h"
#include "core/GameApp.h"
#include "core/mHelper.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {

using engine::Vec2;

inline constexpr Vec2 kEyeNextSpot{727, 980};
inline constexpr Vec2 kEyeTesterSpot{780, 655};
/// Where the clamps are tapped: the first pair peeks in on the left, the
/// second pair on the right once the first is on.
inline constexpr Vec2 kFirstPairSpot{100, 815};
inline constexpr Vec2 kSecondPairSpot{700, 815};
/// The bandage designs, row by row from the top left.
inline Vec2 designSpot(int design) {
    const float columns[] = {200, 383, 566};
    const float rows[] = {665, 492, 319};
    return {columns[(design - 1) % 3], rows[(design - 1) / 3]};
}

/// Move events that wear a fresh zone of tool `tool` down to done.
inline int eventsPerZone(int tool) {
    switch (tool) {
        case 1:
            return 72;
        case 5:
        case 8:
            return 113;
        default:
            return 108;
    }
}

/// The eye clinic driven through touches, the way a player would: tools
/// picked from the panel, their tips put on the zones, stages closed by Next.
class EyeTest : public GameTest {
protected:
    Eye_View* start(int patient = 1) {
        Selected_Charater = patient;
        harness.runScene(Eye_View::createScene());
        eye = harness.layer<Eye_View>();
        eye->getCharSkeleton()->setVisible(false);
        harness.runFor(0.35f);
        return eye;
    }

    // --- single touches ------------------------------------------------------
    Vec2 thumbSpot(int tool) const {
        const engine::Sprite* thumb = eye->getThumb(tool);
        Vec2 spot = eye->getToolPanel()->convertToWorldSpace(thumb->getPosition());
        // The spray bottle stands mostly below the panel; its top is what shows.
        if (tool == 8)
            spot.y = 150;
        return spot;
    }
    void down(Vec2 point) {
        last = point;
        harness.touchDown(point);
    }
    void move(Vec2 point) {
        last = point;
        harness.touchMove(point);
    }
    void lift() {
        harness.touchUp(last);
        harness.step();
    }
    void tap(Vec2 point, float wait = 0.5f) {
        harness.tap(point);
        harness.runFor(wait);
    }
    void pick(int tool) { down(thumbSpot(tool)); }
    /// One move event that puts the tip of `tool` on `target`.
    void tipTo(int tool, Vec2 target) { move(target - Eye_View::tipOffset(tool)); }
    void rubTip(int tool, Vec2 target, int events) {
        for (int i = 0; i < events; ++i)
            tipTo(tool, target + Vec2(i % 2 == 0 ? 0.5f : -0.5f, 0));
    }
    void tapNext() { tap(kEyeNextSpot, 0.6f); }

    // --- whole tools and stages ---------------------------------------------
    void wearTool(int tool) {
        pick(tool);
        for (const engine::Sprite* zone : eye->getZones(tool))
            rubTip(tool, zone->getPosition(), eventsPerZone(tool));
        lift();
    }
    /// Drags the bandage onto wound `side` (1, 2) and chooses `design` once
    /// the chooser stands open.
    void bandage(int side, int design) {
        pick(2);
        tipTo(2, eye->getBandageZones()[static_cast<size_t>(side - 1)]->getPosition());
        lift();
        harness.runFor(0.3f);
        tap(designSpot(design));
    }
    void drops() {
        for (const engine::ParticleSystem* ring : eye->getDropRings()) {
            pick(6);
            tipTo(6, ring->getPosition());
            lift();
            harness.runFor(0.6f);
        }
    }
    void injections() {
        for (int point = 0; point < 2; ++point) {
            pick(7);
            tipTo(7, injectionPoint(point));
            lift();
            tap(eye->getSyringe().getSyringe()->getPosition() + Vec2(0, 80), 2.0f);
        }
    }
    Vec2 injectionPoint(int index) const {
        // The syringe snaps 170 below the point it reached.
        static const Vec2 kPatient1[] = {{267, 586.5f}, {491.5f, 585.5f}};
        return kPatient1[index];
    }
    void puffs() {
        pick(10);
        for (const engine::Sprite* spot : eye->getZones(10)) {
            tipTo(10, spot->getPosition());
            harness.runFor(0.5f);
        }
        lift();
    }
    void clamps() {
        tap(kFirstPairSpot, 0.6f);
        tap(kSecondPairSpot, 0.6f);
        tap(kFirstPairSpot, 0.6f);
    }
    void stageOne() {
        wearTool(1);
        bandage(1, 1);
        bandage(2, 5);
        wearTool(3);
    }
    void stageTwo() {
        wearTool(4);
        wearTool(5);
    }
    void stageThree() {
        drops();
        injections();
        wearTool(8);
    }
    void stageFour() {
        wearTool(9);
        puffs();
    }
    /// Every stage with its Next, up to the eye tester standing in.
    void treatment() {
        stageOne();
        tapNext();
        stageTwo();
        tapNext();
        clamps();
        stageThree();
        tapNext();
        stageFour();
        tapNext();
    }

    // --- the eye tests -------------------------------------------------------
    Vec2 lensSpot(int lens) const { return eye->getLensThumb(lens)->getPosition(); }
    /// Right eye 0, left eye 1.
    Vec2 ringSpot(int eye_) const {
        return eye->getLensRings()[static_cast<size_t>(eye_)]->getPosition();
    }
    void tryLens(int lens, int eyeIndex, float wait = 1.4f) {
        down(lensSpot(lens));
        move(ringSpot(eyeIndex));
        lift();
        harness.runFor(wait);
    }
    void lensTest() {
        tap(kEyeTesterSpot);
        tryLens(eye->getRightNo(), 0);
        tryLens(eye->getLeftNo(), 1);
    }
    int rightButton() const {
        const auto& buttons = eye->getNumberButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->getOpacity() == Eye_View::kBusy)
                return static_cast<int>(i);
        }
        return -1;
    }
    int wrongButton() const { return rightButton() == 0 ? 1 : 0; }
    void tapButton(int index) {
        tap(eye->getNumberButtons()[static_cast<size_t>(index)]->getPosition());
    }

    /// The host requests (the advertisement) go through the application.
    GameApp app;
    Eye_View* eye = nullptr;
    Vec2 last;
};

}  // namespace tendwell::testing
