#pragma once

#include <string>
#include <vector>

/// Starts the game on any scene class instead of the title: the program's
/// start switch (`--scene NAME --level N --patient N`) for testers and asset
/// artists.
class SceneStarter {
public:
    SceneStarter() = delete;

    /// Every scene class that can be started, in a stable order.
    static std::vector<std::string> sceneNames();

    /// Makes the launch run `sceneName` first. `level` (when not negative)
    /// sets the global the scene reads its variant from (`Current_Lavel` for
    /// the decoration scene, `LevelNo` for clinic selection and the clinics);
    /// `patient` (when not negative) sets `Selected_Charater`. False, with the
    /// reason, for an unknown scene or a patient outside 1 to 4.
    static bool choose(const std::string& sceneName, int level, int patient, std::string& error);
};
