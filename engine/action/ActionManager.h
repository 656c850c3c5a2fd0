#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the actions of every node. Targets that are not in the running scene
/// are paused: their actions wait. Safe against callbacks that add or remove
/// actions or nodes while it steps.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` at once (`startWithTarget`) and retains
    /// both until the action is removed. Steps begin with the next `update`,
    /// also when added from inside one. `paused` applies to a target that has
    /// no actions yet; otherwise the target keeps its state. An action that
    /// is already running, on this or another target, is left alone.
    void addAction(Action* action, Node* target, bool paused);
    /// Each removal calls the action's `stop` once.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// Removes the first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    /// Every action added to the target and not yet removed; one that
    /// finishes counts until the step that finished it is over.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const { return _runningCount; }

    /// A paused target keeps its actions without stepping them.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every target that is not paused, in the order
    /// the targets got their first action; finished actions are stopped and
    /// removed.
    void update(float dt);

private:
    struct Entry {
        Action* action;    // retained; null once removed (slots are reused after a walk)
        uint64_t addedIn;  // the update count when added
    };
    struct Element {
        Node* target = nullptr;  // retained
        std::vector<Entry> entries;
        size_t live = 0;
        bool paused = false;
        bool dirty = false;  // has null slots to drop
    };

    /// Keeps removals from reshaping the lists while they are walked.
    class WalkGuard;

    Element* find(const Node* target) const;
    bool isRunning(const Action* action) const;
    Element* findOrCreate(Node* target, bool paused);
    /// Takes the action out of its slot, stops it and releases it.
    void removeAt(Element& element, size_t index);
    /// Drops emptied slots and elements (releasing their targets) once no walk is on.
    void compact();

    std::unordered_map<const Node*, Element*> _targets;
    std::vector<Element*> _order;  // targets in the order they were first added
    std::vector<Element*> _dirty;
    std::vector<Element*> _spareElements;
    size_t _runningCount = 0;
    uint64_t _updateCount = 0;
    int _walkDepth = 0;
    bool _compacting = false;
};

}  // namespace engine
