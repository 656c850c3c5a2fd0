#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextHandle = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logLine(const std::string& line) {
    LogState& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // Copy: a sink may add or remove sinks while it runs.
    std::vector<LogSink> sinks;
    sinks.reserve(s.sinks.size());
    for (auto& [handle, sink] : s.sinks)
        sinks.push_back(sink);
    for (auto& sink : sinks)
        sink(line);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);
    // One call is one line: a trailing newline in the format is not a second line.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    logLine(line);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    const int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void removeLogSink(int handle) {
    state().sinks.erase(handle);
}

void setLogToStderr(bool enabled) {
    state().toStderr = enabled;
}

}  // namespace engine
