/*
 * Answers the game's requests to its host on a desktop by matching the method name and running one
 * handler for it. Sharing and saving both start from the same picture file in the writable
 * directory, so the game must have written that file before it asks. Results reach the player
 * through the optional note callback, and leaving goes through the two exit callbacks.
 */
#include "engine/platform/DesktopHostBridge.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PictureAlbum.h"
#include "engine/platform/UserDirectories.h"

namespace engine {

DesktopHostBridge::DesktopHostBridge(ExitActions exitActions, ShowNote showNote)
    : _exitActions(std::move(exitActions)), _showNote(std::move(showNote)) {}

std::string DesktopHostBridge::savedNote(const std::string& path) {
    return "Photo saved to " + path;
}

void DesktopHostBridge::note(const std::string& text) const {
    if (_showNote) {
        _showNote(text);
    }
}

// True means the name was recognised, not that the handler succeeded: a share without a picture
// still returns true.
bool DesktopHostBridge::callStaticVoidMethod(const std::string&, const std::string& methodName) {
    if (methodName == "showFullAd") {
        showFullAd();
    } else if (methodName == "ShowShareDailog") {
        share();
    } else if (methodName == "SaveImageToAlbum") {
        saveToAlbum();
    } else if (methodName == "showExitDialog") {
        askToExit();
    } else {
        return false;
    }
    return true;
}

std::string DesktopHostBridge::picturePath() {
    return FileUtils::instance().getWritablePath() + kPictureFile;
}

void DesktopHostBridge::showFullAd() {
    log("host: showFullAd (no advertisements here)");
}

void DesktopHostBridge::share() {
    const std::string path = picturePath();
    // With an error code the check reports a failed lookup as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        log("host: nothing to share, %s does not exist", path.c_str());
        return;
    }
    // The note comes before the search for a viewer, so the player learns the path even when none
    // can be started.
    note(savedNote(path));
    const std::string opener = ProgramLauncher::findOnPath("xdg-open");
    if (opener.empty()) {
        log("host: share %s (xdg-open is not on PATH)", path.c_str());
        return;
    }
    if (_launcher.start(opener, {"xdg-open", path})) {
        log("host: opening %s", path.c_str());
    }
}

void DesktopHostBridge::saveToAlbum() {
    const PictureAlbum album(UserDirectories::pictures() + "/" + kAlbumFolder);
    const std::string saved = album.addCopyOf(picturePath(), std::time(nullptr));
    // An empty result means no copy was made, so no place is announced.
    if (!saved.empty()) {
        log("host: saved %s", saved.c_str());
        note(savedNote(saved));
    }
}

void DesktopHostBridge::askToExit() {
    // Without a confirmExit callback the answer counts as no.
    if (_exitActions.confirmExit && _exitActions.confirmExit()) {
        log("host: leaving");
        if (_exitActions.quit) {
            _exitActions.quit();
        }
    }
}

}  // namespace engine
