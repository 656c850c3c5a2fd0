/*
 * Runs the playback clock of each track and poses a skeleton from the result. Setting, clearing
 * and queue advance push replaced clips onto a shared departed list, which the next apply undoes
 * and empties. So update moves time without touching the skeleton, and apply writes the pose
 * without moving time. Clips are held as plain pointers and must stay alive until the apply after
 * they leave.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {
// Frame deltas add up in floats; an entry due after 1 s must start on the
// frame that brings the sum to 1 s even when rounding leaves it a hair short.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

AnimationState::Track& AnimationState::track(int index) {
    if (size_t(index) >= _tracks.size())
        _tracks.resize(size_t(index) + 1);
    return _tracks[size_t(index)];
}

void AnimationState::depart(Track& t) {
    if (t.current)
        _departed.push_back(t.current->animation);
    t.current.reset();
    t.queue.clear();
}

void AnimationState::setAnimation(int index, const AnimationClip& animation, bool loop) {
    Track& t = track(index);
    depart(t);
    t.current = TrackEntry{&animation, loop, 0, 0};
}

void AnimationState::addAnimation(int index, const AnimationClip& animation, bool loop,
                                  float delay) {
    Track& t = track(index);
    const TrackEntry* last = !t.queue.empty() ? &t.queue.back() : t.current ? &*t.current : nullptr;
    if (!last) {
        t.current = TrackEntry{&animation, loop, std::max(delay, 0.0f), 0};
        return;
    }
    // The end of the last entry is turned into a time on its own clock. A looping 2 s clip at 5 s
    // gives 2 * (1 + 2) = 6, and a delay of -0.5 makes that 5.5.
    if (delay <= 0) {
        const float duration = last->animation->getDuration();
        if (duration <= 0) {
            delay = last->trackTime;
        } else if (last->loop) {
            delay += duration * (1 + std::floor(last->trackTime / duration));
        } else {
            // A clip already past its end gives its current time, so the new entry is due at the
            // next update.
            delay += std::max(duration, last->trackTime);
        }
    }
    t.queue.push_back(TrackEntry{&animation, loop, std::max(delay, 0.0f), 0});
}

void AnimationState::clearTracks() {
    for (Track& t : _tracks)
        depart(t);
    _tracks.clear();
}

void AnimationState::clearTrack(int index) {
    if (size_t(index) < _tracks.size())
        depart(_tracks[size_t(index)]);
}

const TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || size_t(index) >= _tracks.size())
        return nullptr;
    const auto& current = _tracks[size_t(index)].current;
    return current ? &*current : nullptr;
}

size_t AnimationState::getQueueLength(int index) const {
    if (index < 0 || size_t(index) >= _tracks.size())
        return 0;
    return _tracks[size_t(index)].queue.size();
}

void AnimationState::update(float dt) {
    for (Track& t : _tracks) {
        if (!t.current)
            continue;
        TrackEntry& current = *t.current;
        float step = dt;
        if (current.delay > 0) {
            if (step + kTimeEpsilon < current.delay) {
                current.delay -= step;
                continue;
            }
            step = std::max(0.0f, step - current.delay);
            current.delay = 0;
        }
        current.trackTime += step;
        // A loop, because one long step can pass several short entries.
        while (!t.queue.empty() && t.current->trackTime + kTimeEpsilon >= t.queue.front().delay) {
            const float leftover = std::max(0.0f, t.current->trackTime - t.queue.front().delay);
            _departed.push_back(t.current->animation);
            t.current = t.queue.front();
            t.queue.pop_front();
            // The queued delay counted from the previous entry's start and is now used up; left in
            // place, it would make the entry wait again.
            t.current->delay = 0;
            t.current->trackTime = leftover;
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Must come before the tracks are applied, or it would wipe values that a playing clip has
    // just written.
    for (const AnimationClip* animation : _departed)
        animation->setToSetupPose(skeleton);
    _departed.clear();
    skeleton.setBonesToSetupPose();
    for (const Track& t : _tracks) {
        if (!t.current || t.current->delay > 0)
            continue;
        t.current->animation->apply(skeleton, t.current->trackTime, t.current->loop);
    }
}

}  // namespace engine
