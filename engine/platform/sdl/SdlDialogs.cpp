/*
 * Asks a yes/no question in an SDL message box and waits for the answer. Only the Yes button gives
 * true; No, Escape and a box that could not be shown all give false.
 */
#include "engine/platform/sdl/SdlDialogs.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

bool SdlDialogs::askYesNo(SDL_Window* parent, const std::string& title,
                          const std::string& question) {
    enum Answer { kNo = 0, kYes = 1 };
    // Listed No first: SDL lays buttons out in this order on most backends.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION, parent,  title.c_str(), question.c_str(),
        SDL_arraysize(buttons),     buttons, nullptr,
    };
    int answer = kNo;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        log("cannot show the question \"%s\": %s", question.c_str(), SDL_GetError());
        return false;
    }
    // SDL can report an id of neither button when the box is closed another way; comparing with
    // kYes makes that a no.
    return answer == kYes;
}

}  // namespace engine
