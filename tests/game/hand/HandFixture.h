#pragma once

#include <array>
#include <string>
#include <vector>

#include "clinics/Hand_Viwe.h"
#include "core/GameApp.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"

namespace tendwell::testing {

using engine::Vec2;

/// Where each tool works, kept at a fixed offset from the finger, from the
/// clinic's own tool table (index = tool number; the cotton, 10, works with
/// its whole picture).
inline std::array<Vec2, 17> backTips() {
    std::array<Vec2, 17> tips{};
    for (int tool = 1; tool <= Hand_Viwe::kIceTool; ++tool)
        tips[static_cast<size_t>(tool)] =
            Hand_Viwe::toolTable()[Hand_Viwe::backTool(tool)].tipOffset;
    return tips;
}
inline std::array<Vec2, 6> palmTips() {
    std::array<Vec2, 6> tips{};
    for (int tool = 1; tool <= Hand_Viwe::kPalmTools; ++tool)
        tips[static_cast<size_t>(tool)] =
            Hand_Viwe::toolTable()[Hand_Viwe::palmTool(tool)].tipOffset;
    return tips;
}
inline const std::array<Vec2, 17> kBackTips = backTips();
inline const std::array<Vec2, 6> kPalmTips = palmTips();

inline constexpr Vec2 kNextSpot{725, 979.73f};
inline constexpr Vec2 kMagnifierSpot{384, 512};
inline constexpr Vec2 kGelThumbSpot{190, 145};
inline constexpr Vec2 kIceThumbSpot{610, 135};
inline constexpr Vec2 kCloseSpot{43, 979.73f};
inline constexpr Vec2 kZoomedDirtSpot{384, 592};
inline constexpr Vec2 kJarPeekSpot{780, 432};
/// The band-aid designs, row by row from the top left.
inline constexpr std::array<Vec2, 9> kDesignSpots{{{205.5f, 695},
                                                   {385.5f, 695},
                                                   {565.5f, 695},
                                                   {205.5f, 515},
                                                   {385.5f, 515},
                                                   {565.5f, 515},
                                                   {205.5f, 335},
                                                   {385.5f, 335},
                                                   {565.5f, 335}}};

/// The hand clinic driven through touches: picking tools from the panel,
/// putting their tips on targets, rubbing, and whole tools and steps played
/// the way a player would.
class HandTest : public GameTest {
protected:
    explicit HandTest(Harness::Options options = {}) : GameTest(options) {}

    /// A fresh clinic for `patient`, its first tools slid in. Drawing the
    /// patient is most of what a frame costs and nothing here looks at
    /// pixels, so the patient is left undrawn (it still animates).
    Hand_Viwe* start(int patient = 1) {
        Selected_Charater = patient;
        harness.runScene(Hand_Viwe::createScene());
        hand = harness.layer<Hand_Viwe>();
        hand->getCharSkeleton()->setVisible(false);
        harness.runFor(0.35f);
        return hand;
    }

