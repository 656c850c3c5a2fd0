#pragma once

#include <string>

namespace tendwell::app {

/// A fresh private directory under the system's temporary directory
/// ($TMPDIR when set) or under a given one, removed with everything in it on
/// destruction.
class TemporaryDirectory {
public:
    /// `prefix` starts the directory's name; it is made in `parent` unless
    /// that is empty. Check `isValid`.
    explicit TemporaryDirectory(const std::string& prefix, const std::string& parent = "");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    bool isValid() const { return !_path.empty(); }
    /// The directory, ending with '/'; "" when it could not be created.
    const std::string& getPath() const { return _path; }

private:
    std::string _path;
};

}  // namespace tendwell::app
