/*
 * Uses a node's running actions as the busy mark, so other actions on it count too.
 */
#include "clinics/BusyGuard.h"

#include "engine/action/DelayTime.h"
#include "engine/scene/Node.h"

void BusyGuard::hold(engine::Node* node, float seconds) {
    node->runAction(engine::DelayTime::create(seconds));
}

bool BusyGuard::isBusy(const engine::Node* node) {
    return node->getNumberOfRunningActions() != 0;
}
