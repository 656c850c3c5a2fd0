#pragma once

#include <string>

struct SDL_Window;

namespace engine {

/// Modal questions in a desktop window.
class SdlDialogs {
public:
    /// Shows a Yes/No message box over `parent` (may be null) and waits for
    /// the answer: true for Yes. False, logged, when no box can be shown.
    static bool askYesNo(SDL_Window* parent, const std::string& title, const std::string& question);
};

}  // namespace engine
