#pragma once

#include <utility>

namespace engine::action_support {

/// A new action handed to the autorelease pool, as every `create` returns it.
template <class T, class... Args>
T* autoreleased(Args&&... args) {
    auto* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

/// The start of a "by" action, moved along with whatever others changed since
/// its last step, so that two "by" actions on one value add up.
template <class T>
class StackedOrigin {
public:
    void reset(const T& value) {
        _origin = value;
        _lastSet = value;
    }
    /// The origin after taking in the change from the value last set to `current`.
    const T& follow(const T& current) {
        _origin = _origin + (current - _lastSet);
        return _origin;
    }
    void remember(const T& value) { _lastSet = value; }

private:
    T _origin{};
    T _lastSet{};
};

/// `from` at t = 0, exactly `to` at t = 1.
template <class T>
T lerp(const T& from, const T& to, float t) {
    return t == 1 ? to : from + (to - from) * t;
}

}  // namespace engine::action_support
