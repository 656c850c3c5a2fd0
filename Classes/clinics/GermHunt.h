#pragma once

#include <array>
#include <string>

#include "clinics/LoopingSound.h"
#include "core/SceneBase.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class Setting_panel;

/// The germ hunt under the magnifying glass: a dark overlay with a clear
/// hole that travels with the dragged glass, three sites of spots (then
/// wounds), colonies and germs at shuffled places, and four tools that only
/// act on what lies under the lens:
///
///   tool 1  wears a spot down and leaves a wound;
///   tool 2  creams the wound;
///   tool 3  catches a germ (the scene's own rule);
///   tool 4  washes a colony away.
///
/// Next can be tapped at any time; it leaves after its 0.4 s press. A scene
/// is this hunt with its germs, its tool-3 pictures and rule and its exit.
class GermHunt : public SceneBase {
public:
    static constexpr int kTools = 4;
    static constexpr int kSites = 3;
    static constexpr int kPlaces = 5;
    /// Targets a tool clears before it is done.
    static constexpr int kToolTargets = 3;
    /// The tag of a done tool's check mark, a cleared spot or wound, and a
    /// washed colony or caught germ.
    static constexpr int kDoneTag = 1;
    static constexpr int kClearedTag = 11;
    static constexpr int kGoneTag = 10;
    static constexpr const char* kBurst = "Zoom_Blast.plist";

    using Places = std::array<engine::Vec2, kPlaces>;

    /// The candidate places of the spots, colonies and germs, in stored order.
    static const Places kSpotPlaces;
    static const Places kColonyPlaces;
    static const Places kGermPlaces;

    /// `places` shuffled the way the hunt does at start: with one chance in
    /// 20 it keeps its order; otherwise uniform shuffles, repeated while the
    /// number done is below a fresh draw modulo 20.
    static void shuffleSites(Places& places);

    ~GermHunt() override;

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    void onExit() override;

    /// The hint of `Selected_Tool`, and the rings onto its standing targets.
    void SetHint();
    /// Next pulses once all four tools are done.
    void Complet();
    /// The way on (after the press of Next): the advertisement request and
    /// the scene's exit, once.
    void Next();

    // --- state, for tests -------------------------------------------------------
    int getSelectedTool() const { return Selected_Tool; }
    int getClearCount(int tool) const { return Clear_Count[slot(tool)]; }
    unsigned getToolSound() const { return Tool_Sound.getId(); }
    bool isGlassDragged() const { return Glass_Drag; }
    const engine::Vec2& spotPlace(int site) const { return Spot_Places[slot(site)]; }
    const engine::Vec2& colonyPlace(int site) const { return Colony_Places[slot(site)]; }
    const engine::Vec2& germPlace(int site) const { return Germ_Places[slot(site)]; }
    engine::Sprite* spot(int site) const { return Germ_Spots[slot(site)]; }
    engine::Sprite* wound(int site) const { return Germ_Wounds[slot(site)]; }
    engine::Sprite* creamMark(int site) const { return Cream_Marks[slot(site)]; }
    engine::Sprite* colony(int site) const { return Germ_Colonies[slot(site)]; }
    engine::Node* germ(int site) const { return Germs[slot(site)]; }
    engine::Sprite* ring(int site) const { return Target_Rings[slot(site)]; }
    engine::Sprite* panelTool(int tool) const { return Panel_Tools[slot(tool)]; }
    engine::Sprite* dragTool(int tool) const { return Drag_Tools[slot(tool)]; }
    engine::Sprite* toolDone(int tool) const { return Tool_Done[slot(tool)]; }
    engine::Sprite* getNextButton() const { return Next_Button; }
    engine::Sprite* getHintBubble() const { return Hint_Bubble; }
    engine::Sprite* getBrushTip() const { return Brush_Tip; }
    engine::Sprite* getMagnifier() const { return Magnifier; }
    engine::Sprite* getLensZone() const { return Lens_Zone; }
    engine::Sprite* getBlackOverlay() const { return Black_Overlay; }
    engine::Sprite* getTool1Effect() const { return Tool1_Effect; }

protected:
    GermHunt() = default;

    /// Numbers from 1 (sites, tools) to array slots.
    static size_t slot(int number) { return static_cast<size_t>(number - 1); }

