/*
 * Builds the rows of a scene's tool table as plain values; nothing here touches a node or plays a
 * sound. A row starts from a static maker that fills in a default-made `Tool_Work` or
 * `Clinic_Tool`, and is then refined by chained const calls. Each of those calls returns a changed
 * copy, so a call whose result is dropped has no effect, and when two calls set the same field the
 * later one wins.
 */
#include "clinics/ClinicTool.h"

#include <utility>

#include "core/mHelper.h"

namespace {

/// A copy of `row` changed by `change`.
template <class Row, class Change>
Row changed(Row row, Change change) {
    // `row` came in by value and the callers pass `*this`, so this edits a copy and the row the
    // call was made on keeps its values.
    change(row);
    return row;
}

}  // namespace

Tool_Work Tool_Work::wear(const Rub_Rule& rub) {
    Tool_Work work;
    work.kind = Work_Kind::Wear;
    work.rub = rub;
    return work;
}

Tool_Work Tool_Work::remove(const char* sound) {
    Tool_Work work;
    work.kind = Work_Kind::Remove;
    // Only the pointer is stored, so the text must outlive every copy of the row, as a string
    // literal does. The same holds for the burst, the reaction's animation and `pickSound`.
    work.sound = sound;
    return work;
}

Tool_Work Tool_Work::fillUp(const Fill_Rule& fill, const std::string& meetsGroup) {
    Tool_Work work;
    work.kind = Work_Kind::Fill;
    work.fill = fill;
    work.meetsGroup = meetsGroup;
    return work;
}

Tool_Work Tool_Work::custom() {
    Tool_Work work;
    work.kind = Work_Kind::Custom;
    return work;
}

Tool_Work Tool_Work::near(float distance) const {
    return changed(*this, [distance](Tool_Work& work) {
        work.reachBy = Tool_Reach::Near;
        work.reach = distance;
    });
}

// Shares `reachBy` and `reach` with `near`, so `near(40).meetsAndNear(60)` ends with the combined
// rule at 60.
Tool_Work Tool_Work::meetsAndNear(float distance) const {
    return changed(*this, [distance](Tool_Work& work) {
        work.reachBy = Tool_Reach::Meets_And_Near;
        work.reach = distance;
    });
}

Tool_Work Tool_Work::meeting(const std::string& group) const {
    return changed(*this, [&group](Tool_Work& work) { work.meetsGroup = group; });
}

// Replaces a sound given earlier, so `remove("a").sounding("b", rule)` plays by "b" alone.
Tool_Work Tool_Work::sounding(const char* file, Work_Sound rule) const {
    return changed(*this, [file, rule](Tool_Work& work) {
        work.sound = file;
        work.soundRule = rule;
    });
}

Tool_Work Tool_Work::stoppingSoundOnClear() const {
    return changed(*this, [](Tool_Work& work) { work.stopSoundOnClear = true; });
}

// Leaves `burstZ` as it is: the default, or the value of an earlier `burstingAt`.
Tool_Work Tool_Work::bursting(const char* file) const {
    return changed(*this, [file](Tool_Work& work) { work.burst = file; });
}

Tool_Work Tool_Work::burstingAt(const char* file, int z) const {
    return changed(*this, [file, z](Tool_Work& work) {
        work.burst = file;
        work.burstZ = z;
    });
}

Tool_Work Tool_Work::leaving(std::function<void(engine::Sprite*)> what) const {
    // Capturing by reference is fine because `changed` runs the lambda before this call returns,
    // and moving is fine because it runs once, on this call's own parameter.
    return changed(*this, [&what](Tool_Work& work) { work.leave = std::move(what); });
}

Tool_Work Tool_Work::lockedFor(Tool_Lock by, float seconds) const {
    return changed(*this, [by, seconds](Tool_Work& work) {
        work.lock = by;
        work.lockSeconds = seconds;
    });
}

Tool_Work Tool_Work::playing(std::vector<std::string> pictures, float perFrame) const {
    return changed(*this, [&pictures, perFrame](Tool_Work& work) {
        work.frames = {std::move(pictures), perFrame};
    });
}

Tool_Work Tool_Work::oneTargetPerMove() const {
    return changed(*this, [](Tool_Work& work) { work.onePerEvent = true; });
}

