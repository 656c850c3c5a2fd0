/*
 * Runs a treatment scene from a table of tools: a tool is picked from the panel, dragged over its
 * targets, and finished when its target group is complete. Touch began leads to `pickTool`, touch
 * moved to `followTool` and `runWork`, and touch ended to `Reset_Ing`; Tool_In_Hand links the
 * three. Finished targets pass through `countTreated` to `finishTool`, and `Step_Check` wakes the
 * Next button once the step is done. While building, `setTools` comes first, then the panel, then
 * `buildSteps`. Hooks such as `onPicked` and `workCustom` let a scene add its own behaviour.
 */
#include "clinics/ClinicScene.h"

#include <algorithm>

#include "clinics/BusyGuard.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/GameState.h"
#include "core/SceneRegistry.h"
#include "core/mHelper.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/Setting_panel.h"

using namespace engine;

namespace {

// Drag images are created visible, so this place keeps them out of sight until `pickTool` moves
// them to the finger.
const Vec2 kOffScreen(-900, -400);

/// The group of a tool without targets.
const TargetGroup& noTargets() {
    // Static because `group` hands it out by reference.
    static const TargetGroup empty;
    return empty;
}

}  // namespace

ClinicScene::~ClinicScene() = default;

// --- building ----------------------------------------------------------------

void ClinicScene::addSettingsPanel(int z) {
    Setting_Layer = Setting_panel::create();
    addChild(Setting_Layer, z);
}

void ClinicScene::addNextButton(const std::string& picture, const Vec2& place, int z) {
    Next_Button = mHelper::addSprite(this, picture, place, z);
    Next_Button->setScale(StepTracker::Next_Style{}.restScale);
    // The button starts faded to the done value; `Step_Check` has it activated when the step is
    // complete.
    Next_Button->setOpacity(StepTracker::kDone);
}

void ClinicScene::addPatient(Patient_Scene scene) {
    Char_Skeleton = Body_Patient::create(this, scene, Selected_Charater);
    // The mood gets the same family that `create` used for the files, so the idle it returns to is
    // one the loaded skeleton has.
    Mood = PatientMood(Char_Skeleton, Body_Patient::family(scene, Selected_Charater));
}

void ClinicScene::addHintBubble(const std::string& picture, const Vec2& place, const Vec2& anchor,
                                int z) {
    Hint_Bubble = mHelper::addSprite(this, picture, place, z);
    Hint_Bubble->setAnchorPoint(anchor);
    // Folded to zero height; `SetHint` opens it by scaling y back to 1, growing from the anchor.
    Hint_Bubble->setScale(1, 0);
}

// The three node lists run parallel to Tools and share its index. They start out null, so this
// must come before `addToolPanel`, `setToolNodes` and `setToolTip`; a second call forgets the
// nodes already stored.
void ClinicScene::setTools(std::vector<Clinic_Tool> tools) {
    Tools = std::move(tools);
    Panel_Tools.assign(Tools.size(), nullptr);
    Drag_Tools.assign(Tools.size(), nullptr);
    Tool_Tips.assign(Tools.size(), nullptr);
}

void ClinicScene::addToolPanel(const std::string& background, const Vec2& backgroundPlace,
                               const Vec2& panelPlace, int z) {
    Tool_Panel = Layer::create();
    Tool_Panel->setPosition(panelPlace);
    addChild(Tool_Panel, z);
    mHelper::addSprite(Tool_Panel, background, backgroundPlace);

    for (size_t i = 0; i < Tools.size(); ++i) {
        const Clinic_Tool& row = Tools[i];
        // A tool of step 0 belongs to no step and gets no panel picture or drag image here. Its
        // entries stay null unless `setToolNodes` fills them.
        if (row.step == 0)
            continue;
        Panel_Tools[i] = mHelper::addSprite(Tool_Panel, row.thumb, row.start);
        // The opacity doubles as the lock: `pickAt` takes only a thumb at kAvailable, which
        // `unlockTool` sets later.
        if (row.startsLocked)
            Panel_Tools[i]->setOpacity(StepTracker::kDone);
    }
    for (size_t i = 0; i < Tools.size(); ++i) {
        const Clinic_Tool& row = Tools[i];
        if (row.step == 0)
            continue;
        // Drag images hang on the scene, not on the panel, so they can be placed with TouchPoint
        // directly.
        Drag_Tools[i] = mHelper::addSprite(this, row.drag, kOffScreen, row.dragZ);
        Drag_Tools[i]->setAnchorPoint(row.anchor);
        Drag_Tools[i]->setRotation(row.rotation);
    }
}

