#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Types.h"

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

/// A picture whose size is not the catalog's (the catalog's box decides
/// what a touch hits and how the scenes are laid out).
struct WrongSize {
    std::string name;
    engine::Size expected;
    engine::Size actual;
};

/// A file of the pack that is probably a missing asset under another name.
struct NameHint {
    enum class Reason { LetterCase, SubFolder };
    std::string name;  ///< the missing catalog name
    std::string file;  ///< the pack's file
    Reason reason = Reason::LetterCase;
};

/// What checking an asset pack found, each list in catalog (or file) order.
struct AssetPackReport {
    size_t catalogSize = 0;
    std::vector<std::string> missing;
    std::vector<AssetProblem> unreadable;
    std::vector<WrongSize> wrongSize;
    std::vector<NameHint> hints;
    /// Files of the pack that neither the catalog nor a catalog asset names.
    std::vector<std::string> notInCatalog;

    bool isComplete() const { return missing.empty() && unreadable.empty(); }
    /// Complete, and every picture has the catalog's size.
    bool isRight() const { return isComplete() && wrongSize.empty(); }
};

/// Compares an asset pack (a directory; names are paths relative to it)
/// with a catalog: every catalog asset must be present and readable as its
/// kind (pictures decode, skeletons and particle files parse, atlases parse
/// and their page pictures decode, sounds are mp3, ogg or wav). Files that
/// link out of the pack count as unreadable, and the walk never follows a
/// link out of it. Pictures of another size than the catalog's are noted,
/// and so are files that a missing name matches but for letter case or a
/// sub-folder.
class AssetPackChecker {
public:
    explicit AssetPackChecker(const engine::AssetCatalog& catalog);

    AssetPackReport check(const std::string& packDirectory) const;

private:
    /// Why `entry` in the pack cannot be used, or "" when it can. Files the
    /// asset refers to (atlas pages, particle textures) go into `referenced`.
    /// `root` is the pack's canonical path ending with '/'.
    static std::string problemWith(const engine::CatalogEntry& entry, const std::string& fullPath,
                                   const std::string& root, std::set<std::string>& referenced,
                                   engine::Size& pictureSize);
    /// Hints for the report's missing names among the pack's `files`.
    static void addHints(AssetPackReport& report, const std::vector<std::string>& files);
    static std::string atlasProblem(const engine::CatalogEntry& entry, const std::string& text,
                                    const std::string& root, std::set<std::string>& referenced);

    const engine::AssetCatalog& _catalog;
};

}  // namespace tendwell::app
