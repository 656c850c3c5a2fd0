/*
 * Ends the use of a tool: sound, burst and bubble are handled at once, while hiding the drag
 * image, dimming the panel tool and the step check may wait for a delay. setup comes before
 * finish, which uses the nodes stored there.
 */
#include "clinics/ToolFinisher.h"

#include "clinics/StepTracker.h"
#include "core/GameSound.h"
#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

void ToolFinisher::setup(Node* burstParent, Node* hintBubble, Step_Check stepCheck) {
    _burstParent = burstParent;
    _hintBubble = hintBubble;
    _stepCheck = std::move(stepCheck);
}

void ToolFinisher::finish(Node* panelTool, Node* dragImage, const Style& style) const {
    if (style.sparkle)
        GameSound::playEffect(kSparkleSound);
    if (style.burst)
        burst(_burstParent, style.burst, style.burstAt);
    _hintBubble->setScaleY(0);

    const bool pulse = style.pulseNext;
    // A local copy for the lambda to capture, which may run after finish has returned.
    const Step_Check stepCheck = _stepCheck;
    auto markDone = [panelTool, stepCheck, pulse] {
        panelTool->setScale(1);
        panelTool->setOpacity(StepTracker::kDone);
        // Only now is the tool done, so the check must not run earlier.
        if (stepCheck)
            stepCheck(pulse);
    };
    // Without a delay everything, the step check included, has happened when finish returns.
    if (style.delay <= 0) {
        dragImage->setVisible(false);
        markDone();
        return;
    }
    dragImage->runAction(Sequence::create(DelayTime::create(style.delay), Hide::create()));
    // The step check hangs on this action, so stopping the panel tool's actions during the delay
    // would drop it.
    panelTool->runAction(
        Sequence::create(DelayTime::create(style.delay), CallFunc::create(markDone)));
}

void ToolFinisher::sparkleAndBurst(Node* parent, const char* file, const Vec2& at) {
    GameSound::playEffect(kSparkleSound);
    burst(parent, file, at);
}

ParticleSystem* ToolFinisher::burst(Node* parent, const char* file, const Vec2& at, int z) {
    ParticleSystem* particles = ParticleSystem::create(file);
    particles->setPosition(at);
    // The node leaves its parent by itself, so the returned pointer should not be kept beyond the
    // burst.
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, z);
    return particles;
}