void ClinicScene::setToolNodes(int tool, Sprite* thumb, Sprite* drag) {
    Panel_Tools[static_cast<size_t>(tool)] = thumb;
    Drag_Tools[static_cast<size_t>(tool)] = drag;
}

void ClinicScene::setToolTip(int tool, Node* tip) {
    Tool_Tips[static_cast<size_t>(tool)] = tip;
}

void ClinicScene::addBrushTip(const std::string& picture, int z) {
    Brush_Tip = addHidden(this, picture, Vec2(), z);
}

// A name already in use gets a fresh, empty group in place of the old one, so targets added under
// it before are forgotten.
TargetGroup& ClinicScene::addGroup(const std::string& name, TargetGroup::Treated treated,
                                   int treatedTag) {
    return Groups.insert_or_assign(name, TargetGroup(treated, treatedTag)).first->second;
}

TargetGroup& ClinicScene::groupNamed(const std::string& name) {
    auto found = Groups.find(name);
    if (found == Groups.end()) {
        // A table naming a group the scene never made: the tool finds nothing.
        engine::log("warning: no target group \"%s\"", name.c_str());
        // The empty group is stored, so the warning appears once for a name and later lookups find
        // the group quietly.
        found = Groups.emplace(name, TargetGroup()).first;
    }
    return found->second;
}

void ClinicScene::buildGroups(engine::Node* parent, const std::vector<Group_Step>& steps) {
    for (const Group_Step& step : steps) {
        // Only a Targets step makes a group. Ring steps look one up, so they must stand after the
        // Targets step of the same name; placed before it, they would work on an empty group that
        // is then replaced.
        TargetGroup& group = step.part == Group_Step::Part::Targets
                                 ? addGroup(step.group, step.treated)
                                 : groupNamed(step.group);
        switch (step.part) {
            case Group_Step::Part::Targets:
                if (step.picture)
                    group.addTargets(parent, step.table, step.picture);
                else
                    group.addTargets(parent, step.table);
                break;
            case Group_Step::Part::Rings:
                group.addRings(parent, step.table.places, step.table.z);
                break;
            case Group_Step::Part::Shared_Rings:
                group.shareRings(groupNamed(step.sharedWith));
                break;
        }
        if (step.then)
            step.then(group);
    }
}

// The read-only lookup: an unknown name gives the shared empty group, with no warning and no new
// entry, unlike `groupNamed`.
const TargetGroup& ClinicScene::group(const std::string& name) const {
    const auto found = Groups.find(name);
    return found == Groups.end() ? noTargets() : found->second;
}

TargetGroup& ClinicScene::targetsOfTool(int tool) {
    return groupNamed(toolRow(tool).target);
}

const TargetGroup& ClinicScene::targetsOf(int tool) const {
    return group(toolRow(tool).target);
}

