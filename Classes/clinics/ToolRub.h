#pragma once

#include <cstdint>

namespace engine {
class Node;
}

/// How far one move event wears a target down: its opacity drops by `step`,
/// and the target is clear once the opacity is below `clearBelow`.
struct Rub_Rule {
    int step = 1;
    int clearBelow = 0;
};

/// How far one move event fills a target up (a mask painted on): its opacity
/// rises by `step`, and it is full once the opacity is above `fullAbove`.
struct Fill_Rule {
    int step = 1;
    int fullAbove = 254;
};

/// Dirt, spots and wounds that wear away under a tool, one move event at a
/// time. The opacity is the whole state, so lifting the finger and coming
/// back later goes on from where the rubbing stopped.
class ToolRub {
public:
    enum class Result {
        /// Nothing left to rub: the opacity was already 0.
        Untouched,
        /// Worn down, not clear yet.
        Worn,
        /// This event made it clear; later ones find it worn or untouched.
        Finished,
    };

    ToolRub() = delete;

    /// One move event over `target`. The opacity never wraps below 0.
    static Result rub(engine::Node* target, const Rub_Rule& rule);
    /// One move event of painting `target` on. The opacity never passes 255.
    static Result fill(engine::Node* target, const Fill_Rule& rule);
};
