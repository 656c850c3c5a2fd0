#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class AssetCatalog;
struct CatalogEntry;
}  // namespace engine

namespace tendwell::app {

/// A catalog asset that is in the pack but cannot be used, and why.
struct AssetProblem {
    std::string name;
    std::string reason;
};

/// What checking an asset pack found, each list in catalog (or file) order.
struct AssetPackReport {
    size_t catalogSize = 0;
    std::vector<std::string> missing;
    std::vector<AssetProblem> unreadable;
    /// Files of the pack that neither the catalog nor a catalog asset names.
    std::vector<std::string> notInCatalog;

    bool isComplete() const { return missing.empty() && unreadable.empty(); }
};

/// Compares an asset pack (a directory; names are paths relative to it)
/// with a catalog: every catalog asset must be present and readable as its
/// kind (pictures decode, skeletons and particle files parse, atlases parse
/// and their page pictures decode, sounds are mp3, ogg or wav). Files that
/// link out of the pack count as unreadable, and the walk never follows a
/// link out of it.
class AssetPackChecker {
public:
    explicit AssetPackChecker(const engine::AssetCatalog& catalog);

    AssetPackReport check(const std::string& packDirectory) const;

private:
    /// Why `entry` in the pack cannot be used, or "" when it can. Files the
    /// asset refers to (atlas pages, particle textures) go into `referenced`.
    /// `root` is the pack's canonical path ending with '/'.
    static std::string problemWith(const engine::CatalogEntry& entry, const std::string& fullPath,
                                   const std::string& root, std::set<std::string>& referenced);
    static std::string atlasProblem(const engine::CatalogEntry& entry, const std::string& text,
                                    const std::string& root, std::set<std::string>& referenced);

    const engine::AssetCatalog& _catalog;
};

}  // namespace tendwell::app
