#include "app/SoakPlan.h"

#include <map>

#include "menus/SceneStarter.h"

namespace tendwell::app {
namespace {

/// Scenes that build different variants from their level; the rest have
/// one. The decoration scene reads `Current_Lavel`: 1 foot, 2 hand, 3 ear,
/// 5 eye or nose.
const std::map<std::string, std::vector<int>>& variantLevels() {
    static const std::map<std::string, std::vector<int>> levels{
        {"Color_View", {1, 2, 3, 5}},
    };
    return levels;
}

}  // namespace

std::string SoakCase::describe() const {
    std::string text = scene;
    if (level >= 0) {
        text += " level " + std::to_string(level);
    }
    return text + " patient " + std::to_string(patient);
}

std::vector<std::string> SoakPlan::sceneNames() {
    return SceneStarter::sceneNames();
}

std::vector<SoakCase> SoakPlan::cases(const std::string& onlyScene) {
    std::vector<SoakCase> cases;
    for (const std::string& scene : sceneNames()) {
        if (!onlyScene.empty() && scene != onlyScene) {
            continue;
        }
        const auto found = variantLevels().find(scene);
        const std::vector<int> levels =
            found == variantLevels().end() ? std::vector<int>{-1} : found->second;
        for (int level : levels) {
            for (int patient = 1; patient <= kPatients; ++patient) {
                cases.push_back(SoakCase{scene, level, patient});
            }
        }
    }
    return cases;
}

bool SoakPlan::arrange(const SoakCase& soakCase, std::string& error) {
    return SceneStarter::choose(soakCase.scene, soakCase.level, soakCase.patient, error);
}

}  // namespace tendwell::app
