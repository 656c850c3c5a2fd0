#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs its parts one after another; its duration is the sum of theirs.
/// A part starts when the sequence reaches it (the first one on the
/// sequence's first step) and takes effect then, zero-length parts included;
/// a frame that crosses several parts finishes each of them exactly once, in
/// order. A never-ending part (RepeatForever) keeps the sequence running.
class Sequence : public ActionInterval {
public:
    /// `Sequence::create(a, b, c)`; null parts are skipped.
    template <class... Parts>
    static Sequence* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtTime(double time) override;
    Sequence* clone() const override;
    /// The reversed parts in reverse order.
    Sequence* reverse() const override;

    size_t getPartCount() const { return _parts.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> _parts;
    std::vector<double> _ends;  // time at which each part ends
    size_t _current = 0;        // parts before it have finished
    bool _currentRunning = false;
    uint32_t _run = 0;  // changes whenever the sequence starts or stops
};

/// Runs its parts side by side; its duration is that of its longest part.
/// Shorter parts finish (and stop) at their own end.
class Spawn : public ActionInterval {
public:
    /// `Spawn::create(a, b, c)`; null parts are skipped.
    template <class... Parts>
    static Spawn* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtTime(double time) override;
    Spawn* clone() const override;
    /// Each part reversed, shorter ones delayed so that all end together.
    Spawn* reverse() const override;

private:
    enum class State : uint8_t { Waiting, Running, Finished };
    struct Part {
        RefPtr<FiniteTimeAction> action;
        State state = State::Waiting;
    };

    std::vector<Part> _parts;
    uint32_t _run = 0;
};

/// Shared by Repeat and RepeatForever: runs one action pass after pass. Each
/// pass restarts the action, and time left over at the end of one pass
/// carries into the next, so the passes do not drift.
class RepeatBase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtTime(double time) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    static constexpr uint64_t FOREVER = UINT64_MAX;
    void initRepeat(FiniteTimeAction* inner, uint64_t times);

    RefPtr<FiniteTimeAction> _inner;
    uint64_t _times = 0;

private:
    void runZeroLengthPasses();

    uint64_t _passesDone = 0;
    bool _innerRunning = false;
    uint32_t _run = 0;
};

/// Runs an action `times` times; its duration is `times` times the action's.
/// Zero-length actions run all their passes on the first step.
class Repeat : public RepeatBase {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    unsigned getTimes() const { return static_cast<unsigned>(_times); }
    Repeat* clone() const override;
    /// The reversed action, as often.
    Repeat* reverse() const override;
};

/// Runs an action again and again; never done (its duration is infinite).
/// A zero-length action runs once per frame.
class RepeatForever : public RepeatBase {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    /// The reversed action, forever.
    RepeatForever* reverse() const override;
};

}  // namespace engine
