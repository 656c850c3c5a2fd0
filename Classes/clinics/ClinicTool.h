#pragma once

#include <functional>
#include <string>
#include <vector>

#include "clinics/ToolFinisher.h"
#include "clinics/ToolRub.h"
#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

/// How the hint bubble comes up for a picked tool.
enum class Hint_Style {
    /// Grows in 0.1 s, then rocks until it is folded.
    Rocking,
    /// Grows in 0.1 s.
    Plain,
    /// Shows at once.
    At_Once,
};

/// What a tool does to its targets while it is dragged.
enum class Work_Kind {
    /// Nothing the protocol runs (a tool that only waits to be put down).
    None,
    /// Wears each target down by move events until it is clear (ToolRub::rub).
    Wear,
    /// Treats each target the tip reaches at once.
    Remove,
    /// Fills the target up by move events (a mask painted on).
    Fill,
    /// The scene's own rule (`ClinicScene::workCustom`).
    Custom,
};

/// How the tip reaches a target.
enum class Tool_Reach {
    /// The bounding boxes meet.
    Meets,
    /// The positions are closer than `Tool_Work::reach`.
    Near,
    /// Both.
    Meets_And_Near,
};

/// What holds a tool still after it treated a target.
enum class Tool_Lock {
    None,
    /// The scene's input lock: no touch begins, the tool neither moves nor works.
    Input,
    /// The busy guard on the working tip: the tool neither moves nor works.
    Tip,
};

/// When the work sound plays.
enum class Work_Sound {
    /// Once for each treated target.
    Per_Target,
    /// Looping as long as the tip works a target (one check per move event).
    While_Working,
    /// Looping from the first move event, whether a target is worked or not.
    From_First_Move,
};

/// How the patient takes the work.
enum class Mood_Rule {
    None,
    /// Holds `animation` while a target is worked, back to the idle when a
    /// target is clear and when the tool is put down.
    Hold,
    /// `animation` once per treated target, with the cool-down.
    Cooldown,
    /// The same, also putting the reaction flag back to idle.
    Cooldown_Clear,
    /// `animation` once per treated target unless an expression is held.
    Unless_Reacting,
};

struct Tool_Reaction {
    Mood_Rule rule = Mood_Rule::None;
    const char* animation = nullptr;
};

/// Frames the drag image plays once for each treated target (a cut, a pinch).
struct Tool_Frames {
    std::vector<std::string> frames{};
    float perFrame = 0;
};

/// The kind of work of a tool and its numbers.
struct Tool_Work {
    Work_Kind kind = Work_Kind::None;
    Tool_Reach reachBy = Tool_Reach::Meets;
    /// The distance of `Near` (strictly below).
    float reach = 0;
    /// A group whose target of the same index the tip must meet instead of
    /// the target itself (a gel blob over its mark, the hand under a mask).
    std::string meetsGroup{};
    Rub_Rule rub{};
    Fill_Rule fill{};
    const char* sound = nullptr;
    Work_Sound soundRule = Work_Sound::Per_Target;
    /// A cleared target stops the tool's looping sound.
    bool stopSoundOnClear = false;
    /// A burst at each treated target: worn down, with the sparkle; removed,
    /// after the row's sound.
    const char* burst = nullptr;
    int burstZ = ToolFinisher::kBurstZ;
    /// What a treated target does; without it a worn-down target just ends
    /// at opacity 0.
    std::function<void(engine::Sprite*)> leave{};
    Tool_Lock lock = Tool_Lock::None;
    float lockSeconds = 0;
    Tool_Frames frames{};
    /// Only one target per move event.
    bool onePerEvent = false;
    /// A target that runs an action is passed over.
    bool skipBusy = false;
    /// False: the scene counts the treated targets itself (a bug counts once
    /// it is in the jar).
    bool countsOnTreat = true;
    Tool_Reaction reaction{};

