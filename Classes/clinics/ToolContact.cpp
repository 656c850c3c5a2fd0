/*
 * Answers contact questions from the nodes' current boxes and positions; nothing is stored, so a
 * moving tool has to be tested again after each move.
 */
#include "clinics/ToolContact.h"

#include "engine/scene/Node.h"

bool ToolContact::meets(const engine::Node* tip, const engine::Node* target) {
    return tip->getBoundingBox().intersectsRect(target->getBoundingBox());
}

bool ToolContact::closerThan(const engine::Node* tip, const engine::Node* target, float distance) {
    return tip->getPosition().distance(target->getPosition()) < distance;
}

bool ToolContact::contains(const engine::Node* node, const engine::Vec2& point) {
    return node->getBoundingBox().containsPoint(point);
}
