#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// File access for the engine and the game: a writable directory and a list
/// of search paths that plain file names are looked up in.
class FileUtils {
public:
    static FileUtils& instance();

    /// The directory the game may write into; always ends with '/' ("./"
    /// until the platform sets it).
    const std::string& getWritablePath() const { return _writablePath; }
    /// Creates the directory when missing.
    void setWritablePath(const std::string& path);

    /// Each path is normalised to end with '/'; a path already listed moves
    /// to its new place rather than being searched twice.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    /// True for a relative name that stays inside the directory it is looked
    /// up in: not empty, not absolute, no ".." component, no NUL.
    static bool isSafeRelativeName(const std::string& name);

    /// What lies under a name inside a directory.
    enum class Lookup { Found, Missing, Refused };
    /// Looks `name` up inside `directory` (whose real path ends with '/' in
    /// `realDirectory`): Found, with the file's real path, for a regular file
    /// whose real path stays inside the directory; Missing when nothing is
    /// there; Refused, with the reason, for a name that leaves the directory,
    /// a link that leads nowhere or out of it, or what is not a regular file
    /// (a directory, a FIFO, a device).
    static Lookup lookUpInside(const std::string& realDirectory, const std::string& name,
                               std::string& realPath, std::string& problem);

    /// The full path of the first search path holding `name` as a regular
    /// file, or "" (not logged) when none does. A name that would escape the
    /// search paths is refused and logged ("refused file name: ..."); an
    /// entry that cannot be used (a directory, a FIFO, a link that leads
    /// nowhere or out of its search path) is passed over.
    std::string fullPathForFilename(const std::string& name) const;
    /// Why `name` is passed over where a search path holds something under
    /// it ("DIR: a link that leads nowhere"); "" when nothing is in the way.
    std::string unusableEntry(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    /// The whole file; false (output emptied, nothing logged) when it is
    /// missing, not a regular file or unreadable.
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& bytes);
    static bool readTextFile(const std::string& fullPath, std::string& text);
    /// Writes to a unique temporary name beside `fullPath`, syncs it and
    /// renames it over, so a reader never sees a half-written file. False,
    /// logged, on any failure (the old file then stays as it was).
    /// Writes all of `size` bytes to an open descriptor, retrying after
    /// interruptions; false on an error.
    static bool writeAll(int fd, const void* data, size_t size);
    static bool writeFileAtomically(const std::string& fullPath, const void* data, size_t size);
    /// writeFileAtomically without a log line or the observer (the reason goes
    /// to `error`): safe off the main thread, which then calls noteFileWritten.
    static bool replaceFileContents(const std::string& fullPath, const void* data, size_t size,
                                    std::string& error);
    static void noteFileWritten(const std::string& fullPath);

    /// Told the full path of each file writeFileAtomically has completed
    /// (replay traces); an empty function removes it.
    using WriteObserver = std::function<void(const std::string& fullPath)>;
    static void setWriteObserver(WriteObserver observer);

    /// Removes what a killed writeFileAtomically left behind in `directory`
    /// (files named "NAME.tmp.XXXXXX"); how many it removed.
    static int removeStaleTemporaries(const std::string& directory);

private:
    std::string _writablePath = "./";
    std::vector<std::string> _searchPaths;
};

}  // namespace engine