// Turns the step numbers in the table into the tracker's steps, counted from 1. Tools with steps
// 1, 1 and 2 make a first step of two tools and a second of one; a number that no tool uses still
// makes an empty step, so the later ones keep their numbers. The panel pictures and the Next
// button must exist by now, because their pointers are handed on here.
void ClinicScene::buildSteps() {
    int steps = 0;
    for (const Clinic_Tool& row : Tools)
        steps = std::max(steps, row.step);
    for (int step = 1; step <= steps; ++step) {
        std::vector<StepTracker::Step_Tool> tools;
        for (size_t i = 0; i < Tools.size(); ++i) {
            if (Tools[i].step == step)
                tools.push_back({Panel_Tools[i], Tools[i].panelX, Tools[i].outX});
        }
        Steps.addStep(std::move(tools));
    }
    Steps.setNextButton(Next_Button, StepTracker::Next_Style{});
}

void ClinicScene::addSprites(Node* parent, const std::vector<Sprite_Row>& rows) {
    for (const Sprite_Row& row : rows) {
        Sprite* sprite = mHelper::addSprite(parent, row.picture, row.place, row.z);
        if (!row.shown)
            sprite->setVisible(false);
        if (row.opacity != 255)
            sprite->setOpacity(row.opacity);
        // A row can name the variable that is to hold its sprite; null when the scene does not
        // need it later.
        if (row.kept != nullptr)
            *row.kept = sprite;
    }
}

Sprite* ClinicScene::addHidden(Node* parent, const std::string& picture, const Vec2& position,
                               int z) {
    Sprite* sprite = mHelper::addSprite(parent, picture, position, z);
    sprite->setVisible(false);
    return sprite;
}

Animate* ClinicScene::framesOf(const Tool_Frames& frames) {
    return Animate::create(Animation::create(frames.frames, frames.perFrame));
}

Animate* ClinicScene::numberedFrames(const char* format, int count, float perFrame) {
    Tool_Frames frames{{}, perFrame};
    // Pictures are numbered from 1, so a count of 3 loads numbers 1, 2 and 3.
    for (int i = 1; i <= count; ++i)
        frames.frames.push_back(mHelper::numbered(format, i));
    return framesOf(frames);
}

// Nothing happens until the returned action is run on a node, and `then` is lost if that node's
// actions are stopped before the delay ends.
FiniteTimeAction* ClinicScene::after(float seconds, std::function<void()> then) {
    return Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)));
}

void ClinicScene::setupFinisher(Node* burstParent) {
    // The finisher reports back through `Step_Check`. The hint bubble is handed over here, so
    // `addHintBubble` has to come first.
    Finisher.setup(burstParent, Hint_Bubble, [this](bool pulse) { Step_Check(pulse); });
}

int ClinicScene::toolNamed(const std::string& name) const {
    for (size_t i = 0; i < Tools.size(); ++i) {
        if (Tools[i].name == name)
            return static_cast<int>(i);
    }
    return kNoTool;
}

// --- the steps -----------------------------------------------------------------

void ClinicScene::SetTool() {
    engine::log("next count %d", Next_Count);
    // The hook runs before the tools slide in, so a scene can still prepare the step.
    onStepStart(Next_Count);
    Steps.slideIn(Next_Count);
}

void ClinicScene::pressNext() {
    Steps.pressNext();
    GameSound::playEffect(kPickSound);
    // Refuses new touches for 0.3 s after the press, so a quick second tap cannot skip a step.
    lockInput(0.3f);
    // Taken before Next_Count is raised: with three steps, the press at Next_Count 3 is the last
    // one.
    const bool last = Next_Count == Steps.stepCount();
    if (last) {
        // The scene is left: the tools stay where they are.
        Steps.placeInPanel(Next_Count);
        leaveTreatment();
    } else {
        Steps.slideOut(Next_Count);
    }
    // The hook still gets the number of the step just left.
    onNextPressed(Next_Count);
    ++Next_Count;
    // This runs after the last step too, so `onStepStart` and `slideIn` then receive a number one
    // past the step count.
    SetTool();
}

// Returns quietly while a tool of the step is still open, so it can be called after each finished
// tool.
void ClinicScene::Step_Check(bool pulse) {
    if (!Steps.isDone(Next_Count))
        return;
    onStepDone(Next_Count);
    Steps.activateNext(pulse);
}

