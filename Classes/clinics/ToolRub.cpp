#include "clinics/ToolRub.h"

#include <algorithm>

#include "engine/scene/Node.h"

ToolRub::Result ToolRub::rub(engine::Node* target, const Rub_Rule& rule) {
    const int before = target->getOpacity();
    if (before == 0)
        return Result::Untouched;
    const int after = std::max(0, before - rule.step);
    target->setOpacity(static_cast<uint8_t>(after));
    // Only the event that crosses the line finishes, so a caller that leaves
    // the opacity where it is does not count the same target twice.
    const bool wasClear = before < rule.clearBelow;
    return !wasClear && after < rule.clearBelow ? Result::Finished : Result::Worn;
}

ToolRub::Result ToolRub::fill(engine::Node* target, const Fill_Rule& rule) {
    const int before = target->getOpacity();
    const int after = std::min(255, before + rule.step);
    target->setOpacity(static_cast<uint8_t>(after));
    const bool wasFull = before > rule.fullAbove;
    return !wasFull && after > rule.fullAbove ? Result::Finished : Result::Worn;
}
