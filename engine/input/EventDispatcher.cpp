/*
 * Routes touches and keys to listeners bound to nodes of the running scene. Each dispatch builds a
 * fresh front-to-back list from the scene tree, holds references to it and rechecks a listener
 * just before calling it, because callbacks may change the registrations. A touch is stored when
 * it begins, and the listeners that claim it remember its id; later phases look it up by that id
 * and go only to the claimants, until an end or cancel forgets both.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Numbers the nodes in the order they are drawn: children below zero, the
// node itself, then the other children.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Sorted first, because the loops below rely on children with negative z-order coming before
    // the rest.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order);
    }
    // The map's size is the running number: in a scene with children at z -1 and 0, the first
    // child gets 0, the scene 1 and the second child 2.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order);
}

// Asked right before a callback, since an earlier one in the same dispatch may have disabled the
// listener, removed it (which nulls its node) or stopped its node.
bool deliverable(const EventListener* listener) {
    return listener->isEnabled() && listener->getNode() && listener->getNode()->isRunning();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener is bound to one node at a time: adding it again is ignored until it has been
    // removed.
    if (!listener || !node || listener->_node)
        return;
    listener->_node = node;
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end())
        return;
    listener->_node = nullptr;
    _listeners.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& listener : _listeners) {
        if (listener->_node == node)
            listener->_node = nullptr;
    }
    // Registered listeners have a node, so a null one marks exactly those unbound just above.
    std::erase_if(_listeners, [](const RefPtr<EventListener>& l) { return l->_node == nullptr; });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : _listeners)
        listener->_node = nullptr;
    _listeners.clear();
    _touches.clear();
}

bool EventDispatcher::acceptsTouches() {
    if (!_enabled)
        return false;
    for (EventListener* listener : orderedListeners(EventListener::Type::TouchOneByOne)) {
        if (listener->isEnabled())
            return true;
    }
    return false;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    std::vector<EventListener*> result;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return result;
    std::unordered_map<const Node*, size_t> order;
    numberInDrawOrder(scene, order);
    for (auto& listener : _listeners) {
        // Nodes outside the running scene have no number; dropping their listeners here means the
        // sort below finds every node it looks up.
        if (listener->getType() == type && order.count(listener->getNode())) {
            result.push_back(listener.get());
        }
    }
    // Topmost first; listeners of one node keep the order they were added in.
    std::stable_sort(result.begin(), result.end(), [&](EventListener* a, EventListener* b) {
        return order[a->getNode()] > order[b->getNode()];
    });
    return result;
}

Touch* EventDispatcher::touchFor(int touchId) const {
    for (const auto& touch : _touches) {
        if (touch->getId() == touchId)
            return touch.get();
    }
    return nullptr;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (!_enabled)
        return;
    const float designHeight = Director::getInstance()->getWinSize().height;

    if (phase == TouchPhase::Began) {
        // A repeated id replaces the touch still stored under it, so touchFor has at most one
        // match.
        std::erase_if(_touches, [&](const RefPtr<Touch>& t) { return t->getId() == touchId; });
        RefPtr<Touch> touch = Touch::create(touchId, location, designHeight);
        _touches.push_back(touch);
        Event event(Event::Type::Touch);
        // Hold the listeners: a callback may remove them (or its whole scene).
        std::vector<RefPtr<EventListener>> held;
        for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne)) {
            held.emplace_back(l);
        }
        for (auto& held_listener : held) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(held_listener.get());
            if (!deliverable(listener) || !listener->onTouchBegan)
                continue;
            // Claiming and swallowing are separate: without swallowing, listeners further back may
            // claim the same touch too, and a swallowing listener ends the search only when it
            // returned true.
            if (listener->onTouchBegan(touch.get(), &event)) {
                listener->_claimed.insert(touchId);
                if (listener->isSwallowTouches())
                    break;
            }
            if (event.isStopped())
                break;
        }
        return;
    }

    // Held by reference, since a callback may clear the stored touches while the event is still
    // going out. An id with no stored touch, such as one that began while dispatch was disabled,
    // is ignored.
    RefPtr<Touch> touch = touchFor(touchId);
    if (!touch)
        return;
    touch->moveTo(location);
    Event event(Event::Type::Touch);
    std::vector<RefPtr<EventListener>> claimed;
    for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne)) {
        if (static_cast<EventListenerTouchOneByOne*>(l)->hasClaimed(touchId))
            claimed.emplace_back(l);
    }
    for (auto& held : claimed) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!deliverable(listener)) {
            // A listener disabled in the middle of a touch loses the rest of it.
            listener->_claimed.erase(touchId);
            continue;
        }
        switch (phase) {
            case TouchPhase::Moved:
                if (listener->onTouchMoved)
                    listener->onTouchMoved(touch.get(), &event);
                break;
            case TouchPhase::Ended:
                // The claim goes before the callback, so hasClaimed is already false inside it.
                listener->_claimed.erase(touchId);
                if (listener->onTouchEnded)
                    listener->onTouchEnded(touch.get(), &event);
                break;
            case TouchPhase::Cancelled:
                listener->_claimed.erase(touchId);
                if (listener->onTouchCancelled)
                    listener->onTouchCancelled(touch.get(), &event);
                break;
            case TouchPhase::Began:
                break;
        }
        if (event.isStopped())
            break;
    }
    // Clears claims the loop did not reach, as after a stopped event or when the claimant's node
    // has left the scene, so a later touch with the same id does not inherit them.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& listener : _listeners) {
            if (listener->getType() == EventListener::Type::TouchOneByOne) {
                static_cast<EventListenerTouchOneByOne*>(listener.get())->_claimed.erase(touchId);
            }
        }
        std::erase_if(_touches, [&](const RefPtr<Touch>& t) { return t->getId() == touchId; });
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!_enabled)
        return;
    Event event(Event::Type::Keyboard);
    std::vector<RefPtr<EventListener>> held;
    for (EventListener* l : orderedListeners(EventListener::Type::Keyboard))
        held.emplace_back(l);
    // Keys have no claims: press and release are each offered from the front until a listener
    // stops the event.
    for (auto& h : held) {
        auto* listener = static_cast<EventListenerKeyboard*>(h.get());
        if (!deliverable(listener))
            continue;
        auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback)
            callback(code, &event);
        if (event.isStopped())
            break;
    }
}

}  // namespace engine
