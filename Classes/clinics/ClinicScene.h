#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clinics/Body_Patient.h"
#include "clinics/ClinicTool.h"
#include "clinics/LoopingSound.h"
#include "clinics/PatientMood.h"
#include "clinics/StepTracker.h"
#include "clinics/TargetGroup.h"
#include "clinics/ToolFinisher.h"
#include "core/SceneBase.h"

namespace engine {
class Animate;
class FiniteTimeAction;
class Layer;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class Setting_panel;

/// What every treatment scene has: the tool panel with its steps, the Next
/// button, the hint bubble, the working tip (`Brush_Tip`), the settings
/// panel, the looping tool sound, the patient's mood and the tool finisher;
/// and the tool protocol, run from the scene's tool table:
///
///   pick    a touch on an available panel tool takes it into the hand;
///   follow  each move keeps the drag image and the tip at the finger;
///   work    the tool's kind of work runs on its target group;
///   release lifting the finger puts the tool back (`Reset_Ing`).
///
/// A tool is a row of the table; the scene names its rows (an enum) and
/// only writes the few rules no kind of work covers, through the hooks.
///
/// A scene's `init` makes its nodes in the order it wants them, with these
/// calls among its own: `addSettingsPanel`, `setInputLockNode` (without it
/// there is no input lock), `addNextButton`, `addPatient`, `addHintBubble`,
/// `addGroup` for each target group (its targets and rings), `setTools` then
/// `addToolPanel`, `addBrushTip`, `buildSteps`, `setupFinisher`; then
/// `Next_Count = 1`, `SetTool()` and `addInputListeners()`.
class ClinicScene : public SceneBase {
public:
    /// `toolInHand` when no tool is held.
    static constexpr int kNoTool = -1;
    static constexpr const char* kPickSound = "tapbutton.mp3";

    ~ClinicScene() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// The back key: silence and back to clinic selection.
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Slides the tools of step `Next_Count` into the panel.
    void SetTool();

    // --- state, for the scene's rules and for tests ----------------------------
    int getNextCount() const { return Next_Count; }
    /// The row of the tool in hand, or kNoTool.
    int toolInHand() const { return Tool_In_Hand; }
    size_t toolCount() const { return Tools.size(); }
    const Clinic_Tool& toolRow(int tool) const { return Tools[static_cast<size_t>(tool)]; }
    /// The row named `name`, or kNoTool.
    int toolNamed(const std::string& name) const;
    engine::Sprite* panelTool(int tool) const { return Panel_Tools[static_cast<size_t>(tool)]; }
    engine::Sprite* dragTool(int tool) const { return Drag_Tools[static_cast<size_t>(tool)]; }
    /// The target group of `tool`; an empty group when it has none.
    const TargetGroup& targetsOf(int tool) const;
    const TargetGroup& group(const std::string& name) const;
    unsigned getToolSound() const { return Tool_Sound.getId(); }
    const StepTracker& getSteps() const { return Steps; }
    const PatientMood& getMood() const { return Mood; }

    engine::Sprite* getNextButton() const { return Next_Button; }
    engine::Sprite* getHintBubble() const { return Hint_Bubble; }
    engine::Sprite* getBrushTip() const { return Brush_Tip; }
    engine::Sprite* getHandHint() const { return Hand_Hint; }
    engine::Layer* getToolPanel() const { return Tool_Panel; }
    engine::SkeletonAnimation* getCharSkeleton() const { return Char_Skeleton; }
    Setting_panel* getSettingPanel() const { return Setting_Layer; }

protected:
    ClinicScene() = default;

