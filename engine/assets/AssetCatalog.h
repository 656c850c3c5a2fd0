#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

enum class AssetKind { Picture, Skeleton, Atlas, Particle, Sound };
/// The kind as the catalog spells it: "picture", "sound", ...
const char* assetKindName(AssetKind kind);
/// Frame: a rectangular border around a transparent window (picture frames, mirrors).
/// The stand-in's look. A glow is a faint ellipse, for light and shine the real
/// pictures draw half-transparent over what they light.
enum class PlaceholderShape { Rectangle, RoundedRectangle, Ellipse, Frame, Glow };

struct CatalogAnimation {
    std::string name;
    float duration = 0;
};

/// One asset name the game loads, with what stands in when the file is absent.
struct CatalogEntry {
    std::string name;
    AssetKind kind = AssetKind::Picture;
    Size size;                                             ///< pictures and skeletons
    PlaceholderShape shape = PlaceholderShape::Rectangle;  ///< pictures
    std::vector<std::string> slots;                        ///< skeletons
    std::vector<CatalogAnimation> animations;              ///< skeletons
    std::string style;                                     ///< particles: "ring" or "burst"
    float duration = 0;  ///< sounds: placeholder length in seconds
};

/// Every asset name the game may load. Lookups of a name that is not in the
/// catalog are remembered, so tests can assert that a run asked for none.
///
/// Catalog text has one asset a line; '#' starts a comment, blank lines are
/// ignored, fields are separated by blanks (a name holding blanks is written
/// in double quotes, e.g. "Camera Flashing.mp3"):
///   picture  NAME WxH [rect|rounded|ellipse|frame] (default rect)
///   sound    NAME [SECONDS]                       (placeholder length)
///   particle NAME [ring|burst]                    (default burst)
///   atlas    NAME
///   skeleton NAME WxH [slots=A,B,...] [anims=NAME:SECONDS,...]
/// A name listed again with the same kind replaces the earlier entry; with a
/// different kind the line is malformed.
///
/// A section opens with a banner between two lines starting "# ---"; a line
/// "# Scenes: NAME ..." in the banner names the scene classes that load the
/// section's assets, so that a scene's pictures can be loaded before it is
/// first built.
class AssetCatalog {
public:
    static AssetCatalog& instance();
    AssetCatalog();

    /// Reads a catalog file (adds to what is loaded). False, logged, when the
    /// file is missing or a line is malformed.
    bool loadFile(const std::string& path);
    /// Parses catalog text; `origin` names it in messages.
    bool loadText(const std::string& text, const std::string& origin);
    /// Loads the catalog that ships with the game, once (again after `clear`
    /// or a new `setBuiltInPath`).
    void loadBuiltIn();
    /// Replaces the shipped catalog's path (by default catalog.txt of the
    /// source tree's asset directory).
    void setBuiltInPath(const std::string& path);
    const std::string& getBuiltInPath() const { return _builtInPath; }
    /// Forgets every entry and every unknown name.
    void clear();

    /// The entry, or null. A null result for a name not in the catalog logs
    /// a warning and is remembered in `unknownNames`.
    const CatalogEntry* find(const std::string& name);
    /// The entry without noting an unknown name.
    const CatalogEntry* peek(const std::string& name) const;
    const std::vector<std::string>& unknownNames() const { return _unknown; }
    void clearUnknownNames() { _unknown.clear(); }
    /// Every entry in the order of first listing.
    std::vector<const CatalogEntry*> entries() const;
    /// The entries of the sections whose banner names `scene`, in the order
    /// listed; empty for a scene no banner names.
    std::vector<const CatalogEntry*> entriesOfScene(const std::string& scene) const;

private:
    /// Adds the asset of one line; false with `error` set when it is malformed.
    bool addLine(const std::string& line, std::string& error);

    std::string _builtInPath;
    std::unordered_map<std::string, CatalogEntry> _entries;
    std::vector<std::string> _order;
    std::unordered_map<std::string, std::vector<std::string>> _sceneAssets;
    std::vector<std::string> _unknown;
    bool _builtInLoaded = false;
};

}  // namespace engine
