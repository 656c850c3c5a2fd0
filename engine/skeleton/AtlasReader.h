#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

/// Reads the text atlas format: blocks of a page name with its settings
/// (size, format, filter, repeat, pma), each followed by its regions
/// (rotate, xy, size, orig, offset, index, or the newer bounds and
/// offsets). Blocks are separated by blank lines.
class AtlasReader {
public:
    /// Returns the texture for a page name (not retained by the caller), or
    /// null when there is none.
    using PageLoader = std::function<Texture2D*(const std::string& pageName)>;

    /// The atlas described by `text`, or null when it is malformed; every
    /// problem is logged as "origin: what was wrong". Pages whose picture
    /// does not load are kept without texture (logged).
    static std::shared_ptr<Atlas> read(std::string_view text, const std::string& origin,
                                       const PageLoader& loadPage);
};

}  // namespace engine
