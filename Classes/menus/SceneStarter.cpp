/*
 * Builds a table of scenes that can be started, from three fixed entries and the two registries,
 * and looks a requested name up in it. On a match it writes the patient and level globals and
 * hands the scene's factory to GameApp. The list of names and the choice both come from the same
 * table, so the names printed with an error are the ones that can be chosen.
 */
#include "menus/SceneStarter.h"

#include "clinics/BodySceneRegistry.h"
#include "core/GameApp.h"
#include "core/GameState.h"
#include "menus/ChareterSelection.h"
#include "menus/ClinicRegistry.h"
#include "menus/LevelScreen.h"
#include "menus/Main_Screen.h"

namespace {

struct Startable {
    std::string name;
    SceneFactory factory = nullptr;
    int* level = nullptr;  // the global --level writes, or null
};

std::vector<Startable> startableScenes() {
    std::vector<Startable> scenes = {
        {"Main_Screen", &Main_Screen::createScene, nullptr},
        {"ChareterSelection", &ChareterSelection::createScene, nullptr},
        {"LevelScreen", &LevelScreen::createScene, &LevelNo},
    };
    // The first entry under a name wins, together with its level pointer. An entry without a
    // factory is skipped, so it is neither listed nor chosen.
    auto addOnce = [&scenes](const std::string& name, SceneFactory factory, int* level) {
        if (!factory)
            return;
        for (const Startable& known : scenes) {
            if (known.name == name)
                return;
        }
        scenes.push_back({name, factory, level});
    };
    for (int clinic = 1; clinic <= ClinicRegistry::kClinics; ++clinic) {
        if (const ClinicRegistry::Entry* entry = ClinicRegistry::clinic(clinic)) {
            addOnce(entry->sceneName, entry->factory, &LevelNo);
        }
    }
    // The null level pointer makes choose() ignore the level for these scenes.
    for (int draw = 0; draw < ClinicRegistry::kTeethScenes; ++draw) {
        if (const ClinicRegistry::Entry* entry = ClinicRegistry::teethScene(draw)) {
            addOnce(entry->sceneName, entry->factory, nullptr);
        }
    }
    for (const BodySceneRegistry::Entry& entry : BodySceneRegistry::entries()) {
        addOnce(entry.sceneName, entry.factory, entry.level);
    }
    return scenes;
}

}  // namespace

std::vector<std::string> SceneStarter::sceneNames() {
    std::vector<std::string> names;
    for (const Startable& scene : startableScenes())
        names.push_back(scene.name);
    return names;
}

bool SceneStarter::choose(const std::string& sceneName, int level, int patient,
                          std::string& error) {
    for (const Startable& scene : startableScenes()) {
        if (scene.name != sceneName)
            continue;
        // A negative patient means none was given, so 0 and anything above 4 fail here. The test
        // comes before the first global is written: a refused call changes nothing.
        if (patient >= 0 && (patient < 1 || patient > 4)) {
            error = "--patient takes 1 to 4";
            return false;
        }
        if (patient >= 0)
            Selected_Charater = patient;
        if (level >= 0 && scene.level)
            *scene.level = level;
        GameApp::setFirstScene(scene.factory);
        return true;
    }
    error = "no scene \"" + sceneName + "\"; known scenes:";
    for (const std::string& name : sceneNames())
        error += " " + name;
    return false;
}
