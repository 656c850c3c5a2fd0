/*
 * Finds files by relative name, reads them whole and replaces them atomically. A lookup checks the
 * name, tries the search paths in order and then the asset sources; the location it returns goes
 * to readFile, which hands it to the owning source or opens it as a file. Writing goes through a
 * temporary file, a sync and a rename, after which the observer is told. The writable path and
 * search paths belong to the single instance, while the observer is shared by the whole process.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/AssetSource.h"

namespace engine {
namespace {

// Callers join directory and name without a separator, so the slash must be there: "data" becomes
// "data/", and an empty path means the current directory.
std::string withTrailingSlash(std::string path) {
    if (path.empty()) {
        return "./";
    }
    if (path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// The rename is only durable once the directory entry itself reaches the disk.
void syncDirectory(const std::string& directory) {
    // Failure is ignored because the rename has already taken effect by now; only its durability
    // after a crash is at stake.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

// The function-local static is constructed on first use, so it does not depend on the
// initialisation order of other files.
FileUtils::WriteObserver& writeObserver() {
    static FileUtils::WriteObserver observer;
    return observer;
}

}  // namespace

bool FileUtils::writeAll(int fd, const void* bytes, size_t size) {
    const char* data = static_cast<const char*>(bytes);
    // write may accept only part of the data, so the pointer and the remaining size advance by
    // what was taken. With 10 bytes and a first write of 4, the next call offers the last 6.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

FileUtils& FileUtils::instance() {
    static FileUtils fileUtils;
    return fileUtils;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withTrailingSlash(path);
    std::error_code error;
    // A failure is only logged; the path stays set, and later writes into it report their own
    // errors.
    std::filesystem::create_directories(_writablePath, error);
    if (error) {
        log("cannot create writable directory %s: %s", _writablePath.c_str(),
            error.message().c_str());
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string normalised = withTrailingSlash(path);
    // A path given twice would only be searched twice; moving it keeps the newest order.
    std::erase(_searchPaths, normalised);
    // Search order is priority, so a path put in front hides files of the same name in the later
    // ones.
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), normalised);
    } else {
        _searchPaths.push_back(normalised);
    }
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    // The system calls stop at the first NUL, so the file opened would differ from the name
    // checked here.
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // Compares whole components, so "a..b" passes while "a/../b" is refused at its second
    // component, which starts at 2 and ends at 4.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

FileUtils::Lookup FileUtils::lookUpInside(const std::string& realDirectory, const std::string& name,
                                          std::string& realPath, std::string& problem) {
    namespace fs = std::filesystem;
    if (!isSafeRelativeName(name)) {
        problem = "the name leaves the pack";
        return Lookup::Refused;
    }
    const fs::path path = fs::path(realDirectory) / name;
    std::error_code error;
    // symlink_status does not follow a final link, so a dangling link counts as present and is
    // refused below with a reason instead of being reported as missing.
    if (!fs::exists(fs::symlink_status(path, error))) {
        return Lookup::Missing;
    }
    const fs::path resolved = fs::canonical(path, error);
    if (error) {
        problem = "a link that leads nowhere";
        return Lookup::Refused;
    }
    // The trailing slash of realDirectory matters in this prefix test: "/data/pack/" does not
    // match "/data/pack2/x", which "/data/pack" would.
    if (resolved.string().rfind(realDirectory, 0) != 0) {
        problem = "a link that leads out of the pack";
        return Lookup::Refused;
    }
    if (!fs::is_regular_file(resolved, error)) {
        problem = "not a file";
        return Lookup::Refused;
    }
    realPath = resolved.string();
    return Lookup::Found;
}

namespace {

/// Looks `name` up in one search path; the real directory is resolved first,
/// so that a link inside may not climb out of it.
FileUtils::Lookup lookUpInSearchPath(const std::string& directory, const std::string& name,
                                     std::string& problem) {
    std::error_code error;
    // canonical fails for a directory that does not exist, so a stale search path simply holds
    // nothing.
    const std::filesystem::path real = std::filesystem::canonical(directory, error);
    if (error) {
        return FileUtils::Lookup::Missing;
    }
    std::string realPath;
    return FileUtils::lookUpInside(real.string() + "/", name, realPath, problem);
}

}  // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeRelativeName(name)) {
        log("refused file name: \"%s\"", escapedText(name).c_str());
        return "";
    }
    for (const std::string& directory : _searchPaths) {
        std::string problem;
        // A refused entry does not end the search, so a later path may still supply the name. The
        // result is the path as listed, not the resolved one.
        if (lookUpInSearchPath(directory, name, problem) == Lookup::Found) {
            return directory + name;
        }
    }
    // The asset sources the platform set up (a folder, the app package).
    return AssetSources::locate(name);
}

// Gives the reason from the first search path that refuses the name, even if another path holds a
// usable file.
std::string FileUtils::unusableEntry(const std::string& name) const {
    if (!isSafeRelativeName(name)) {
        return "";
    }
    for (const std::string& directory : _searchPaths) {
        std::string problem;
        if (lookUpInSearchPath(directory, name, problem) == Lookup::Refused) {
            return directory + ": " + problem;
        }
    }
    return "";
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Ownership is settled first because an owned location is no file system path and would fail
    // the check below.
    if (const AssetSource* source = AssetSources::ownerOf(fullPath)) {
        return source->read(fullPath, bytes);
    }
    std::error_code error;
    // Checked before opening, since opening a FIFO for reading would block until a writer appears.
    if (!std::filesystem::is_regular_file(fullPath, error)) {
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // The file can shrink between measuring and reading; a short read is a failure, never a
    // partial result.
    if (in.gcount() != size) {
        bytes.clear();
        return false;
    }
    return true;
}

bool FileUtils::readTextFile(const std::string& fullPath, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!readFile(fullPath, bytes)) {
        text.clear();
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* data, size_t size) {
    std::string error;
    if (!replaceFileContents(fullPath, data, size, error)) {
        log("%s", error.c_str());
        return false;
    }
    noteFileWritten(fullPath);
    return true;
}

bool FileUtils::replaceFileContents(const std::string& fullPath, const void* data, size_t size,
                                    std::string& error) {
    // mkstemp gives a name no other writer uses, in the target's own directory so that
    // the rename stays on one file system and is atomic.
    std::string temporary = fullPath + ".tmp.XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot create temporary file for " + fullPath + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file private to us; the host reads what the game writes.
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved at once because close may overwrite errno. The message uses this value when the write
    // or sync failed, and the current errno when only close did.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        error = "cannot replace " + fullPath + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name has an empty parent path, which stands for the current directory.
    const std::string directory = std::filesystem::path(fullPath).parent_path().string();
    syncDirectory(directory.empty() ? "." : directory);
    return true;
}

void FileUtils::noteFileWritten(const std::string& fullPath) {
    if (writeObserver()) {
        writeObserver()(fullPath);
    }
}

void FileUtils::setWriteObserver(WriteObserver observer) {
    writeObserver() = std::move(observer);
}

int FileUtils::removeStaleTemporaries(const std::string& directory) {
    // The names mkstemp makes from writeFileAtomically's pattern: ".tmp." and six
    // letters or digits.
    constexpr std::string_view kMark = ".tmp.";
    constexpr size_t kUnique = 6;
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name needs at least one character before the mark. "save.tmp.Ab12Cd" has 15, so the
        // mark is compared at 15 - 6 - 5 = 4; ".tmp.Ab12Cd" has just 11 and is kept.
        if (name.size() <= kMark.size() + kUnique ||
            name.compare(name.size() - kUnique - kMark.size(), kMark.size(), kMark) != 0) {
            continue;
        }
        const std::string_view unique = std::string_view(name).substr(name.size() - kUnique);
        const bool madeByMkstemp = std::all_of(unique.begin(), unique.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        });
        // Kept apart from `error`, which the loop condition tests, so one entry that cannot be
        // removed does not end the scan.
        std::error_code status;
        if (madeByMkstemp && it->is_regular_file(status) &&
            std::filesystem::remove(it->path(), status)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log("removed %d unfinished temporary file%s from %s", removed, removed == 1 ? "" : "s",
            directory.c_str());
    }
    return removed;
}

}  // namespace engine
