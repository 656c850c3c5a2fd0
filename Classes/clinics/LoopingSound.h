#pragma once

#include <string>

/// The looping sound of the tool in hand. It remembers the one effect it
/// started, so that putting the tool down stops exactly that effect and
/// nothing else that plays.
class LoopingSound {
public:
    /// Stops what this holder plays and starts `file` looping.
    void start(const std::string& file);
    /// Starts `file` looping only when this holder plays nothing.
    void startUnlessPlaying(const std::string& file);
    /// Keeps `file` looping while `on` holds and silent otherwise, one call
    /// per move event: a rubbing sound that lasts as long as the rubbing.
    void playWhile(bool on, const std::string& file);
    void stop();

    bool isPlaying() const { return _id != 0; }
    /// The effect id, 0 when nothing plays.
    unsigned getId() const { return _id; }

private:
    unsigned _id = 0;
};
