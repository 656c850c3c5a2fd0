#pragma once

namespace engine {
class Node;
}

/// A pause kept on a node as a plain delay: while the delay runs the node is
/// busy, and whoever tests it (the scene's touch began, a tool's rule)
/// refuses to act. Several holds overlap; the node is free when all ended.
class BusyGuard {
public:
    BusyGuard() = delete;

    static void hold(engine::Node* node, float seconds);
    static bool isBusy(const engine::Node* node);
};
