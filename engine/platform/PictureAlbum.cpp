/*
 * Copies a picture into one folder under a name built from a timestamp. The source is read whole
 * into memory before the folder or the new file is touched, so an unreadable source leaves nothing
 * behind. Names are then tried in order until an exclusive create succeeds, and a failed write or
 * close removes the partial file.
 */
#include "engine/platform/PictureAlbum.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Enough for a burst of saves within one second; beyond that something is wrong.
constexpr int kMaxAttempts = 1000;

}  // namespace

PictureAlbum::PictureAlbum(std::string folder) : _folder(std::move(folder)) {
    // Stops at one character so that the root folder "/" survives; "/a/b//" becomes "/a/b".
    while (_folder.size() > 1 && _folder.back() == '/') {
        _folder.pop_back();
    }
}

std::string PictureAlbum::nameFor(std::time_t when, int attempt) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("Tendwell-") + stamp;
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return name + ".png";
}

std::string PictureAlbum::addCopyOf(const std::string& sourcePath, std::time_t when) const {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(sourcePath, bytes)) {
        log("album: cannot read %s", sourcePath.c_str());
        return "";
    }
    std::error_code error;
    // A folder that already exists is not an error here: the call leaves the error code clear.
    std::filesystem::create_directories(_folder, error);
    if (error) {
        log("album: cannot create %s: %s", _folder.c_str(), error.message().c_str());
        return "";
    }
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string path = _folder + "/" + nameFor(when, attempt);
        // O_EXCL makes "is the name free" and "take it" one step, so two saves
        // can never end up in the same file; O_NOFOLLOW refuses a planted link.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another try; another error, such as a missing permission,
            // would most likely repeat for the next name too.
            if (errno == EEXIST) {
                continue;
            }
            log("album: cannot create %s: %s", path.c_str(), std::strerror(errno));
            return "";
        }
        const bool written =
            FileUtils::writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
        // Closed whether or not the write worked, so the descriptor is not leaked. The result
        // counts because some file systems report a write error only at this point.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            log("album: cannot write %s: %s", path.c_str(), std::strerror(errno));
            ::unlink(path.c_str());
            return "";
        }
        return path;
    }
    log("album: no free name for a picture in %s", _folder.c_str());
    return "";
}

}  // namespace engine
