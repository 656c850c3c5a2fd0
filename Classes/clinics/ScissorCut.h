#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// Scissors that snip hairs one at a time: a hair is cut when the tip comes
/// close to it while the scissors are not still snipping the last one; the
/// scissors play their snip frames and the hair falls off the bottom of the
/// screen and is hidden. A cut hair carries the scene's cut tag.
class ScissorCut {
public:
    static constexpr const char* kCutSound = "Kelmo_scissorcut.mp3";
    /// Where a cut hair falls to.
    static constexpr float kFallY = -300;
    static constexpr float kFallSeconds = 0.6f;

    struct Style {
        std::vector<std::string> frames{"t9use2.png", "t9use1.png", "t9use2.png"};
        float perFrame = 0.2f;
        /// How close the tip must come to a hair's centre (strictly below).
        float reach = 20;
        /// Also the boxes of tip and hair must meet.
        bool needsContact = false;
        /// The wait before the hair falls.
        float fallDelay = 0;
        int cutTag = 5;
    };

    void setup(engine::Sprite* scissors, const Style& style);

    /// The scissors are free and `hair` is uncut and within reach of `tip`.
    bool canCut(const engine::Node* tip, const engine::Node* hair) const;
    /// The snip: the sound, the frames, the tag, and the fall.
    void cut(engine::Sprite* hair) const;
    bool isCut(const engine::Node* hair) const;
    /// Still playing the frames of the last snip.
    bool isSnipping() const;

    engine::Sprite* getScissors() const { return Scissors; }

private:
    engine::Sprite* Scissors = nullptr;
    Style Look;
};
