#pragma once

#include <string>

/// Every sound of the game goes through here: effects at pitch 1, pan 0 and
/// gain 1. Muting is only ever done through the two volumes, so callers never
/// look at the sound switches before they play.
class GameSound {
public:
    static constexpr const char* kTapSound = "tap.mp3";
    static constexpr const char* kMusic = "Bg.mp3";
    /// The volumes of the switches when they are on; off is 0.
    static constexpr float kEffectsVolume = 1.0f;
    static constexpr float kMusicVolume = 0.2f;

    /// Returns the effect id (keep it to stop a looping effect later).
    static unsigned playEffect(const std::string& file, bool loop = false);
    static void playTap();
    static void stopEffect(unsigned id);
    static void stopAllEffects();

    // The two switches of the title scene and of every settings panel. Each
    // sets its volume from the global switch (`isSoundOnOff`, `isMusicOnOff`)
    // and returns the picture the switch's button shows; the toggles flip the
    // global switch first.
    static const char* applySoundSwitch();
    static const char* applyMusicSwitch();
    static const char* toggleSoundSwitch();
    static const char* toggleMusicSwitch();
};
