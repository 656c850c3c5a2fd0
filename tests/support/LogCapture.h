/*
 * Registers a log sink that appends lines to a vector, and unregisters it on destruction.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

/// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture()
        : _handle(addLogSink([this](const std::string& line) { _lines.push_back(line); })) {}
    ~LogCapture() { removeLogSink(_handle); }
    // The sink captures `this`, and a copy would remove the same handle twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    /// How many lines contain `fragment`.
    int count(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : _lines) {
            // Adds at most one per line, however often `fragment` repeats.
            n += line.find(fragment) != std::string::npos;
        }
        return n;
    }
    void clear() { _lines.clear(); }

private:
    // Declared before `_handle`, so it exists before the sink can append.
    std::vector<std::string> _lines;
    int _handle;
};

}  // namespace engine::testing
