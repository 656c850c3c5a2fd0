#pragma once

#include <cstdio>
#include <string>

namespace engine {
class HeadlessAudio;
class HeadlessHostBridge;
struct AudioCall;
struct HostRequest;
}  // namespace engine

namespace tendwell::app {

/// Writes what a headless run did, one line per event, each starting with
/// the engine time in seconds (three decimals):
///   scene NAME                     a scene became the running one
///   log TEXT                       a log line
///   sound play FILE id=N loop=0|1  sound stop N, sound stopall,
///                                  sound pause, sound resume
///   music play FILE                music stop, music pause, music resume
///   volume effects V               volume music V (two decimals)
///   host METHOD                    a request to the host
///   file NAME                      a file written into the writable
///                                  directory (NAME relative to it)
class TraceRecorder {
public:
    /// Writes into `out`, which must outlive the recorder (not closed).
    explicit TraceRecorder(std::FILE* out);
    /// Detaches from everything it listens to.
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /// Listens to the director's scenes, the log, file writes, and the given
    /// audio and host recorders (which must outlive the recorder).
    void attach(engine::HeadlessAudio& audio, engine::HeadlessHostBridge& host);
    void detach();

private:
    void write(double time, const std::string& event);
    void onAudio(const engine::AudioCall& call);
    void onHost(const engine::HostRequest& request);
    void onFileWritten(const std::string& fullPath);

    std::FILE* _out;
    engine::HeadlessAudio* _audio = nullptr;
    engine::HeadlessHostBridge* _host = nullptr;
    int _logSink = 0;
};

}  // namespace tendwell::app