    // --- building, in the order the scene wants its nodes ----------------------
    void addSettingsPanel(int z);
    void addNextButton(const std::string& picture, const engine::Vec2& place, int z);
    void addPatient(Patient_Scene scene);
    void addHintBubble(const std::string& picture, const engine::Vec2& place,
                       const engine::Vec2& anchor, int z);
    /// The tool table; every row with a step gets its panel thumb (in table
    /// order, in the panel layer) and then its drag image (in the scene, off
    /// screen until picked).
    void setTools(std::vector<Clinic_Tool> tools);
    void addToolPanel(const std::string& background, const engine::Vec2& backgroundPlace,
                      const engine::Vec2& panelPlace, int z);
    /// Thumb and drag image of a row without a step, made by the scene.
    void setToolNodes(int tool, engine::Sprite* thumb, engine::Sprite* drag);
    /// `tool` works with `tip` instead of `Brush_Tip`: a tool used inside a
    /// pop-up, whose tip lives in the pop-up's space.
    void setToolTip(int tool, engine::Node* tip);
    void addBrushTip(const std::string& picture, int z);
    TargetGroup& addGroup(const std::string& name,
                          TargetGroup::Treated treated = TargetGroup::Treated::ByTag,
                          int treatedTag = TargetGroup::kTreatedTag);
    TargetGroup& groupNamed(const std::string& name);
    /// The target groups of `steps`, built in their order on `parent`.
    void buildGroups(engine::Node* parent, const std::vector<Group_Step>& steps);
    TargetGroup& targetsOfTool(int tool);
    /// The steps from the rows' steps, and the Next button's style.
    void buildSteps();
    /// The finisher's bursts go to `burstParent`.
    void setupFinisher(engine::Node* burstParent);
    /// The node whose delay is the input lock.
    void setInputLockNode(engine::Node* node) { Input_Lock = node; }

    /// One plain picture of a scene's decoration table.
    struct Sprite_Row {
        /// Where the scene keeps the sprite, or nullptr.
        engine::Sprite** kept;
        std::string picture;
        engine::Vec2 place;
        int z = 0;
        bool shown = true;
        uint8_t opacity = 255;
    };
    /// The sprites of `rows`, added to `parent` in their order.
    static void addSprites(engine::Node* parent, const std::vector<Sprite_Row>& rows);
    /// A sprite added hidden.
    static engine::Sprite* addHidden(engine::Node* parent, const std::string& picture,
                                     const engine::Vec2& position, int z = 0);
    /// `frames` played once.
    static engine::Animate* framesOf(const Tool_Frames& frames);
    /// The pictures `format` numbered 1 to `count`, `perFrame` seconds each.
    static engine::Animate* numberedFrames(const char* format, int count, float perFrame);
    /// Runs `then` once `seconds` have passed.
    static engine::FiniteTimeAction* after(float seconds, std::function<void()> then);

    // --- the game's operations -------------------------------------------------
    void SetHint(const std::string& picture, Hint_Style style);
    /// Folds the hint bubble away at once, stopping its rocking.
    void foldHint();
    /// `tool` is done: the finish of its row.
    void Complet(int tool);
    /// The same with another burst than the row's.
    void Complet(int tool, const char* burst);
    /// The step check: lights Next once every tool of the step is done.
    void Step_Check(bool pulse);
    /// Puts the tool in hand back.
    void Reset_Ing();
    /// Holds `animation` looping until `Char_Expration` (once; the flag).
    void Char_expetion(const char* animation);
    /// `reaction` once, then the idle, with the cool-down.
    void Char_idel(const char* reaction, bool clearFlag);
    /// Back to the idle when the patient holds an expression.
    void Char_Expration();

    void pressNext();
    void lockInput(float seconds);
    bool isInputLocked() const;
    /// Makes `tool` available in the panel.
    void unlockTool(int tool);
    /// Treats target `index` of `tool`'s group the way its kind of work does;
    /// true when it was the last.
    bool treatTarget(int tool, size_t index);
    /// The treated tool's finish: its unlocks, then `Complet`, then `afterFinish`.
    void finishTool(int tool);
    /// The touch point in `node`'s space; false while it is collapsed
    /// (scale 0), when nothing in it can be hit.
    bool pointIn(const engine::Node* node, engine::Vec2& point) const;
    /// The tip of `tool` reaches target `index` of its group.
    bool reaches(int tool, size_t index) const;
    /// The tip of `tool` reaches an untreated target of its group.
    bool anyReached(int tool) const;
    /// The remove-on-contact rule of `tool`'s row, for a custom tool that
    /// removes at times (the tweezers, while empty).
    void removeReached(int tool) { runRemove(tool); }

