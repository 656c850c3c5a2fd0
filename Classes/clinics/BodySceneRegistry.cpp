/*
 * Keeps one table, built on first use, that links a scene's name to its factory and level
 * variable; an unknown name finds null.
 */
#include "clinics/BodySceneRegistry.h"

#include "clinics/Color_View.h"
#include "core/GameState.h"

const std::vector<BodySceneRegistry::Entry>& BodySceneRegistry::entries() {
    static const std::vector<Entry> table{
        {"Color_View", &Color_View::createScene, &Current_Lavel},
    };
    return table;
}

const BodySceneRegistry::Entry* BodySceneRegistry::find(const std::string& sceneName) {
    for (const Entry& entry : entries()) {
        if (sceneName == entry.sceneName)
            return &entry;
    }
    return nullptr;
}