// --- touch began -----------------------------------------------------------------

bool ClinicScene::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (isInputLocked())
        return false;
    // A covered touch is claimed but picks nothing, so its end still reaches `onTouchEnded`.
    if (touchCovered())
        return true;

    Vec2 panelPoint;
    pointIn(Tool_Panel, panelPoint);
    std::vector<int> inPanel;
    for (size_t i = 0; i < Tools.size(); ++i) {
        if (Tools[i].step != 0)
            inPanel.push_back(static_cast<int>(i));
    }
    pickAt(inPanel, panelPoint);
    // The button is a child of the scene and is tested with TouchPoint, while the thumbs above are
    // tested in the panel's own space.
    if (ToolContact::contains(Next_Button, TouchPoint) && Steps.isNextActive())
        pressNext();
    return true;
}

// `point` must be in the space of the thumbs' parent. Where two thumbs overlap, the one earlier in
// `tools` wins; a null, locked or finished thumb is passed over.
bool ClinicScene::pickAt(const std::vector<int>& tools, const Vec2& point) {
    for (int tool : tools) {
        const Sprite* thumb = panelTool(tool);
        if (thumb && thumb->getOpacity() == StepTracker::kAvailable &&
            ToolContact::contains(thumb, point)) {
            pickTool(tool);
            return true;
        }
    }
    return false;
}

void ClinicScene::pickTool(int tool) {
    const Clinic_Tool& row = toolRow(tool);
    GameSound::playEffect(kPickSound);
    // Scale 0 makes the thumb vanish while its tool is in hand; `Reset_Ing` brings it back to 1.
    if (Node* lifted = liftedOf(tool))
        lifted->setScale(0);
    SetHint(row.hint, row.hintStyle);

    Sprite* drag = dragTool(tool);
    drag->setPosition(TouchPoint);
    drag->setVisible(true);
    Tool_In_Hand = tool;

    targetsOf(tool).showRings();
    if (row.handHint)
        startHandHint();
    if (row.pickSound)
        Tool_Sound.start(row.pickSound);
    // Called last, so the hook finds the tool in hand and the drag image, hint and rings already
    // in place.
    onPicked(tool);
}

Node* ClinicScene::liftedOf(int tool) const {
    return panelTool(tool);
}

// --- touch moved -----------------------------------------------------------------

void ClinicScene::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    if (Tool_In_Hand == kNoTool)
        return;
    followTool(Tool_In_Hand);
    runWork(Tool_In_Hand);
}

void ClinicScene::followTool(int tool) {
    const Clinic_Tool& row = toolRow(tool);
    // A tool with a tip node of its own follows the finger without regard to a lock. The tip may
    // hang on another parent, so its place goes through world space into that parent's space.
    if (Node* tip = Tool_Tips[static_cast<size_t>(tool)]) {
        dragTool(tool)->setPosition(TouchPoint + row.follow);
        tip->setPosition(
            tip->getParent()->convertToNodeSpace(convertToWorldSpace(TouchPoint + row.tipOffset)));
        return;
    }
    // A tool that just cut holds still until its lock ends.
    if (!isLockedBy(row.work))
        dragTool(tool)->setPosition(TouchPoint + row.follow);
    // The shared tip keeps following even while the image is held still; `runRemove` checks the
    // lock itself before it works.
    if (row.usesTip)
        Brush_Tip->setPosition(TouchPoint + row.tipOffset);
}

// The point that does the work: the tool's own tip if it has one, else the shared brush tip, else
// the whole drag image.
Node* ClinicScene::tipOf(int tool) const {
    if (Node* tip = Tool_Tips[static_cast<size_t>(tool)])
        return tip;
    return toolRow(tool).usesTip ? Brush_Tip : dragTool(tool);
}

