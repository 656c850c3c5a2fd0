#pragma once

#include "core/SceneBase.h"

/// Which scene each clinic card starts. Every clinic fills in its own line of
/// the tables in ClinicRegistry.cpp; until then its card says it is not built
/// and clinic selection stays.
class ClinicRegistry {
public:
    static constexpr int kClinics = 6;
    static constexpr int kTeethClinic = 6;
    static constexpr int kTeethScenes = 8;

    struct Entry {
        const char* sceneName;
        SceneFactory factory;  ///< null while the scene is not built
    };

    /// The body clinic of `LevelNo` 1 to 5; null outside.
    static const Entry* clinic(int levelNo);
    /// The teeth scene of a draw, 0 to 7; null outside.
    static const Entry* teethScene(int draw);
    /// One of the eight teeth scenes, each with chance 1/8: the lowest three
    /// bits of a number from the engine's random source.
    static int drawTeethScene();
};
