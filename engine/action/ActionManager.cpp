#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// While any walk over the lists is on (a frame, a removal loop), removals only
// empty their slots; the lists are compacted when the outermost walk ends.
// Indexes and element pointers held by a walk therefore stay valid whatever
// the actions' callbacks do.
class ActionManager::WalkGuard {
public:
    explicit WalkGuard(ActionManager& manager) : _manager(manager) { ++_manager._walkDepth; }
    ~WalkGuard() {
        if (--_manager._walkDepth == 0)
            _manager.compact();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    ActionManager& _manager;
};

ActionManager::~ActionManager() {
    removeAllActions();
    // Whatever a stop added while tearing down goes without further callbacks.
    for (Element* element : _order) {
        for (Entry& entry : element->entries) {
            if (entry.action)
                entry.action->release();
        }
        element->target->release();
        delete element;
    }
    for (Element* element : _spareElements)
        delete element;
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

ActionManager::Element* ActionManager::findOrCreate(Node* target, bool paused) {
    if (Element* element = find(target))
        return element;
    Element* element = nullptr;
    // Elements are reused so that nodes coming and going do not allocate.
    if (_spareElements.empty()) {
        element = new Element();
    } else {
        element = _spareElements.back();
        _spareElements.pop_back();
    }
    element->target = target;
    element->paused = paused;
    target->retain();
    _targets.emplace(target, element);
    _order.push_back(element);
    return element;
}

bool ActionManager::isRunning(const Action* action) const {
    const Element* element = find(action->getOriginalTarget());
    if (!element)
        return false;
    return std::any_of(element->entries.begin(), element->entries.end(),
                       [action](const Entry& entry) { return entry.action == action; });
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // One action object cannot run twice at once: it has one set of start values.
    if (!action || !target || isRunning(action))
        return;
    Element* element = findOrCreate(target, paused);
    WalkGuard guard(*this);
    action->retain();
    // Stamped with the current update, so a frame in progress skips it.
    element->entries.push_back(Entry{action, _updateCount});
    ++element->live;
    ++_runningCount;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    Action* action = element.entries[index].action;
    // Out of the lists before `stop`, which may call back into the manager.
    element.entries[index].action = nullptr;
    --element.live;
    --_runningCount;
    if (!element.dirty) {
        element.dirty = true;
        _dirty.push_back(&element);
    }
    action->stop();
    action->release();
}

void ActionManager::removeAllActions() {
    WalkGuard guard(*this);
    // Only what is there now: a stop that starts new actions must not keep
    // this loop going.
    const size_t elementCount = _order.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element& element = *_order[e];
        const size_t entryCount = element.entries.size();
        for (size_t i = 0; i < entryCount; ++i) {
            if (element.entries[i].action)
                removeAt(element, i);
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element)
        return;
    WalkGuard guard(*this);
    const size_t entryCount = element->entries.size();
    for (size_t i = 0; i < entryCount; ++i) {
        if (element->entries[i].action)
            removeAt(*element, i);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Element* element = find(action->getOriginalTarget());
    if (!element)
        return;
    for (size_t i = 0; i < element->entries.size(); ++i) {
        if (element->entries[i].action == action) {
            WalkGuard guard(*this);
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element)
        return;
    for (size_t i = 0; i < element->entries.size(); ++i) {
        Action* action = element->entries[i].action;
        if (action && action->getTag() == tag) {
            WalkGuard guard(*this);
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element)
        return;
    WalkGuard guard(*this);
    const size_t entryCount = element->entries.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Action* action = element->entries[i].action;
        if (action && action->getTag() == tag)
            removeAt(*element, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element)
        return nullptr;
    for (const Entry& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag)
            return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? element->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target))
        element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target))
        element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    WalkGuard guard(*this);
    const uint64_t now = ++_updateCount;
    // Index loops throughout: callbacks may append targets and actions, which
    // can move the vectors; appended ones carry `now` and wait a frame.
    for (size_t e = 0; e < _order.size(); ++e) {
        Element& element = *_order[e];
        for (size_t i = 0; i < element.entries.size() && !element.paused; ++i) {
            Action* action = element.entries[i].action;
            if (!action || element.entries[i].addedIn == now)
                continue;
            // The step may remove the action (and drop the last reference).
            action->retain();
            action->step(dt);
            if (element.entries[i].action == action && action->isDone())
                removeAt(element, i);
            action->release();
        }
    }
}

void ActionManager::compact() {
    if (_compacting)
        return;  // a target released below called back in
    _compacting = true;
    while (!_dirty.empty()) {
        Element* element = _dirty.back();
        _dirty.pop_back();
        element->dirty = false;
        std::erase_if(element->entries, [](const Entry& entry) { return !entry.action; });
        if (element->live > 0)
            continue;
        _targets.erase(element->target);
        std::erase(_order, element);
        Node* target = element->target;
        element->target = nullptr;
        element->paused = false;
        _spareElements.push_back(element);
        // Last: this may destroy the node, whose teardown may call back in.
        target->release();
    }
    _compacting = false;
}

}  // namespace engine