    // --- what the scenes differ in ------------------------------------------------
    /// The germ of site `site` at its place, added to the scene.
    virtual engine::Node* addGerm(int site) = 0;
    virtual std::string thumbPicture(int tool) const;
    virtual std::string dragPicture(int tool) const;
    virtual std::string hintPicture(int tool) const;
    /// Decorates the drag sprite of tool 3 (a cap) once it is made.
    virtual void dressCatcher(engine::Sprite* /*drag*/) {}
    /// Whether a thumbnail that is hit, shown and idle may be picked.
    virtual bool canPick(int /*tool*/) const { return true; }
    /// Tool 3's rule on site `site`, for a germ that is in reach.
    virtual void catchGerm(int site) = 0;
    /// Tool 3's extra condition and reach.
    virtual bool catcherReady() const { return true; }
    virtual float catchReach() const = 0;
    /// Tool `tool` cleared its last target: how the scene shows it.
    virtual void showToolDone(int tool);
    /// Whether the finger's point at touch end goes to the log.
    virtual bool logsTouchEnd() const { return false; }
    /// The scene after the hunt (and the global state it reads); false when
    /// it could not be built and the hunt goes on.
    virtual bool leaveHunt() = 0;

    // --- shared by the scenes' rules -------------------------------------------
    /// The endless movement of the germ of site `site`: a jitter, a jump in
    /// place or a square path.
    static void runGermMovement(engine::Node* germ, int site);
    /// Whether the germ of site `site` may be caught by tool 3 now: under the
    /// lens, shown, not caught, moving only (no step running) and within
    /// `catchReach` of the tip.
    bool germInReach(int site) const;
    /// One more target of `tool` cleared; the tool is done at the third.
    void countCleared(int tool);
    /// Replaces the running scene with the registered scene `name` at once,
    /// without a transition; false (the running one stays) when it cannot
    /// be built.
    static bool replaceAtOnce(const char* name);
    /// The sparkle sound and a burst at `at`.
    void sparkleAt(const engine::Vec2& at);

    LoopingSound Tool_Sound;
    int Selected_Tool = 0;
    std::array<engine::Node*, kSites> Germs{};
    std::array<engine::Sprite*, kSites> Target_Rings{};
    std::array<engine::Sprite*, kTools> Drag_Tools{};
    engine::Sprite* Brush_Tip = nullptr;

private:
    void buildSites();
    void buildSite(int site);
    void buildGlass();
    void buildTools();
    void pickTool(int tool);
    void pressNext();
    /// The tool in hand and its tip at the finger.
    void followTool();
    void workSpots();
    void workWounds();
    void workGerms();
    void workColonies();
    void clearSpot(int site);
    void clearWound(int site);
    void clearColony(int site);
    void moveGlass();
    void putToolBack();
    /// Whether the target zone of site `site` lies under the lens.
    bool ringUnderLens(int site) const;
    bool underLens(const engine::Node* node) const;
    /// Whether this scene is still the one running (not being left).
    bool isRunningScene() const;

    Setting_panel* Setting_Layer = nullptr;
    Places Spot_Places = kSpotPlaces;
    Places Colony_Places = kColonyPlaces;
    Places Germ_Places = kGermPlaces;
    std::array<engine::Sprite*, kSites> Germ_Spots{};
    std::array<engine::Sprite*, kSites> Germ_Wounds{};
    std::array<engine::Sprite*, kSites> Cream_Marks{};
    std::array<engine::Sprite*, kSites> Germ_Colonies{};
    engine::Sprite* Black_Overlay = nullptr;
    engine::Sprite* Magnifier = nullptr;
    engine::Sprite* Lens_Zone = nullptr;
    bool Glass_Drag = false;
    engine::Layer* Tool_Panel = nullptr;
    std::array<engine::Sprite*, kTools> Panel_Tools{};
    std::array<engine::Sprite*, kTools> Tool_Done{};
    engine::Sprite* Tool1_Effect = nullptr;
    engine::Sprite* Hint_Bubble = nullptr;
    engine::Sprite* Next_Button = nullptr;
    std::array<int, kTools> Clear_Count{};
    /// Set once the hunt is left, by Next or the back key.
    bool Has_Left = false;
};
