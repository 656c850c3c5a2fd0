#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A place the game's asset files come from besides the search paths: a
/// folder on the desktop, the app package on the phone. A source hands out a
/// location for each name it holds; FileUtils passes that location back to
/// `read` when the location is one the source `owns` (files outside the file
/// system), and reads it as an ordinary file otherwise.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    /// The location of `name` (a safe relative name), or "" when the source lacks it.
    virtual std::string locate(const std::string& name) const = 0;
    /// True for a location only this source can read (no file system path).
    virtual bool owns(const std::string& location) const = 0;
    /// The whole file at an owned location; false (bytes emptied) when unreadable.
    virtual bool read(const std::string& location, std::vector<uint8_t>& bytes) const = 0;
};

/// The regular files of one directory tree; its locations are plain paths.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::string directory);

    std::string locate(const std::string& name) const override;
    bool owns(const std::string&) const override { return false; }
    bool read(const std::string& location, std::vector<uint8_t>& bytes) const override;

    const std::string& getDirectory() const { return _directory; }

private:
    std::string _directory;  ///< ends with '/'
};

/// The process-wide sources FileUtils consults, in the order they were
/// added, after its search paths. Main thread only.
class AssetSources {
public:
    static void add(std::unique_ptr<AssetSource> source);
    static void clear();

    /// The first location any source gives for `name`, or "".
    static std::string locate(const std::string& name);
    /// The source that owns `location`, or null (an ordinary file).
    static const AssetSource* ownerOf(const std::string& location);
};

}  // namespace engine
