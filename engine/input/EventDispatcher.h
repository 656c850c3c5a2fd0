#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;
class Touch;

/// Delivers touches and keys to listeners bound to nodes of the running
/// scene, the node drawn on top first.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds the listener to `node` (retained by the dispatcher until removed).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const { return _listeners.size(); }

    /// Drops every event while false (the director clears it during transitions).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// True when a touch given now would reach an enabled listener of the
    /// running scene (false during transitions).
    bool acceptsTouches();

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    /// One touch event at a design location (origin bottom-left).
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);
    void dispatchKey(KeyCode code, bool pressed);

private:
    /// Listeners of running nodes, topmost node first.
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    Touch* touchFor(int touchId) const;

    std::vector<RefPtr<EventListener>> _listeners;
    std::vector<RefPtr<Touch>> _touches;
    bool _enabled = true;
};

}  // namespace engine
