#include "engine/base/LogFile.h"

#include "engine/base/Log.h"

namespace engine {

LogFile::LogFile(const std::string& path) : _path(path), _file(std::fopen(path.c_str(), "w")) {
    if (_file == nullptr) {
        return;
    }
    _sink = addLogSink([file = _file](const std::string& line) {
        std::fprintf(file, "%s\n", line.c_str());
        // A crash should not take the last lines with it.
        std::fflush(file);
    });
}

LogFile::~LogFile() {
    if (_file == nullptr) {
        return;
    }
    removeLogSink(_sink);
    std::fclose(_file);
}

}  // namespace engine
