#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// A frame animation: picture names shown in turn, each for `delayPerUnit`
/// seconds, the whole list `loops` times. Animations can be shared.
class Animation : public Ref {
public:
    /// Loops below 1 count as 1.
    static Animation* create(std::vector<std::string> frames, float delayPerUnit,
                             unsigned loops = 1);

    const std::vector<std::string>& getFrames() const { return _frames; }
    void addFrame(const std::string& name) { _frames.push_back(name); }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops < 1 ? 1 : loops; }
    /// Frames times delay times loops, in seconds.
    float getDuration() const;

private:
    std::vector<std::string> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
};

/// Plays an animation on a sprite by setting its picture by name, frame k
/// from k * delay on. The sprite keeps the last frame. On other nodes it only
/// takes time. The duration is fixed when the action is created.
class Animate : public ActionInterval {
public:
    /// Null when `animation` is null.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate* clone() const override;
    /// An Animate of the frames in reverse order.
    Animate* reverse() const override;
    Animation* getAnimation() const { return _animation.get(); }

private:
    RefPtr<Animation> _animation;
    int _shownFrame = -1;  // index last set on the sprite in this run
};

}  // namespace engine
