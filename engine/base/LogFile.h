#pragma once

#include <cstdio>
#include <string>

namespace engine {

/// Copies every log line into a file (started afresh), for as long as it
/// lives; the desktop program keeps its log this way.
class LogFile {
public:
    /// Opens `path` for writing; `isOpen` says whether that worked.
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return _file != nullptr; }
    const std::string& getPath() const { return _path; }

private:
    std::string _path;
    std::FILE* _file = nullptr;
    int _sink = 0;
};

}  // namespace engine
