#pragma once

#include <string>

#include "engine/action/Action.h"

/// Plays a sound effect for exactly as long as the action runs: the effect
/// starts with the action and is stopped when the action ends, also when it
/// is stopped early. The node it runs on is left alone.
class SoundAction : public engine::ActionInterval {
public:
    /// Null when the interval cannot be set up.
    static SoundAction* create(const std::string& fileName, double duration);

    ~SoundAction() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    virtual const std::string& getFileName() const { return _fileName; }
    /// The effect started by the last start (0 before any).
    virtual unsigned getID() const { return _id; }
    virtual bool init(const std::string& fileName, float duration);
    SoundAction* clone() const override;
    /// Sound has no direction: the same sound for the same time.
    SoundAction* reverse() const override;

private:
    std::string _fileName;
    unsigned _id = 0;
    bool _playing = false;
};
