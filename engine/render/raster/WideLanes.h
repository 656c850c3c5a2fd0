#pragma once

namespace engine {

/// Whether code written for 256-bit lanes may run: on by default where the
/// processor has them. Such code must give the baseline's bytes exactly, so
/// tests turn it off to compare the two; each kind of code keeps a switch of
/// its own, so that each can be compared alone.
class WideLanesSwitch {
public:
    WideLanesSwitch();

    bool on() const { return _on; }
    /// Allows the wide code (never where the processor lacks the lanes) or
    /// keeps it off; returns the previous setting.
    bool allow(bool allowed);

private:
    bool _on = false;
};

/// The switch of one kind of wide code, named by a type of its own (the
/// class the code belongs to).
template <typename Kind>
WideLanesSwitch& wideLanesOf() {
    static WideLanesSwitch lanes;
    return lanes;
}

}  // namespace engine
