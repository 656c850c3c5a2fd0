#pragma once

#include <functional>
#include <string>

#include "engine/platform/HostBridge.h"
#include "engine/platform/ProgramLauncher.h"

namespace engine {

/// The host services on a desktop. Serves, whatever the class name:
/// - "showFullAd": a log line (there are no advertisements);
/// - "ShowShareDailog": opens the picture file of the writable directory
///   with xdg-open when it is on PATH, else logs its path; either way the
///   player is told where the picture is;
/// - "SaveImageToAlbum": copies the picture file into Tendwell/ of the
///   user's pictures folder under a new timestamped name, and says where;
/// - "showExitDialog": asks yes/no and quits on yes.
/// Any other method is not offered (false).
class DesktopHostBridge : public HostBridge {
public:
    /// The file the game writes before it asks to share or store a picture.
    static constexpr const char* kPictureFile = "Image_Save.png";
    /// The subfolder of the pictures folder that saved pictures go into.
    static constexpr const char* kAlbumFolder = "Tendwell";

    /// What the exit dialog needs from the window: the question, and the
    /// way out when the answer is yes.
    struct ExitActions {
        /// True when the player chose to leave.
        std::function<bool()> confirmExit;
        std::function<void()> quit;
    };

    /// Shows a short note to the player ("Photo saved to PATH").
    using ShowNote = std::function<void(const std::string& note)>;

    explicit DesktopHostBridge(ExitActions exitActions, ShowNote showNote = {});

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;

    /// Collects finished viewers; the window loop calls it as it runs.
    void collectFinishedPrograms() { _launcher.collectFinished(); }
    size_t runningPrograms() const { return _launcher.runningCount(); }

    /// The note for a picture written to `path`.
    static std::string savedNote(const std::string& path);

private:
    void showFullAd();
    void share();
    void saveToAlbum();
    void askToExit();
    static std::string picturePath();

    void note(const std::string& text) const;

    ExitActions _exitActions;
    ShowNote _showNote;
    ProgramLauncher _launcher;
};

}  // namespace engine
