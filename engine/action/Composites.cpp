/*
 * Builds actions out of other actions: in turn, side by side, or repeated. The composites start,
 * step and stop their parts themselves, handing them times in seconds so that what is left over
 * from one part reaches the next. A callback inside a part may stop or restart the composite in
 * the middle of a step, so starting and stopping change a run counter, and the stepping loops
 * return once it differs from the value they began with. Running flags are updated before the call
 * they describe, so a nested stop sees the right state. Clones and reverses are rebuilt through
 * `create` from copied parts.
 */
#include "engine/action/Composites.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/ActionSupport.h"
#include "engine/action/DelayTime.h"

namespace engine {

using action_support::autoreleased;

namespace {

// Copies of parts keep their kind, so the cast only fails on a broken clone.
FiniteTimeAction* asFinite(Action* action) {
    return dynamic_cast<FiniteTimeAction*>(action);
}

std::vector<FiniteTimeAction*> clonesOf(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    std::vector<FiniteTimeAction*> clones;
    clones.reserve(parts.size());
    // A copy that fails the cast is null here, and `Sequence::create` leaves it out.
    for (const auto& part : parts)
        clones.push_back(asFinite(part->clone()));
    return clones;
}

}  // namespace

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* sequence = autoreleased<Sequence>();
    double end = 0;
    for (FiniteTimeAction* part : parts) {
        if (!part)
            continue;
        end += part->getDuration();
        sequence->_parts.emplace_back(part);
        // Running sums, kept parallel to `_parts`: parts of 1, 0.5 and 2 seconds end at 1, 1.5 and
        // 3.5. Skipped nulls add to neither list.
        sequence->_ends.push_back(end);
    }
    sequence->initWithDuration(static_cast<float>(end));
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    // No part is started here; `updateAtTime` starts the first one, so its effect waits for the
    // first step.
    _current = 0;
    _currentRunning = false;
}

void Sequence::stop() {
    ++_run;
    if (_currentRunning) {
        // Cleared first, so that a nested `stop` from the part's own `stop` does not reach the
        // part again.
        _currentRunning = false;
        _parts[_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // An endless sequence has no usable fraction (0 times infinity is not a number), so it only
    // moves when `updateAtTime` is called directly.
    if (std::isfinite(_duration))
        updateAtTime(static_cast<double>(t) * _duration);
}

void Sequence::updateAtTime(double time) {
    // A part may stop or restart this sequence from a callback; `run` tells,
    // and the loop must then leave everything as the stop left it.
    const uint32_t run = _run;
    // At the very end every part finishes, whatever the rounding of the sums.
    const bool sequenceDone = isFinishedAt(time);
    // One step can cross several parts. With parts of 1 and 2 seconds and a step to 1.25, the
    // first is set to its full 1 second and stopped, then the second starts and is stepped to
    // 0.25.
    while (_current < _parts.size()) {
        FiniteTimeAction* part = _parts[_current].get();
        const double start = _current == 0 ? 0 : _ends[_current - 1];
        // Finished parts are not rewound when an easing curve moves time backwards; the sequence
        // waits until time reaches the current part again.
        if (!sequenceDone && time + TIME_EPSILON < start)
            return;  // eased back before it
        if (!_currentRunning) {
            _currentRunning = true;
            part->startWithTarget(_target);
            if (_run != run)
                return;
        }
        if (!sequenceDone && time + TIME_EPSILON < _ends[_current]) {
            part->updateAtTime(time - start);
            return;
        }
        // The part gets its exact duration rather than the later time, so it lands on its end
        // state.
        part->updateAtTime(part->getDuration());
        if (_run != run)
            return;
        // Moved on before `stop`, so that a stop from inside cannot stop it twice.
        _currentRunning = false;
        ++_current;
        part->stop();
        if (_run != run)
            return;
    }
}

Sequence* Sequence::clone() const {
    return create(clonesOf(_parts));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_parts.size());
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        // Reversing the order alone would still play the parts forwards, so both the order and the
        // parts are reversed.
        reversed.push_back(asFinite((*it)->reverse()));
    }
    return create(reversed);
}

// --- Spawn ----------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* spawn = autoreleased<Spawn>();
    float longest = 0;
    for (FiniteTimeAction* part : parts) {
        if (!part)
            continue;
        longest = std::max(longest, part->getDuration());
        spawn->_parts.push_back(Part{part, State::Waiting});
    }
    spawn->initWithDuration(longest);
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    // Finished parts become startable again; the actual start is left to `updateAtTime`.
    for (Part& part : _parts)
        part.state = State::Waiting;
}