    // --- compact rows: a kind of work, then changed copies ---------------------
    static Tool_Work wear(const Rub_Rule& rub);
    static Tool_Work remove(const char* sound);
    static Tool_Work fillUp(const Fill_Rule& fill, const std::string& meetsGroup);
    static Tool_Work custom();
    Tool_Work near(float distance) const;
    Tool_Work meetsAndNear(float distance) const;
    Tool_Work meeting(const std::string& group) const;
    Tool_Work sounding(const char* file, Work_Sound rule) const;
    Tool_Work stoppingSoundOnClear() const;
    Tool_Work bursting(const char* file) const;
    Tool_Work burstingAt(const char* file, int z) const;
    Tool_Work leaving(std::function<void(engine::Sprite*)> what) const;
    Tool_Work lockedFor(Tool_Lock by, float seconds) const;
    Tool_Work playing(std::vector<std::string> pictures, float perFrame) const;
    Tool_Work oneTargetPerMove() const;
    Tool_Work passingBusyTargets() const;
    Tool_Work countedByTheScene() const;
    Tool_Work reacting(Mood_Rule rule, const char* animation) const;
};

/// What happens when the tool has treated all its targets (ToolFinisher).
struct Tool_Finish {
    bool sparkle = true;
    const char* burst = nullptr;
    engine::Vec2 burstAt{};
    float delay = 0;
    bool pulseNext = true;
    /// Tools that become available, before the step check.
    std::vector<std::string> unlocks{};
};

/// One row of a scene's tool table: how the tool looks, where its tip is,
/// what it works on and how, how it finishes, and where it stands in the
/// panel.
struct Clinic_Tool {
    std::string name{};
    std::string thumb{};
    std::string drag{};
    engine::Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
    int dragZ = 10;
    /// Where the drag image is kept from the touch.
    engine::Vec2 follow{};
    /// False: the drag image itself is the working tip.
    bool usesTip = true;
    engine::Vec2 tipOffset{};
    std::string hint{};
    Hint_Style hintStyle = Hint_Style::Rocking;
    /// Loops from the pick until the tool is done or put down.
    const char* pickSound = nullptr;
    /// The pointing hand shows from the pick until the tool first works.
    bool handHint = false;
    /// The name of the target group.
    std::string target{};
    Tool_Work work{};
    Tool_Finish finish{};
    /// The step the tool belongs to (from 1); 0: not in the panel, the scene
    /// makes its thumb and drag image itself.
    int step = 0;
    engine::Vec2 start{};
    float panelX = 0;
    float outX = 0;
    /// Starts dimmed; another tool's finish unlocks it.
    bool startsLocked = false;
    /// Where the drag image goes when the finger lifts; unset: it stays.
    bool parksOnRelease = false;
    engine::Vec2 releasePlace{};
    /// False: the drag image stays shown when the finger lifts.
    bool hidesOnRelease = true;

    // --- compact rows: the essentials, then changed copies ---------------------
    /// A panel tool of a clinic with its own touch rules: its pictures, its
    /// place in the panel (stage 1 stands there from the start, later stages
    /// wait 900 units to the right), its tip, and its hint `hintFormat`
    /// numbered with `number`.
    static Clinic_Tool panelRow(int number, const std::string& thumb, const std::string& drag,
                                const engine::Vec2& start, const engine::Vec2& tipOffset, int stage,
                                const char* hintFormat);
    static Clinic_Tool make(const std::string& name, const engine::Vec2& tipOffset,
                            const std::string& target, Tool_Work work, Tool_Finish finish);
    Clinic_Tool drawn(const engine::Vec2& anchorPoint, float turn = 0, int z = 10) const;
    Clinic_Tool following(const engine::Vec2& offset) const;
    /// The drag image itself works, with its own box.
    Clinic_Tool workingWithDragImage() const;
    Clinic_Tool loopingFromPick(const char* sound) const;
    Clinic_Tool withHandHint() const;
    Clinic_Tool withHint(const std::string& picture, Hint_Style style) const;
    Clinic_Tool locked() const;
    Clinic_Tool parkedOnRelease(const engine::Vec2& place, bool hide = true) const;
};