Tool_Work Tool_Work::passingBusyTargets() const {
    return changed(*this, [](Tool_Work& work) { work.skipBusy = true; });
}

Tool_Work Tool_Work::countedByTheScene() const {
    return changed(*this, [](Tool_Work& work) { work.countsOnTreat = false; });
}

Tool_Work Tool_Work::reacting(Mood_Rule rule, const char* animation) const {
    return changed(*this, [rule, animation](Tool_Work& work) {
        work.reaction = {rule, animation};
    });
}

// Sets no panel place: `step` stays 0 until the caller gives it a value, as `panelRow` does.
Clinic_Tool Clinic_Tool::make(const std::string& name, const engine::Vec2& tipOffset,
                              const std::string& target, Tool_Work work, Tool_Finish finish) {
    Clinic_Tool tool;
    tool.name = name;
    tool.tipOffset = tipOffset;
    tool.target = target;
    tool.work = std::move(work);
    tool.finish = std::move(finish);
    return tool;
}

// Writes all three fields even when the defaults are used, so `drawn(anchor)` on a row from
// `panelRow` also resets the turn to 0 and lifts `dragZ` from 8 to 10.
Clinic_Tool Clinic_Tool::drawn(const engine::Vec2& anchorPoint, float turn, int z) const {
    return changed(*this, [&anchorPoint, turn, z](Clinic_Tool& tool) {
        tool.anchor = anchorPoint;
        tool.rotation = turn;
        tool.dragZ = z;
    });
}

Clinic_Tool Clinic_Tool::following(const engine::Vec2& offset) const {
    return changed(*this, [&offset](Clinic_Tool& tool) { tool.follow = offset; });
}

Clinic_Tool Clinic_Tool::workingWithDragImage() const {
    return changed(*this, [](Clinic_Tool& tool) { tool.usesTip = false; });
}

Clinic_Tool Clinic_Tool::loopingFromPick(const char* sound) const {
    return changed(*this, [sound](Clinic_Tool& tool) { tool.pickSound = sound; });
}

Clinic_Tool Clinic_Tool::withHandHint() const {
    return changed(*this, [](Clinic_Tool& tool) { tool.handHint = true; });
}

Clinic_Tool Clinic_Tool::withHint(const std::string& picture, Hint_Style style) const {
    return changed(*this, [&picture, style](Clinic_Tool& tool) {
        tool.hint = picture;
        tool.hintStyle = style;
    });
}

Clinic_Tool Clinic_Tool::locked() const {
    return changed(*this, [](Clinic_Tool& tool) { tool.startsLocked = true; });
}

Clinic_Tool Clinic_Tool::parkedOnRelease(const engine::Vec2& place, bool hide) const {
    return changed(*this, [&place, hide](Clinic_Tool& tool) {
        tool.parksOnRelease = true;
        tool.releasePlace = place;
        tool.hidesOnRelease = hide;
    });
}

Clinic_Tool Clinic_Tool::panelRow(int number, const std::string& thumb, const std::string& drag,
                                  const engine::Vec2& start, const engine::Vec2& tipOffset,
                                  int stage, const char* hintFormat) {
    // The name carries `number`, so rows of one table need different numbers for a lookup by name
    // to tell them apart. The target name is empty and the work is Custom, which leaves the
    // treating to the scene's own rule.
    Clinic_Tool tool =
        make(mHelper::numbered("tool %d", number), tipOffset, "", Tool_Work::custom(), {});
    tool.dragZ = 8;
    tool.thumb = thumb;
    tool.drag = drag;
    tool.hint = mHelper::numbered(hintFormat, number);
    tool.hintStyle = Hint_Style::Plain;
    tool.step = stage;
    tool.start = start;
    // `start.x` of a later stage already includes the 900 units of waiting distance, so it is
    // taken off here. Stage 1 with `start.x` 300 and stage 2 with 1200 both get `panelX` 300.
    tool.panelX = start.x - (stage == 1 ? 0 : 900);
    // One more 900 to the left of the panel place: a `panelX` of 300 gives -600, whatever the
    // stage.
    tool.outX = tool.panelX - 900;
    return tool;
}