void Spawn::stop() {
    ++_run;
    for (Part& part : _parts) {
        // Waiting parts were never started and finished ones have already been stopped, so neither
        // gets a `stop` here.
        if (part.state != State::Running)
            continue;
        part.state = State::Finished;
        part.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (std::isfinite(_duration))
        updateAtTime(static_cast<double>(t) * _duration);
}

void Spawn::updateAtTime(double time) {
    const uint32_t run = _run;  // see Sequence::updateAtTime
    const bool spawnDone = isFinishedAt(time);
    for (Part& part : _parts) {
        // Finished is final for this run: moving time backwards does not revive a part.
        if (part.state == State::Finished)
            continue;
        if (part.state == State::Waiting) {
            part.state = State::Running;
            part.action->startWithTarget(_target);
            if (_run != run)
                return;
        }
        // The parts share the spawn's starting point, so its time is passed on unshifted. With
        // parts of 1 and 3 seconds at time 1.2, the first is finished at 1 and the second is
        // stepped to 1.2.
        if (!spawnDone && !part.action->isFinishedAt(time)) {
            part.action->updateAtTime(time);
            if (_run != run)
                return;
            continue;
        }
        part.action->updateAtTime(part.action->getDuration());
        if (_run != run)
            return;
        part.state = State::Finished;
        part.action->stop();
        if (_run != run)
            return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> clones;
    clones.reserve(_parts.size());
    for (const Part& part : _parts)
        clones.push_back(asFinite(part.action->clone()));
    return create(clones);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_parts.size());
    for (const Part& part : _parts) {
        FiniteTimeAction* back = asFinite(part.action->reverse());
        // A 1 second part in a 3 second spawn ended 2 seconds early, so its reverse starts 2
        // seconds late. For an endless part the subtraction gives NaN, which fails the test below,
        // and no delay is added.
        const float lead = _duration - part.action->getDuration();
        if (back && lead > TIME_EPSILON)
            back = Sequence::create(DelayTime::create(lead), back);
        reversed.push_back(back);
    }
    return create(reversed);
}

// --- Repeat ---------------------------------------------------------------------

void RepeatBase::initRepeat(FiniteTimeAction* inner, uint64_t times) {
    // `inner` must not be null; both `create` methods check before they call this.
    _inner = inner;
    _times = times;
    const double passLength = inner->getDuration();
    if (times == FOREVER) {
        initWithDuration(std::numeric_limits<float>::infinity());
    } else if (times == 0) {
        initWithDuration(0);  // not infinity times zero
    } else {
        initWithDuration(static_cast<float>(passLength * static_cast<double>(times)));
    }
}

void RepeatBase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _passesDone = 0;
    _innerRunning = false;
}

void RepeatBase::stop() {
    ++_run;
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void RepeatBase::update(float t) {
    if (std::isfinite(_duration))
        updateAtTime(static_cast<double>(t) * _duration);
}

void RepeatBase::updateAtTime(double time) {
    // Later steps do nothing until `startWithTarget` resets the count. A Repeat of 0 times always
    // returns here, so its inner action never starts.
    if (_times != FOREVER && _passesDone >= _times)
        return;
    // Passes shorter than the time tolerance would repeat without end within
    // one frame; they count as zero-length.
    if (_inner->isFinishedAt(0)) {
        runZeroLengthPasses();
        return;
    }
    const uint32_t run = _run;  // see Sequence::updateAtTime
    const double passLength = _inner->getDuration();
    const bool repeatDone = isFinishedAt(time);
    // With 3 passes of 0.5 seconds, a first step to 1.2 finishes two passes and leaves the third
    // running at 0.2.
    while (_times == FOREVER || _passesDone < _times) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
            if (_run != run)
                return;
        }
        // Measured from the first pass, so leftover time carries over exactly
        // (and an endless pass never multiplies infinity by zero).
        const double passTime =
            _passesDone == 0 ? time : time - static_cast<double>(_passesDone) * passLength;
        // When the whole repeat is over, the last pass is finished even if rounding leaves its own
        // time slightly short.
        const bool lastPass = _times != FOREVER && _passesDone + 1 == _times;
        if (!(repeatDone && lastPass) && !_inner->isFinishedAt(passTime)) {
            _inner->updateAtTime(passTime);
            return;
        }
        _inner->updateAtTime(passLength);
        if (_run != run)
            return;
        // The pass is closed and counted before `stop`, so a nested stop of the repeat does not
        // stop the inner action a second time.
        _innerRunning = false;
        ++_passesDone;
        _inner->stop();
        if (_run != run)
            return;
    }
}

void RepeatBase::runZeroLengthPasses() {
    // The caller has already returned if no passes are left, so the subtraction below cannot wrap
    // around.
    const uint32_t run = _run;
    // All of a Repeat's passes at once; one pass per frame when forever.
    const uint64_t passes = _times == FOREVER ? 1 : _times - _passesDone;
    for (uint64_t i = 0; i < passes; ++i) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
            if (_run != run)
                return;
        }
        _inner->updateAtTime(0);
        if (_run != run)
            return;
        _innerRunning = false;
        // An endless repeat needs no count here, since zero-length passes leave no time to
        // subtract.
        if (_times != FOREVER)
            ++_passesDone;
        _inner->stop();
        if (_run != run)
            return;
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action)
        return nullptr;
    auto* repeat = autoreleased<Repeat>();
    repeat->initRepeat(action, times);
    return repeat;
}

Repeat* Repeat::clone() const {
    // If the inner action cannot be copied, `create` receives null and the clone is null too.
    return create(asFinite(_inner->clone()), getTimes());
}
Repeat* Repeat::reverse() const {
    return create(asFinite(_inner->reverse()), getTimes());
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action)
        return nullptr;
    auto* repeat = autoreleased<RepeatForever>();
    repeat->initRepeat(action, FOREVER);
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    return create(asFinite(_inner->clone()));
}
RepeatForever* RepeatForever::reverse() const {
    return create(asFinite(_inner->reverse()));
}

}  // namespace engine