bool ClinicScene::isLockedBy(const Tool_Work& work) const {
    switch (work.lock) {
        case Tool_Lock::Input:
            return isInputLocked();
        case Tool_Lock::Tip:
            return BusyGuard::isBusy(Brush_Tip);
        case Tool_Lock::None:
            break;
    }
    return false;
}

// Null when the tool names no known group to meet; `reaches` then tests the target itself.
const TargetGroup* ClinicScene::meetsGroupOf(const Tool_Work& work) const {
    const auto found = Groups.find(work.meetsGroup);
    return found == Groups.end() ? nullptr : &found->second;
}

// Contact may be tested against a sprite of another group, but nearness is measured to the target
// itself. If the group to meet has one sprite and the tool four targets, index 3 becomes min(3, 0)
// = 0, so that one sprite serves all four. The size test comes first because size() - 1 would wrap
// round on an empty group.
bool ClinicScene::reaches(int tool, size_t index) const {
    const Tool_Work& work = toolRow(tool).work;
    const Node* tip = tipOf(tool);
    const Node* target = targetsOf(tool).at(index);
    // The target of the same index in the group to meet, or its last one.
    const TargetGroup* meets = meetsGroupOf(work);
    const Node* met =
        meets && meets->size() > 0 ? meets->at(std::min(index, meets->size() - 1)) : target;
    switch (work.reachBy) {
        case Tool_Reach::Meets:
            return ToolContact::meets(tip, met);
        case Tool_Reach::Near:
            return ToolContact::closerThan(tip, target, work.reach);
        case Tool_Reach::Meets_And_Near:
            return ToolContact::meets(tip, met) && ToolContact::closerThan(tip, target, work.reach);
    }
    return false;
}

bool ClinicScene::anyReached(int tool) const {
    const TargetGroup& targets = targetsOf(tool);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets.isTreated(i) && reaches(tool, i))
            return true;
    }
    return false;
}

void ClinicScene::runWork(int tool) {
    beforeWork(tool);
    switch (toolRow(tool).work.kind) {
        case Work_Kind::Wear:
            runWear(tool);
            break;
        case Work_Kind::Remove:
            runRemove(tool);
            break;
        case Work_Kind::Fill:
            runFill(tool);
            break;
        case Work_Kind::Custom:
            workCustom(tool);
            break;
        case Work_Kind::None:
            break;
    }
}

// Runs on each finger move and rubs the untreated targets in reach a little further, until one
// reports Finished.
void ClinicScene::runWear(int tool) {
    const Clinic_Tool& row = toolRow(tool);
    const Tool_Work& work = row.work;
    TargetGroup& targets = targetsOfTool(tool);
    auto working = [&](size_t i) { return !targets.isTreated(i) && reaches(tool, i); };

    if (work.sound && work.soundRule == Work_Sound::From_First_Move)
        Tool_Sound.startUnlessPlaying(work.sound);
    // Decided before the rubbing below, so the move that clears the last target still counts as
    // working.
    if (work.sound && work.soundRule == Work_Sound::While_Working)
        Tool_Sound.playWhile(anyReached(tool), work.sound);

    for (size_t i = 0; i < targets.size(); ++i) {
        if (!working(i))
            continue;
        targets.hideRingOf(i);
        if (work.reaction.rule == Mood_Rule::Hold)
            Char_expetion(work.reaction.animation);
        if (row.handHint)
            stopHandHint();
        // `clearTarget` is true when this target finished the whole tool. The loop must end there,
        // as the tool is no longer to work on the targets that follow.
        if (ToolRub::rub(targets.at(i), work.rub) == ToolRub::Result::Finished &&
            clearTarget(tool, i)) {
            return;
        }
        // Limits the wear to one target for each finger move, even if the tip covers several.
        if (work.onePerEvent)
            return;
    }
}

