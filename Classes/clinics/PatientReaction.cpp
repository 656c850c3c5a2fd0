/*
 * Plays a short reaction with the idle queued behind it on track 0, using a delay action on the
 * patient's own skeleton as the cool-down timer.
 */
#include "clinics/PatientReaction.h"

#include "clinics/Body_Patient.h"
#include "engine/action/DelayTime.h"
#include "engine/skeleton/SkeletonAnimation.h"

void PatientReaction::playThenIdle(engine::SkeletonAnimation* patient, const char* reaction,
                                   const char* idle) {
    patient->clearTracks();
    patient->addAnimation(0, reaction, false, 0);
    patient->addAnimation(0, idle, true, 0);
}

bool PatientReaction::playWithCooldown(engine::SkeletonAnimation* patient, const char* reaction,
                                       bool clearFlag, const char* idle) {
    if (patient->getNumberOfRunningActions() != 0)
        return false;
    playThenIdle(patient, reaction, idle);
    patient->runAction(engine::DelayTime::create(kCooldownSeconds));
    // Reached only when the reaction played; a refused call leaves the tag alone.
    if (clearFlag)
        patient->setTag(Body_Patient::kIdle);
    return true;
}
