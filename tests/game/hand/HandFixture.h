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

    /// Move events that rub a full target clear under `rule`.
    static int eventsToClear(const Rub_Rule& rule) {
        return (256 - rule.clearBelow + rule.step - 1) / rule.step;
    }
    /// Move events that fill an empty target under `rule`.
    static int eventsToFill(const Fill_Rule& rule) {
        return (rule.fullAbove + 1 + rule.step - 1) / rule.step;
    }

    /// Plays the tool of table row `row` to its end the way its row says it
    /// works, lifting the finger afterwards: the tip goes to each target of
    /// its group, rubbed or filled for as many events as its rule needs and
    /// held still while its lock runs. The magnifier and the band-aids, whose
    /// work goes on in a pop-up, have their own plays.
    void finishRow(int row) {
        if (row == Hand_Viwe::Magnifier) {
            openMagnifier();
            finishGel();
            finishIce();
            harness.runFor(0.25f);
            return;
        }
        if (row == Hand_Viwe::Band_Aids) {
            for (int wound = 1; wound <= 3; ++wound)
                placeBandage(wound, 5);
            return;
        }
        const Clinic_Tool& tool = hand->toolRow(row);
        const engine::Sprite* thumb = hand->panelTool(row);
        down(thumb->getParent()->convertToWorldSpace(thumb->getPosition()));
        for (Vec2 target : placesOf(hand->targetsOf(row).sprites())) {
            const Vec2 touch = target - tool.tipOffset;
            switch (tool.work.kind) {
                case Work_Kind::Wear:
                    rubAt(touch, eventsToClear(tool.work.rub));
                    break;
                case Work_Kind::Fill:
                    rubAt(hand->getBackHand()->getPosition() - tool.tipOffset,
                          eventsToFill(tool.work.fill));
                    break;
                default:
                    move(touch);
                    if (tool.work.lock != Tool_Lock::None)
                        harness.runFor(tool.work.lockSeconds + 0.02f);
                    // The tweezers take each bug to the jar.
                    if (row == Hand_Viwe::Tweezers)
                        move(kJarPeekSpot - tool.tipOffset);
                    break;
            }
        }
        // A tool that finishes late stays in the hand until then.
        if (tool.finish.delay > 0 && tool.work.lock == Tool_Lock::None)
            harness.runFor(tool.finish.delay + 0.04f);
        lift();
    }
    /// Plays back tool `tool` (1 to 14) to its end.
    void finishTool(int tool) { finishRow(Hand_Viwe::backTool(tool)); }
    /// Plays palm tool `tool` to its end; the band-aids all get design 5.
    void finishPalm(int tool) { finishRow(Hand_Viwe::palmTool(tool)); }

    void openMagnifier() {
        pick(6);
        tipTo(6, kMagnifierSpot);
        lift();
        harness.runFor(0.15f);
    }
    void finishGel() { finishRow(Hand_Viwe::Popup_Gel); }
    void finishIce() { finishRow(Hand_Viwe::Popup_Ice); }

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

    /// The tools of step `step` from the table (palm tools numbered from 101).
    static std::vector<int> toolsOf(int step) {
        std::vector<int> tools;
        const std::vector<Clinic_Tool>& table = Hand_Viwe::toolTable();
        for (size_t row = 0; row < table.size(); ++row) {
            if (table[row].step != step)
                continue;
            const int number = static_cast<int>(row);
            tools.push_back(number >= Hand_Viwe::Ice_Pack ? 101 + number - Hand_Viwe::Ice_Pack
                                                          : number + 1);
        }
        return tools;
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