    // --- single touches ------------------------------------------------------
    Vec2 thumbSpot(const engine::Sprite* thumb) const {
        return hand->getToolPanel()->convertToWorldSpace(thumb->getPosition());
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
    void pick(int tool) { down(thumbSpot(hand->getPanelTool(tool))); }
    void pickPalm(int tool) { down(thumbSpot(hand->getFrontPanelTool(tool))); }
    /// One move event that puts the tip of back tool `tool` on `target`.
    void tipTo(int tool, Vec2 target) { move(target - kBackTips[tool]); }
    void palmTipTo(int tool, Vec2 target) { move(target - kPalmTips[tool]); }
    /// `events` move events wobbling by half a unit around `touch`.
    void rubAt(Vec2 touch, int events) {
        for (int i = 0; i < events; ++i)
            move(touch + Vec2(i % 2 == 0 ? 0.5f : -0.5f, 0));
    }
    void rubTip(int tool, Vec2 target, int events) { rubAt(target - kBackTips[tool], events); }
    void rubPalmTip(int tool, Vec2 target, int events) { rubAt(target - kPalmTips[tool], events); }
    void tapNext() {
        harness.tap(kNextSpot);
        harness.runFor(0.4f);
    }

    // --- whole tools and steps ----------------------------------------------
    static std::vector<Vec2> placesOf(const std::vector<engine::Sprite*>& nodes) {
        std::vector<Vec2> places;
        for (const engine::Sprite* node : nodes)
            places.push_back(node->getPosition());
        return places;
    }

    /// Plays back tool `tool` to its end, lifting the finger afterwards.
    void finishTool(int tool) {
        switch (tool) {
            case 1:
                pick(1);
                rubTip(1, hand->getBigDirt()->getPosition(), 205);
                break;
            case 2:
                pick(2);
                for (Vec2 mark : placesOf(hand->getScissorMarks())) {
                    tipTo(2, mark);
                    harness.runFor(0.42f);
                }
                break;
            case 3:
                pick(3);
                for (Vec2 spot : placesOf(hand->getSteamSpots()))
                    rubTip(3, spot, 215);
                break;
            case 4:
                pick(4);
                for (Vec2 mark : placesOf(hand->getSkinMarks()))
                    rubTip(4, mark, 28);
                break;
            case 5:
            case 13:
                pick(tool);
                rubTip(tool, hand->getBackHand()->getPosition(), 250);
                break;
            case 6:
                openMagnifier();
                finishGel();
                finishIce();
                harness.runFor(0.25f);
                return;
            case 7:
                pick(7);
                for (Vec2 pimple : placesOf(hand->getPimples()))
                    tipTo(7, pimple);
                break;
            case 8:
                pick(8);
                for (Vec2 mark : placesOf(hand->getGelMarks()))
                    tipTo(8, mark);
                harness.runFor(0.4f);
                break;
            case 9:
                pick(9);
                for (Vec2 needle : placesOf(hand->getNeedleMarks()))
                    tipTo(9, needle);
                break;
            case 10:
                pick(10);
                for (Vec2 mark : placesOf(hand->getCottonMarks()))
                    rubAt(mark, 226);
                harness.runFor(0.05f);
                break;
            case 11:
                pick(11);
                for (Vec2 mark : placesOf(hand->getCreamMarks()))
                    tipTo(11, mark);
                break;
            case 12:
                pick(12);
                for (Vec2 bug : placesOf(hand->getBugs())) {
                    tipTo(12, bug);
                    tipTo(12, kJarPeekSpot);
                }
                break;
            case 14:
                pick(14);
                for (Vec2 nail : placesOf(hand->getNails())) {
                    tipTo(14, nail);
                    harness.runFor(0.32f);
                }
                break;
            default:
                return;
        }
        lift();
    }

    void openMagnifier() {
        pick(6);
        tipTo(6, kMagnifierSpot);
        lift();
        harness.runFor(0.15f);
    }
    void finishGel() {
        down(kGelThumbSpot);
        for (Vec2 germ : placesOf(hand->getGerms()))
            tipTo(Hand_Viwe::kGelTool, germ);
        lift();
    }
    void finishIce() {
        down(kIceThumbSpot);
        rubAt(kZoomedDirtSpot, 206);
        lift();
    }

    /// Plays palm tool `tool` to its end; the band-aids all get design 5.
    void finishPalm(int tool) {
        switch (tool) {
            case 1:
                pickPalm(1);
                rubPalmTip(1, finger(hand->getFingerA()), 205);
                rubPalmTip(1, finger(hand->getFingerB()), 205);
                break;
            case 2:
                for (int wound = 1; wound <= 3; ++wound)
                    placeBandage(wound, 5);
                return;
            case 3:
                pickPalm(3);
                for (Vec2 wound : placesOf(hand->getDropWounds()))
                    palmTipTo(3, wound);
                break;
            case 4:
                pickPalm(4);
                for (Vec2 wound : placesOf(hand->getIceWounds()))
                    rubPalmTip(4, wound, 69);
                break;
            case 5:
                pickPalm(5);
                for (Vec2 wound : placesOf(hand->getPluckWounds()))
                    palmTipTo(5, wound);
                break;
            default:
                return;
        }
        lift();
    }

    Vec2 finger(int number) const {
        return hand->getFingerInjuries()[static_cast<size_t>(number - 1)]->getPosition();
    }

    /// Drags the band-aid onto wound 1 to 3, lets go, and taps design 1 to 9.
    void placeBandage(int wound, int design) {
        openBandageChooser(wound);
        harness.tap(kDesignSpots[static_cast<size_t>(design - 1)]);
        harness.runFor(0.35f);
    }
    /// The finger rests on the wound while the chooser comes up, then lifts.
    void openBandageChooser(int wound) {
        pickPalm(2);
        palmTipTo(2, hand->getPlacedBandages()[static_cast<size_t>(wound - 1)]->getPosition());
        harness.runFor(0.25f);
        lift();
    }

    /// The tools of step `step` (palm tools numbered from 101).
    static std::vector<int> toolsOf(int step) {
        static const std::array<std::vector<int>, 8> kTools{{{1, 2, 3},
                                                             {4, 5, 6},
                                                             {7, 8},
                                                             {9, 10},
                                                             {11, 12},
                                                             {13, 14},
                                                             {101, 102, 103},
                                                             {104, 105}}};
        return kTools[static_cast<size_t>(step - 1)];
    }
    void finishAny(int tool) {
        if (tool > 100) {
            finishPalm(tool - 100);
        } else {
            finishTool(tool);
        }
    }
    /// Every tool of the current step, then its Next.
    void finishStep() {
        for (int tool : toolsOf(hand->getNextCount()))
            finishAny(tool);
        tapNext();
    }
    /// Plays the steps before `step` so that `step` is the current one.
    void advanceTo(int step) {
        while (hand->getNextCount() < step)
            finishStep();
    }

    std::string animationName() const {
        const engine::TrackEntry* entry = hand->getCharSkeleton()->getCurrent(0);
        return entry && entry->animation ? entry->animation->getName() : "";
    }

    GameApp app;
    Hand_Viwe* hand = nullptr;
    Vec2 last;
};

}  // namespace tendwell::testing