// Ends a target that was worn away: mark, reaction, burst, leaving, hook and, last, the count,
// which may finish the tool. Returns true in that case, so the caller stops working.
bool ClinicScene::clearTarget(int tool, size_t index) {
    const Tool_Work& work = toolRow(tool).work;
    TargetGroup& targets = targetsOfTool(tool);
    Sprite* target = targets.at(index);
    if (work.stopSoundOnClear)
        Tool_Sound.stop();
    if (targets.treatedBy() == TargetGroup::Treated::ByTag)
        targets.markTreated(index);
    reactToTreated(work.reaction);
    if (work.burst) {
        GameSound::playEffect(ToolFinisher::kSparkleSound);
        ToolFinisher::burst(this, work.burst, target->getPosition(), work.burstZ);
    }
    // A `leave` function replaces the plain vanishing, so it has to take the target out of sight
    // itself.
    if (work.leave) {
        work.leave(target);
    } else {
        target->setOpacity(0);
    }
    if (work.reaction.rule == Mood_Rule::Hold)
        Char_Expration();
    onTargetTreated(tool, index);
    return countTreated(tool);
}

void ClinicScene::runRemove(int tool) {
    const Tool_Work& work = toolRow(tool).work;
    // Tested once for each move. Without `onePerEvent`, several targets in reach can therefore go
    // in the same move, even when the first of them sets the lock.
    if (isLockedBy(work))
        return;
    const TargetGroup& targets = targetsOf(tool);
    for (size_t i = 0; i < targets.size(); ++i) {
        // With `skipBusy`, a target that still runs an action is left alone until the action ends.
        if (targets.isTreated(i) ||
            (work.skipBusy && targets.at(i)->getNumberOfRunningActions() != 0) ||
            !reaches(tool, i)) {
            continue;
        }
        if (treatTarget(tool, i) || work.onePerEvent)
            return;
    }
}

bool ClinicScene::treatTarget(int tool, size_t index) {
    const Tool_Work& work = toolRow(tool).work;
    TargetGroup& targets = targetsOfTool(tool);
    Sprite* target = targets.at(index);
    if (work.sound)
        GameSound::playEffect(work.sound);
    if (work.burst)
        ToolFinisher::burst(this, work.burst, target->getPosition(), work.burstZ);
    targets.hideRingOf(index);
    // Marked before the effects start, so the next finger move cannot treat the same target again
    // while it is still leaving.
    targets.markTreated(index);
    if (!work.frames.frames.empty())
        dragTool(tool)->runAction(framesOf(work.frames));
    if (work.lock == Tool_Lock::Input)
        lockInput(work.lockSeconds);
    else if (work.lock == Tool_Lock::Tip)
        BusyGuard::hold(Brush_Tip, work.lockSeconds);
    reactToTreated(work.reaction);
    if (work.leave)
        work.leave(target);
    onTargetTreated(tool, index);
    // When `countsOnTreat` is off, this target is not counted here; `countTreated` must then be
    // called from elsewhere, or the tool cannot finish.
    return work.countsOnTreat && countTreated(tool);
}

// True only for the target that completes the group. `beforeFinish` runs while the tool is still
// in hand, before `finishTool` unlocks others and puts this one down.
bool ClinicScene::countTreated(int tool) {
    if (!targetsOfTool(tool).countOne())
        return false;
    beforeFinish(tool);
    finishTool(tool);
    return true;
}

void ClinicScene::runFill(int tool) {
    const Clinic_Tool& row = toolRow(tool);
    const Tool_Work& work = row.work;
    if (targetsOf(tool).size() == 0)
        return;
    // Filling works on the first target of the group only.
    Sprite* target = targetsOf(tool).at(0);
    const bool over = reaches(tool, 0);
    if (over && row.handHint)
        stopHandHint();
    if (work.sound)
        Tool_Sound.playWhile(over, work.sound);
    // The target fills wherever the tip is; only the sound needs the contact.
    const ToolRub::Result result = ToolRub::fill(target, work.fill);
    // Called after each move's filling, including the one that completes it.
    onFilled(tool, target);
    if (result != ToolRub::Result::Finished)
        return;
    // Ends fully opaque and visible, whatever value the last filling step left.
    target->setOpacity(255);
    target->setVisible(true);
    countTreated(tool);
}

