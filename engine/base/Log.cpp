/*
 * Turns each log call into one line of text and hands it to writeLine, which prints it to standard
 * error when the two switches allow and then calls the registered sinks. The printf-style calls go
 * through formatLine first; the others pass their text on unchanged. Sinks and switches live in
 * one LogState shared by the whole process.
 */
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
    bool stderrShowsEverything = true;
};

LogState& state() {
    // Built on first call, so code that runs during static initialization can already log.
    static LogState s;
    return s;
}

void writeLine(const std::string& line, bool warning) {
    LogState& s = state();
    if (s.toStderr && (warning || s.stderrShowsEverything)) {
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

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This pass only measures. It uses up the copy, because a va_list cannot be read twice and the
    // second pass still needs args.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is for the terminating null: "abc" has length 3 and passes 4.
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    // One call is one line: a trailing newline in the format is not a second line.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

}  // namespace

void logLine(const std::string& line) {
    writeLine(line, false);
}

void logWarningLine(const std::string& line) {
    writeLine(line, true);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    writeLine(line, false);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    writeLine(line, true);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    // Handles count up and are not reused, so removing an old handle cannot hit a newer sink.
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

void setStderrShowsEverything(bool everything) {
    state().stderrShowsEverything = everything;
}

}  // namespace engine
