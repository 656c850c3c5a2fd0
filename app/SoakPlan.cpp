/*
 * Turns the registry's list of startable scenes into soak cases and sets the game up to open on
 * one of them. A case holds only a name and two numbers, so arrange has the registry prepare a
 * factory from them before the launch.
 */
#include "app/SoakPlan.h"

#include "core/GameApp.h"
#include "core/SceneRegistry.h"

namespace tendwell::app {

std::string SoakCase::describe() const {
    std::string text = scene;
    // A negative level is left out of the text: scene "Color_View", level -1, patient 3 gives
    // "Color_View patient 3".
    if (level >= 0) {
        text += " level " + std::to_string(level);
    }
    return text + " patient " + std::to_string(patient);
}

std::vector<std::string> SoakPlan::sceneNames() {
    return SceneRegistry::names();
}

std::vector<SoakCase> SoakPlan::cases(const std::string& onlyScene) {
    std::vector<SoakCase> cases;
    for (const SceneRegistry::Start& start : SceneRegistry::everyStart()) {
        if (!onlyScene.empty() && start.name != onlyScene) {
            continue;
        }
        // A scene that shows no patient still runs with one chosen.
        const int patient = start.patient == SceneRegistry::kKeep ? 1 : start.patient;
        cases.push_back(SoakCase{start.name, start.level, patient});
    }
    return cases;
}

bool SoakPlan::arrange(const SoakCase& soakCase, std::string& error) {
    const SceneFactory factory =
        SceneRegistry::prepare({soakCase.scene, soakCase.level, soakCase.patient}, error);
    // Without a factory the first scene set earlier stays as it was.
    if (!factory) {
        return false;
    }
    GameApp::setFirstScene(factory);
    return true;
}

}  // namespace tendwell::app
