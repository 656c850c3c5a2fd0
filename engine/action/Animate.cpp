/*
 * Plays a list of picture names on a sprite as a timed action. An Animation holds the names, delay
 * and loop count; an Animate keeps a reference to it, takes its duration once at creation, and
 * turns progress into a frame index on update. Clones share the Animation, while a reverse gets a
 * new one.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/action/ActionSupport.h"
#include "engine/scene/Sprite.h"

namespace engine {

using action_support::autoreleased;

Animation* Animation::create(std::vector<std::string> frames, float delayPerUnit, unsigned loops) {
    auto* animation = new Animation();
    animation->_frames = std::move(frames);
    animation->_delayPerUnit = delayPerUnit;
    animation->setLoops(loops);
    animation->autorelease();
    return animation;
}

float Animation::getDuration() const {
    return static_cast<float>(_frames.size()) * _delayPerUnit * static_cast<float>(_loops);
}

Animate* Animate::create(Animation* animation) {
    if (!animation)
        return nullptr;
    auto* animate = autoreleased<Animate>();
    animate->_animation = animation;
    animate->initWithDuration(animation->getDuration());
    return animate;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index is -1, so a restarted run sets its first picture even if the last run ended on that
    // frame.
    _shownFrame = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty())
        return;
    const int count = static_cast<int>(frames.size());
    const int total = count * static_cast<int>(_animation->getLoops());
    // Kept when progress has reached 1 or there is no delay to divide by: 3 frames in 2 loops give
    // 6 units, and unit 5 is frame 2.
    int unit = total - 1;
    const float delay = _animation->getDelayPerUnit();
    if (t < 1 && delay > 0) {
        // Counted in seconds with the time tolerance, so that the frame due at
        // exactly k * delay shows on that step despite float rounding.
        const double time = static_cast<double>(t) * _duration;
        const double units = std::floor((time + TIME_EPSILON) / delay);
        // An easing curve can send progress below 0, and the tolerance can round up past the last
        // unit; both are held inside the range.
        unit = static_cast<int>(std::clamp(units, 0.0, static_cast<double>(total - 1)));
    }
    const int frame = unit % count;
    // Only on a change: setting the picture looks it up by name.
    if (frame == _shownFrame)
        return;
    _shownFrame = frame;
    sprite->setTexture(frames[static_cast<size_t>(frame)]);
}

Animate* Animate::clone() const {
    return create(_animation.get());
}

Animate* Animate::reverse() const {
    std::vector<std::string> frames(_animation->getFrames().rbegin(),
                                    _animation->getFrames().rend());
    return create(Animation::create(std::move(frames), _animation->getDelayPerUnit(),
                                    _animation->getLoops()));
}

}  // namespace engine
