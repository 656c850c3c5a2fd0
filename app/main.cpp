#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "core/GameApp.h"
#include "core/SceneRegistry.h"

int main(int argc, char** argv) {
    // The application play and replay run.
    const engine::ApplicationFactory makeApplication = [] { return std::make_unique<GameApp>(); };
    const tendwell::app::StartSceneHook chooseStartScene =
        [](const tendwell::app::StartScene& start, std::string& error) {
            const SceneFactory factory =
                SceneRegistry::prepare({start.name, start.level, start.patient}, error);
            if (!factory)
                return false;
            GameApp::setFirstScene(factory);
            return true;
        };
    return tendwell::app::runProgram(std::vector<std::string>(argv + 1, argv + argc),
                                     makeApplication, chooseStartScene);
}
