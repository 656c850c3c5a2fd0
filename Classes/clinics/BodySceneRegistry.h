#pragma once

#include <string>
#include <vector>

#include "core/SceneBase.h"

/// The scenes of the body clinics by class name, so that one can be started
/// on its own (the program's scene switch). Each scene adds its own line in
/// BodySceneRegistry.cpp.
class BodySceneRegistry {
public:
    BodySceneRegistry() = delete;

    struct Entry {
        const char* sceneName;
        SceneFactory factory;
        /// The global the scene reads its variant from before it is built
        /// (`Current_Lavel` for the decoration scene); null when it reads none.
        int* level;
    };

    static const std::vector<Entry>& entries();
    /// The entry of that class name, or null.
    static const Entry* find(const std::string& sceneName);
};
