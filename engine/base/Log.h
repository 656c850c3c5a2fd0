#pragma once

#include <functional>
#include <string>

namespace engine {

/// Writes one printf-formatted line (no trailing newline needed) to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The same for something the person at the terminal should see (a file
/// that cannot be read, an asset the catalog lacks). The line itself reads
/// the same as any other; only the terminal treats it differently.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes one line to the log without formatting.
void logLine(const std::string& line);
void logWarningLine(const std::string& line);

/// Receives every log line. Several sinks may listen at once (the console,
/// a replay trace, a test capture); each returns a handle for removal.
using LogSink = std::function<void(const std::string& line)>;
int addLogSink(LogSink sink);
void removeLogSink(int handle);

/// Whether lines also go to standard error (on by default).
void setLogToStderr(bool enabled);
/// Whether standard error shows every line (the default) or only warnings;
/// the sinks hear every line either way.
void setStderrShowsEverything(bool everything);

}  // namespace engine