void ClinicScene::reactToTreated(const Tool_Reaction& reaction) {
    switch (reaction.rule) {
        case Mood_Rule::Cooldown:
            Char_idel(reaction.animation, false);
            break;
        case Mood_Rule::Cooldown_Clear:
            Char_idel(reaction.animation, true);
            break;
        case Mood_Rule::Unless_Reacting:
            if (!Mood.isReacting())
                Mood.react(reaction.animation);
            break;
        // Hold is not handled here: `runWear` starts that expression, and `clearTarget` or
        // `Reset_Ing` ends it.
        case Mood_Rule::Hold:
        case Mood_Rule::None:
            break;
    }
}

void ClinicScene::finishTool(int tool) {
    for (const std::string& name : toolRow(tool).finish.unlocks)
        unlockTool(toolNamed(name));
    // When `finishCustom` returns true it takes the place of `Complet`, including the sound stop
    // and the clearing of Tool_In_Hand.
    if (!finishCustom(tool))
        Complet(tool);
    afterFinish(tool);
}

// --- touch ended -------------------------------------------------------------------

void ClinicScene::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    logTouchPoint();
    onTouchLifted();
    Tool_Sound.stop();
    Hint_Bubble->setScaleY(0);
    if (Tool_In_Hand != kNoTool)
        Reset_Ing();
}

void ClinicScene::Reset_Ing() {
    const int tool = Tool_In_Hand;
    // Cleared before the rest, with the index kept in `tool`, so `onReleased` already sees an
    // empty hand. Must only be called with a tool in hand.
    Tool_In_Hand = kNoTool;
    const Clinic_Tool& row = toolRow(tool);
    targetsOf(tool).hideRings();
    Sprite* drag = dragTool(tool);
    if (row.parksOnRelease)
        drag->setPosition(row.releasePlace);
    if (row.hidesOnRelease)
        drag->setVisible(false);
    if (Node* lifted = liftedOf(tool))
        lifted->setScale(1);
    // The finger may lift in the middle of a rub, before `clearTarget` could end the held
    // expression.
    if (row.work.reaction.rule == Mood_Rule::Hold)
        Char_Expration();
    if (row.handHint)
        stopHandHint();
    onReleased(tool);
}

// --- the operations --------------------------------------------------------------------

void ClinicScene::SetHint(const std::string& picture, Hint_Style style) {
    if (style == Hint_Style::At_Once) {
        Hint_Bubble->setTexture(picture);
        Hint_Bubble->setScale(1);
        return;
    }
    // Stops the earlier loop first; otherwise each new hint would add one more rocking action to
    // the bubble.
    if (style == Hint_Style::Rocking)
        Hint_Bubble->stopAllActions();
    Hint_Bubble->setScaleY(0);
    Hint_Bubble->setTexture(picture);
    Hint_Bubble->runAction(ScaleTo::create(0.1f, 1, 1));
    if (style != Hint_Style::Rocking)
        return;
    // One swing takes 4 x 0.2 = 0.8 s. `onTouchEnded` only folds the bubble and leaves this loop
    // running; `foldHint` or the next rocking hint stops it.
    Hint_Bubble->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.2f, -5), RotateTo::create(0.2f, 0),
                         RotateTo::create(0.2f, 5), RotateTo::create(0.2f, 0))));
}

void ClinicScene::foldHint() {
    Hint_Bubble->stopAllActions();
    Hint_Bubble->setScaleY(0);
}

void ClinicScene::Complet(int tool) {
    Complet(tool, toolRow(tool).finish.burst);
}

