/*
 * Drives a patient's animations on track 0 and keeps one voice effect at a time. Held expressions
 * mark the skeleton's tag, and startReaction refuses another until a return to idle resets it.
 * Short reactions queue the idle behind themselves, so they need no such return. The cool-down is
 * separate from the tag: it is a delay action running on the skeleton.
 */
#include "clinics/PatientMood.h"

#include "core/GameSound.h"
#include "engine/action/DelayTime.h"
#include "engine/skeleton/SkeletonAnimation.h"

using engine::SkeletonAnimation;

void PatientMood::express(const std::string& first, const std::string& loop) {
    stopVoice();
    _patient->clearTracks();
    _patient->setTag(kReacting);
    _patient->addAnimation(0, first, false, 0);
    _patient->addAnimation(0, loop, true, 0);
}

void PatientMood::speak(const std::string& file) {
    stopVoice();
    _voice = GameSound::playEffect(file);
}

void PatientMood::stopVoice() {
    if (_voice != 0)
        GameSound::stopEffect(_voice);
    // Forgetting the id keeps a later call from stopping the same effect again.
    _voice = 0;
}

bool PatientMood::isReacting(const SkeletonAnimation* skeleton) {
    return skeleton->getTag() == kReacting;
}

bool PatientMood::startReaction(SkeletonAnimation* skeleton, const std::string& animation) {
    if (isReacting(skeleton))
        return false;
    skeleton->clearTracks();
    skeleton->setTag(kReacting);
    skeleton->addAnimation(0, animation, true, 0);
    return true;
}

void PatientMood::returnToIdle(SkeletonAnimation* skeleton, Body_Patient::Family family) {
    skeleton->clearTracks();
    skeleton->addAnimation(0, Body_Patient::idleAnimation(family), true, 0);
    skeleton->setTag(kIdle);
}

void PatientMood::returnToIdleUnlessIdle(SkeletonAnimation* skeleton, Body_Patient::Family family) {
    // A repeated release must not restart a running idle. A new skeleton's tag of -1 passes this
    // test, so its idle is started.
    if (skeleton->getTag() == kIdle)
        return;
    returnToIdle(skeleton, family);
}

void PatientMood::playThenIdle(SkeletonAnimation* skeleton, const char* reaction,
                               const char* idle) {
    skeleton->clearTracks();
    skeleton->addAnimation(0, reaction, false, 0);
    skeleton->addAnimation(0, idle, true, 0);
}

bool PatientMood::playWithCooldown(SkeletonAnimation* skeleton, const char* reaction,
                                   bool clearFlag, const char* idle) {
    // Any running action blocks the reaction, not just the delay started below.
    if (skeleton->getNumberOfRunningActions() != 0)
        return false;
    playThenIdle(skeleton, reaction, idle);
    skeleton->runAction(engine::DelayTime::create(kCooldownSeconds));
    if (clearFlag)
        skeleton->setTag(kIdle);
    return true;
}
