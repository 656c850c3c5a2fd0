#include "core/SoundAction.h"

#include <new>

#include "core/GameSound.h"

SoundAction* SoundAction::create(const std::string& fileName, double duration) {
    auto* action = new (std::nothrow) SoundAction();
    if (!action)
        return nullptr;
    if (!action->init(fileName, static_cast<float>(duration))) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

SoundAction::~SoundAction() = default;

bool SoundAction::init(const std::string& fileName, float duration) {
    if (!initWithDuration(duration))
        return false;
    _fileName = fileName;
    return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    _id = GameSound::playEffect(_fileName);
    _playing = true;
}

void SoundAction::stop() {
    // Only the effect this action started; a stop without a start (a
    // sequence stopped before it got here) has nothing to silence.
    if (_playing) {
        GameSound::stopEffect(_id);
        _playing = false;
    }
    ActionInterval::stop();
}

SoundAction* SoundAction::clone() const {
    return create(_fileName, _duration);
}

SoundAction* SoundAction::reverse() const {
    return clone();
}
