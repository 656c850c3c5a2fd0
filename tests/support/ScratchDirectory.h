#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace engine::testing {

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the test ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            _path = base / ("tendwell-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(_path));
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    /// The directory, without a trailing '/'.
    std::string path() const { return _path.string(); }
    /// `relative` inside the directory.
    std::string operator/(const std::string& relative) const { return (_path / relative).string(); }

    /// Writes `content` to `relative`, creating folders on the way; returns its full path.
    std::string write(const std::string& relative, const std::string& content) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(_path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// Names of the entries directly inside `relative`, sorted.
    std::vector<std::string> list(const std::string& relative = ".") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path / relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

}  // namespace engine::testing
