#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "core/GameApp.h"

int main(int argc, char** argv) {
    // The application play and replay run.
    const engine::ApplicationFactory makeApplication = [] {
        return std::make_unique<GameApp>();
    };
    return tendwell::app::runProgram(std::vector<std::string>(argv + 1, argv + argc),
                                     makeApplication);
}
