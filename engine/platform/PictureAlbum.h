#pragma once

#include <ctime>
#include <string>

namespace engine {

/// A folder that pictures are copied into under names made from the time
/// ("Tendwell-20261223-014501.png"), never replacing a file already there.
class PictureAlbum {
public:
    explicit PictureAlbum(std::string folder);

    const std::string& getFolder() const { return _folder; }

    /// Copies the file at `sourcePath` into the folder (created when missing)
    /// under the name for `when`, local time; when that name is taken, with
    /// "-2", "-3", ... before the extension. The full path of the new file,
    /// or "" (logged) when the source is unreadable or nothing could be written.
    std::string addCopyOf(const std::string& sourcePath, std::time_t when) const;

    /// The file name of the `attempt`-th try (1 = no suffix) for `when`.
    static std::string nameFor(std::time_t when, int attempt);

private:
    std::string _folder;
};

}  // namespace engine
