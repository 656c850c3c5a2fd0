/*
 * Turns a JSON name and an atlas name into shared skeleton data. The JSON is resolved and read
 * first, then the atlas with its page textures, and both go to the JSON reader. A JSON file that
 * cannot be found leads to the catalog's placeholder, while one that is found but unreadable gives
 * empty data. A missing atlas still lets the skeleton load, but a malformed one does not.
 */
#include "engine/skeleton/SkeletonDataLoader.h"

#include <cmath>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/PlaceholderSkeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {
namespace {

std::shared_ptr<const SkeletonData> emptyData(const std::string& name) {
    return std::make_shared<SkeletonData>(name);
}

std::string directoryOf(const std::string& name) {
    // The slash is kept, so a page name can be appended directly: "ui/hero.atlas" gives "ui/", and
    // "hero.atlas" gives an empty string.
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::shared_ptr<const SkeletonData> makePlaceholder(const std::string& jsonName,
                                                    const std::string& atlasName, float scale) {
    AssetCatalog& catalog = AssetCatalog::instance();
    const CatalogEntry* entry = catalog.find(jsonName);
    if (!entry) {
        log("%s: file not found", jsonName.c_str());
        return emptyData(jsonName);
    }
    // A listed name of another kind gets no placeholder, because the entry does not describe a
    // skeleton.
    if (entry->kind != AssetKind::Skeleton) {
        log("%s: file not found, and the catalog does not list it as a skeleton", jsonName.c_str());
        return emptyData(jsonName);
    }
    // Asked only so that an atlas name missing from the catalog is noted.
    catalog.find(atlasName);
    return makePlaceholderSkeleton(*entry, scale);
}

}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonName,
                                                     const std::string& atlasName, float scale) {
    // Written as a negated comparison so that NaN is caught along with zero and negative scales;
    // infinity needs the second test.
    if (!(scale > 0) || !std::isfinite(scale)) {
        log("%s: scale %g cannot be used; loading at 1", jsonName.c_str(), double(scale));
        scale = 1;
    }
    FileUtils& files = FileUtils::instance();
    const std::string jsonPath = files.fullPathForFilename(jsonName);
    if (jsonPath.empty())
        return makePlaceholder(jsonName, atlasName, scale);

    std::string json;
    if (!FileUtils::readTextFile(jsonPath, json)) {
        log("%s: cannot be read", jsonName.c_str());
        return emptyData(jsonName);
    }

    // Stays null when the atlas is missing, and is passed on to the JSON reader like that.
    std::shared_ptr<const Atlas> atlas;
    const std::string atlasPath = files.fullPathForFilename(atlasName);
    std::string atlasText;
    // The path is tested first, so reading is tried only for a file that was found. Either failure
    // is logged as not found.
    if (atlasPath.empty() || !FileUtils::readTextFile(atlasPath, atlasText)) {
        log("%s: atlas %s not found; its attachments draw nothing", jsonName.c_str(),
            atlasName.c_str());
    } else {
        // Page pictures sit beside the atlas; a page name may not climb out.
        const std::string directory = directoryOf(atlasName);
        // Holds references to locals of this block, so it must not be kept beyond it. For
        // "ui/hero.atlas", page "a.png" is requested as "ui/a.png"; a refused page yields a null
        // texture.
        const auto loadPage = [&](const std::string& page) -> Texture2D* {
            if (!FileUtils::isSafeRelativeName(page)) {
                // The page name comes from the atlas text, so it is escaped before it reaches the
                // log.
                log("%s: page '%s' leaves the asset folders; refused", atlasName.c_str(),
                    escapedText(page).c_str());
                return nullptr;
            }
            return TextureCache::instance().addImage(directory + page);
        };
        atlas = AtlasReader::read(atlasText, atlasName, loadPage);
        if (!atlas) {
            log("%s: its atlas %s is malformed; the skeleton is left empty", jsonName.c_str(),
                atlasName.c_str());
            return emptyData(jsonName);
        }
    }
    return SkeletonJsonReader::read(json, jsonName, std::move(atlas), scale);
}

}  // namespace engine
