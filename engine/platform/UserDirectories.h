#pragma once

#include <string>

namespace engine {

/// Where the user keeps things on a desktop, by the XDG conventions. Every
/// directory is returned without a trailing slash.
class UserDirectories {
public:
    /// $HOME, else the home directory of the user's account, else "".
    static std::string home();
    /// XDG_PICTURES_DIR from the environment, else its entry in user-dirs.dirs
    /// (in $XDG_CONFIG_HOME, else ~/.config), else ~/Pictures.
    static std::string pictures();
    /// $XDG_DATA_HOME, else ~/.local/share.
    static std::string data();
};

}  // namespace engine