    // --- hooks -------------------------------------------------------------------
    /// A touch began while something covers the panel (a pop-up); true takes
    /// it, and the panel is not looked at.
    virtual bool touchCovered() { return false; }
    /// The finger lifted, before the tool in hand is put back.
    virtual void onTouchLifted() {}
    virtual void onPicked(int /*tool*/) {}
    /// What the pick lifts off the panel (scale 0 while in hand): the thumb
    /// unless the scene says otherwise; null lifts nothing.
    virtual engine::Node* liftedOf(int tool) const;
    /// What the tool works with.
    virtual engine::Node* tipOf(int tool) const;
    /// Keeps the drag image and the tip at the finger.
    virtual void followTool(int tool);
    /// Before the kind of work of each move event.
    virtual void beforeWork(int /*tool*/) {}
    /// The rule of a Custom tool, once per move event.
    virtual void workCustom(int /*tool*/) {}
    /// Target `index` treated; the group counts it afterwards.
    virtual void onTargetTreated(int /*tool*/, size_t /*index*/) {}
    /// A Fill tool filled a little more.
    virtual void onFilled(int /*tool*/, engine::Sprite* /*target*/) {}
    /// The last target treated, before the finish.
    virtual void beforeFinish(int /*tool*/) {}
    /// The tool's own finish instead of `Complet` (a pop-up tool).
    virtual bool finishCustom(int /*tool*/) { return false; }
    virtual void afterFinish(int /*tool*/) {}
    /// The tool was put back.
    virtual void onReleased(int /*tool*/) {}
    virtual void onUnlocked(int /*tool*/) {}
    /// Step `step` is about to slide in.
    virtual void onStepStart(int /*step*/) {}
    /// Every tool of the current step is done, before Next lights.
    virtual void onStepDone(int /*step*/) {}
    /// Next pressed on `step`, before the count moves on.
    virtual void onNextPressed(int /*step*/) {}
    /// Next pressed on the last step: the way on.
    virtual void leaveTreatment() {}
    virtual void startHandHint() {}
    void stopHandHint();

    // --- for the clinics that run their own touch rules ------------------------
    /// `Hand_Hint`, hidden, pulsing forever (a squeeze and back, 0.2 s each).
    void addPulsingHandHint(const engine::Vec2& place, int z);
    /// Every drag image of the table at `place`, hidden.
    void parkDragImages(const engine::Vec2& place);
    /// Clears the patient's tracks and holds `animation` looping, with the
    /// reaction flag set, so that the way back to the idle finds it.
    void holdLooping(const char* animation);

    Setting_panel* Setting_Layer = nullptr;
    engine::Sprite* Next_Button = nullptr;
    engine::SkeletonAnimation* Char_Skeleton = nullptr;
    engine::Sprite* Hint_Bubble = nullptr;
    engine::Sprite* Brush_Tip = nullptr;
    engine::Sprite* Hand_Hint = nullptr;
    engine::Layer* Tool_Panel = nullptr;

    int Next_Count = 0;
    int Tool_In_Hand = kNoTool;
    LoopingSound Tool_Sound;
    PatientMood Mood;
    StepTracker Steps;
    ToolFinisher Finisher;

    /// Picks the first of `tools` whose available thumb holds `point` (in the
    /// thumbs' space); true when one was picked.
    bool pickAt(const std::vector<int>& tools, const engine::Vec2& point);
    /// Takes `tool` into the hand: the pick sound, the hint, the drag image
    /// at the finger, the rings on the untreated targets.
    void pickTool(int tool);

private:
    void runWork(int tool);
    void runWear(int tool);
    void runRemove(int tool);
    void runFill(int tool);
    /// A worn-down target is clear; true when it was the last.
    bool clearTarget(int tool, size_t index);
    /// Counts one more treated target of `tool` and finishes the tool at the
    /// last; true then.
    bool countTreated(int tool);
    void reactToTreated(const Tool_Reaction& reaction);
    bool isLockedBy(const Tool_Work& work) const;
    const TargetGroup* meetsGroupOf(const Tool_Work& work) const;

    std::vector<Clinic_Tool> Tools;
    std::vector<engine::Sprite*> Panel_Tools;
    std::vector<engine::Sprite*> Drag_Tools;
    std::vector<engine::Node*> Tool_Tips;
    std::map<std::string, TargetGroup> Groups;
    engine::Node* Input_Lock = nullptr;
};
