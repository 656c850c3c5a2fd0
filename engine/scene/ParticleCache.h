#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleConfig.h"

namespace engine {

/// A particle file as read once: its definition and its picture, shared by
/// every system made from it.
struct ParticleDefinition {
    /// False for a file that cannot be read or parsed, or whose embedded
    /// picture is corrupt (`error` says why).
    bool usable = false;
    ParticleConfig config;
    /// Null draws soft dots.
    RefPtr<Texture2D> texture;
    std::string error;
};

/// The names a particle file's picture file is looked up under, in order:
/// beside the file, then by its bare name (designer tools may store the
/// path of the author's machine; only the file name means anything here).
/// None when the file names no picture.
std::vector<std::string> particleTextureCandidates(const ParticleConfig& config,
                                                   const std::string& plistName);

/// Particle files by path, each read, parsed and its picture decoded once,
/// as pictures are by the texture cache (a scene that shows the same effect
/// on thirty targets reads it once). A file changed on disk is read again.
class ParticleCache {
public:
    static ParticleCache& instance();

    /// The definition of `plistName` (the name the game asked for, which
    /// places a picture beside it) found at `fullPath`.
    const ParticleDefinition& load(const std::string& plistName, const std::string& fullPath);
    void removeAll() { _definitions.clear(); }
    size_t size() const { return _definitions.size(); }

private:
    struct Entry {
        uintmax_t size = 0;
        int64_t modified = 0;
        ParticleDefinition definition;
    };
    std::unordered_map<std::string, Entry> _definitions;
};

}  // namespace engine
