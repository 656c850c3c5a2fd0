/*
 * Leads a treatment from step to step through the opacities of its nodes: tools are read for
 * kDone, and Next is lit by writing kAvailable. Two routes light Next: check looks at the tools of
 * one step, while countFinished compares a running count with the stage ends. Both end in
 * activateNext, so setNextButton must come before them.
 */
#include "clinics/StepTracker.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

void StepTracker::addStep(std::vector<Step_Tool> tools) {
    _steps.push_back(std::move(tools));
}

const std::vector<StepTracker::Step_Tool>* StepTracker::toolsOf(int step) const {
    // Step 1 is _steps[0]; step 0 or one above the count gives null, which the callers take as
    // nothing to do. The pointer leads into _steps, so it must not be kept across addStep.
    if (step < 1 || step > stepCount())
        return nullptr;
    return &_steps[static_cast<size_t>(step - 1)];
}

bool StepTracker::isDone(int step) const {
    const auto* tools = toolsOf(step);
    if (!tools)
        return false;
    for (const Step_Tool& entry : *tools) {
        if (entry.tool->getOpacity() != kDone)
            return false;
    }
    // A step added with an empty tool list also gets here and counts as done.
    return true;
}

void StepTracker::slideIn(int step) const {
    const auto* tools = toolsOf(step);
    if (!tools)
        return;
    for (const Step_Tool& entry : *tools) {
        // The current y is passed back in, so the slide changes x only.
        entry.tool->runAction(
            MoveTo::create(kSlideSeconds, Vec2(entry.panelX, entry.tool->getPositionY())));
    }
}

void StepTracker::slideOut(int step) const {
    const auto* tools = toolsOf(step);
    if (!tools)
        return;
    for (const Step_Tool& entry : *tools) {
        entry.tool->runAction(
            MoveTo::create(kSlideSeconds, Vec2(entry.outX, entry.tool->getPositionY())));
    }
}

void StepTracker::placeInPanel(int step) const {
    const auto* tools = toolsOf(step);
    if (!tools)
        return;
    for (const Step_Tool& entry : *tools)
        entry.tool->setPositionX(entry.panelX);
}

void StepTracker::setNextButton(Node* next, const Next_Style& style) {
    _next = next;
    _style = style;
}

bool StepTracker::check(int step, bool pulse) const {
    if (!isDone(step))
        return false;
    activateNext(pulse);
    return true;
}

void StepTracker::activateNext(bool pulse) const {
    _next->setOpacity(kAvailable);
    if (!pulse)
        return;
    // A second check of the same step must not stack a second pulse.
    _next->stopAllActions();
    // The stopped pulse may have left the button at any size between the two scales, so it is
    // reset before the new pulse starts.
    _next->setScale(_style.restScale);
    _next->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(_style.pulseSeconds, _style.pulseScale),
                         ScaleTo::create(_style.pulseSeconds, _style.restScale))));
}

bool StepTracker::isNextActive() const {
    // Only exactly 255 counts, so kJustPressed at 254 already reads as inactive.
    return _next->getOpacity() == kAvailable;
}

void StepTracker::pressNext() const {
    _next->stopAllActions();
    _next->setScale(1);
    _next->runAction(Sequence::create(ScaleTo::create(_style.pressSeconds, _style.pressScale),
                                      ScaleTo::create(_style.pressSeconds, _style.restScale)));
    // Dimmed at once, so isNextActive is false while the press still plays.
    _next->setOpacity(kDone);
}

void StepTracker::pressNextStaged() const {
    // Looks almost fully lit but no longer counts as active during the press, which by default
    // lasts 0.2 + 0.2 + 0.1 = 0.5 s.
    _next->setOpacity(kJustPressed);
    _next->stopAllActions();
    _next->runAction(
        Sequence::create(ScaleTo::create(_style.stagedPressSeconds, _style.stagedPressScale),
                         ScaleTo::create(_style.stagedPressSeconds, _style.restScale),
                         FadeTo::create(_style.stagedFadeSeconds, kDone)));
}

bool StepTracker::isStageEnd(int count) const {
    return std::find(_stageEnds.begin(), _stageEnds.end(), count) != _stageEnds.end();
}

bool StepTracker::countFinished() {
    ++_finished;
    // The count must equal an end: with ends 3 and 5, the third and fifth calls return true. An
    // end that setFinishedCount jumps over does not light Next.
    if (!isStageEnd(_finished))
        return false;
    activateNext(true);
    return true;
}