// Lets a scene choose the burst itself; the rest of the finishing style still comes from the
// tool's row.
void ClinicScene::Complet(int tool, const char* burst) {
    const Clinic_Tool& row = toolRow(tool);
    ToolFinisher::Style style;
    style.sparkle = row.finish.sparkle;
    style.burst = burst;
    style.burstAt = row.finish.burstAt;
    style.delay = row.finish.delay;
    style.pulseNext = row.finish.pulseNext;
    // A finished tool falls silent even while the finger still holds it.
    Tool_Sound.stop();
    Finisher.finish(panelTool(tool), dragTool(tool), style);
    // With the hand empty, further moves of the same finger do nothing and `onTouchEnded` skips
    // `Reset_Ing`, which would bring the used thumb back to full size.
    Tool_In_Hand = kNoTool;
    // A tool may finish before it ever worked and stopped the pointing hand.
    if (row.handHint)
        stopHandHint();
}

void ClinicScene::Char_expetion(const char* animation) {
    Mood.hold(animation);
}

void ClinicScene::Char_idel(const char* reaction, bool clearFlag) {
    Mood.reactWithCooldown(reaction, clearFlag);
}

void ClinicScene::Char_Expration() {
    Mood.release();
}

// Called again on each working move, which does no harm: stopping and hiding can be repeated, and
// a scene without a hand returns at once.
void ClinicScene::stopHandHint() {
    if (!Hand_Hint)
        return;
    Hand_Hint->stopAllActions();
    Hand_Hint->setVisible(false);
}

void ClinicScene::lockInput(float seconds) {
    // A scene without Input_Lock is never locked; `isInputLocked` makes the same test.
    if (Input_Lock)
        BusyGuard::hold(Input_Lock, seconds);
}

bool ClinicScene::isInputLocked() const {
    return Input_Lock && BusyGuard::isBusy(Input_Lock);
}

void ClinicScene::unlockTool(int tool) {
    // `finishTool` passes on whatever `toolNamed` found, so an index outside the table, or a tool
    // without a panel picture, is logged and ignored.
    if (tool < 0 || tool >= static_cast<int>(Tools.size()) || !panelTool(tool)) {
        engine::log("warning: no panel tool %d to unlock", tool);
        return;
    }
    panelTool(tool)->setOpacity(StepTracker::kAvailable);
    onUnlocked(tool);
}

bool ClinicScene::pointIn(const Node* node, Vec2& point) const {
    // A node scaled to 0 has no inverse transform, so no point can be converted into its space.
    // `point` is then left unchanged.
    if (node->getScaleX() == 0 || node->getScaleY() == 0)
        return false;
    point = node->convertToNodeSpace(convertToWorldSpace(TouchPoint));
    return true;
}

void ClinicScene::addPulsingHandHint(const Vec2& place, int z) {
    Hand_Hint = addHidden(this, "Inidication_hand.png", place, z);
    // Squeezes the height to 0.9 and back in 0.4 s. The loop runs even while the hand is hidden,
    // until `stopHandHint` stops its actions.
    Hand_Hint->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1, 0.9f), ScaleTo::create(0.2f, 1, 1))));
}

void ClinicScene::parkDragImages(const Vec2& place) {
    for (Sprite* drag : Drag_Tools) {
        // Tools without a drag image have a null entry.
        if (!drag)
            continue;
        drag->setPosition(place);
        drag->setVisible(false);
    }
}

// Sets the reaction flag directly instead of going through Mood, so a reaction ruled
// Unless_Reacting stays away until the flag is reset. The tracks are cleared first, so nothing
// queued earlier follows.
void ClinicScene::holdLooping(const char* animation) {
    Char_Skeleton->clearTracks();
    Char_Skeleton->setTag(PatientMood::kReacting);
    Char_Skeleton->setAnimation(0, animation, true);
}

void ClinicScene::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back)
        return;
    // Touches that reach the scene before the fade begins must not start
    // anything, above all not the way on with its advertisement.
    setTouchOff();
    // The factory is looked up by name, so this scene needs no include of the level screen.
    leaveByBackKey(SceneRegistry::factoryOf("LevelScreen"));
}
