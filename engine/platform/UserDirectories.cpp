/*
 * Works out the user's home, picture and data folders from environment variables, falling back to
 * the account database, the user-dirs.dirs file and fixed defaults. A variable that is set but
 * empty counts as unset. pictures and data build their defaults on home, so a changed HOME moves
 * them too. Nothing is cached, and the folders returned are neither checked for existence nor
 * created.
 */
#include "engine/platform/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path) {
    // Keeps a lone "/" and leaves an empty path empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The value of `key` in user-dirs.dirs text (lines of KEY="VALUE", VALUE absolute
// or starting with $HOME), or "" when the file does not set it.
std::string readUserDirsEntry(const std::string& text, const std::string& key,
                              const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // The "=" must follow the key directly, so XDG_PICTURES_DIR_OLD does not match
        // XDG_PICTURES_DIR. The length test comes before the indexing and covers a line that ends
        // right after the key.
        if (line.compare(start, key.size(), key) != 0 || line.size() <= start + key.size() ||
            line[start + key.size()] != '=') {
            continue;
        }
        std::string value = line.substr(start + key.size() + 1);
        if (value.size() >= 2 && value.front() == '"') {
            // Takes the text between the first two quotes. Without a closing quote the value
            // becomes empty and the line sets nothing.
            const size_t close = value.find('"', 1);
            value = close == std::string::npos ? "" : value.substr(1, close - 1);
        }
        // The format only knows absolute paths and paths below $HOME.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            // Dropping the 5 characters of "$HOME" keeps the slash: with home "/home/u",
            // "$HOME/Pics" becomes "/home/u/Pics". "$HOMES/x" passes neither test above and is
            // ignored.
            found = home + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
        // A later line for the same key wins, as in the shell that reads the file.
    }
    return withoutTrailingSlash(found);
}

}  // namespace

std::string UserDirectories::home() {
    const std::string fromEnvironment = environmentValue("HOME");
    if (!fromEnvironment.empty()) {
        return withoutTrailingSlash(fromEnvironment);
    }
    // getpwuid returns storage that a later call may overwrite, so the directory is copied into a
    // string right away.
    const passwd* account = ::getpwuid(::getuid());
    if (account != nullptr && account->pw_dir != nullptr) {
        return withoutTrailingSlash(account->pw_dir);
    }
    return "";
}

std::string UserDirectories::pictures() {
    const std::string fromEnvironment = environmentValue("XDG_PICTURES_DIR");
    if (!fromEnvironment.empty()) {
        return withoutTrailingSlash(fromEnvironment);
    }
    const std::string userHome = home();
    std::string configHome = environmentValue("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        configHome = userHome + "/.config";
    }
    std::string text;
    // A file that cannot be read and a file without a usable entry both lead to the default below.
    if (FileUtils::readTextFile(withoutTrailingSlash(configHome) + "/user-dirs.dirs", text)) {
        const std::string configured = readUserDirsEntry(text, "XDG_PICTURES_DIR", userHome);
        if (!configured.empty()) {
            return configured;
        }
    }
    return userHome + "/Pictures";
}

std::string UserDirectories::data() {
    const std::string fromEnvironment = environmentValue("XDG_DATA_HOME");
    if (!fromEnvironment.empty()) {
        return withoutTrailingSlash(fromEnvironment);
    }
    return home() + "/.local/share";
}

}  // namespace engine
