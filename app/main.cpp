/*
 * Prepares the process and hands the command line to runProgram. The catalog path has to be set
 * before that call, which does all the work that follows. The game's own classes reach it through
 * two callbacks, one that makes the application and one that picks its first scene.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/InstallLayout.h"
#include "app/Program.h"
#include "core/GameApp.h"
#include "core/SceneRegistry.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/MemoryTuning.h"

int main(int argc, char** argv) {
    engine::returnLargeBlocksToTheSystem();
    // An installed program reads its catalog from where it was installed.
    const std::string installedCatalog = tendwell::app::InstallLayout::catalogBeside(
        tendwell::app::InstallLayout::runningExecutable());
    // An empty result leaves the catalog's built-in path as it is.
    if (!installedCatalog.empty()) {
        engine::AssetCatalog::instance().setBuiltInPath(installedCatalog);
    }
    // The application play and replay run.
    const engine::ApplicationFactory makeApplication = [] { return std::make_unique<GameApp>(); };
    const tendwell::app::StartSceneHook chooseStartScene =
        [](const tendwell::app::StartScene& start, std::string& error) {
            const SceneFactory factory =
                SceneRegistry::prepare({start.name, start.level, start.patient}, error);
            if (!factory)
                return false;
            // Only stores the factory, so the hook has to run before the application opens its
            // first scene.
            GameApp::setFirstScene(factory);
            return true;
        };
    // Starting at argv + 1 leaves out the program's name.
    return tendwell::app::runProgram(std::vector<std::string>(argv + 1, argv + argc),
                                     makeApplication, chooseStartScene);
}
