/*
 * Walks the catalog, finds each asset inside the pack and reads it as its kind demands, sorting
 * the results into missing, unreadable and wrong-sized. While doing so it collects the catalog
 * names and the files that atlases and particle files refer to in one set. A second walk, over the
 * pack's directory, lists the files that are not in that set, so it has to come after the first.
 * Those leftovers are then compared with the missing names to give hints. The helpers return a
 * reason as text, and an empty text means that no problem was found.
 */
#include "app/AssetPackChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/ParticleCache.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace tendwell::app {
namespace {

namespace fs = std::filesystem;

using Lookup = engine::FileUtils::Lookup;

/// Where `name` is inside the pack `root` (canonical, ending in '/'), without
/// letting a link or a ".." carry it outside.
Lookup locate(const std::string& root, const std::string& name, std::string& fullPath,
              std::string& problem) {
    return engine::FileUtils::lookUpInside(root, name, fullPath, problem);
}

// Keeps the slash, so a file name can be appended directly: "ui/title.atlas" gives "ui/", and a
// name without a folder gives "".
std::string directoryOf(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// Unlike directoryOf(), this also splits at a backslash, so "ui\Play.png" gives "Play.png".
std::string baseNameOf(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

/// Collects the engine's log lines while it lives (the readers explain
/// themselves there) and keeps them off the console.
class LogCapture {
public:
    // The sink holds a pointer to this object. That is why copying is ruled out and the destructor
    // has to remove it.
    LogCapture() {
        _sink = engine::addLogSink([this](const std::string& line) { _lines.push_back(line); });
    }
    ~LogCapture() { engine::removeLogSink(_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The first line captured, or `fallback`.
    std::string firstOr(const std::string& fallback) const {
        return _lines.empty() ? fallback : _lines.front();
    }

private:
    int _sink = 0;
    std::vector<std::string> _lines;
};

// Writes `size` only when the picture decodes; on failure the caller's value stays as it was.
std::string pictureProblem(const std::vector<uint8_t>& bytes, engine::Size& size) {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (!engine::decodePng(bytes.data(), bytes.size(), width, height, pixels, error)) {
        return "not a readable PNG: " + error;
    }
    size = engine::Size(float(width), float(height));
    return "";
}

std::string lowercase(std::string text) {
    // Works byte by byte. The unsigned parameter matters, as std::tolower is undefined for
    // negative values, which bytes from 0x80 up would be in a signed char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t offset = 0) {
    const size_t length = std::strlen(magic);
    // The length is tested first, so a file shorter than the mark is a plain mismatch and memcmp
    // stays within the bytes.
    return bytes.size() >= offset + length &&
           std::memcmp(bytes.data() + offset, magic, length) == 0;
}

std::string soundProblem(const std::vector<uint8_t>& bytes) {
    // An MPEG audio frame starts with eleven set bits: a byte 0xFF, then three more at the top of
    // the next. For 0xFF 0xFB, 0xFB & 0xE0 is 0xE0, so it matches. Only the opening bytes are
    // looked at; the sound itself is not decoded.
    const bool mp3Frame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
    // Bytes 4 to 7 of a RIFF file hold its length, so the form name is looked for at offset 8.
    const bool wave = startsWith(bytes, "RIFF") && startsWith(bytes, "WAVE", 8);
    if (startsWith(bytes, "ID3") || mp3Frame || startsWith(bytes, "OggS") || wave) {
        return "";
    }
    return "not an mp3, ogg or wav file";
}

}  // namespace

AssetPackChecker::AssetPackChecker(const engine::AssetCatalog& catalog) : _catalog(catalog) {}

// Lets the atlas reader parse the text and ask for its pages through loadPage, which notes each
// page's name and first failure on the way. A parse failure is reported ahead of a page failure.
std::string AssetPackChecker::atlasProblem(const engine::CatalogEntry& entry,
                                           const std::string& text, const std::string& root,
                                           std::set<std::string>& referenced) {
    // Page pictures sit beside the atlas.
    const std::string directory = directoryOf(entry.name);
    std::string pageProblem;
    const auto loadPage = [&](const std::string& page) -> engine::Texture2D* {
        const std::string name = directory + page;
        // Noted before the lookup, so a page that turns out to be broken is still not listed as a
        // file outside the catalog.
        referenced.insert(name);
        std::string fullPath;
        std::string problem;
        const Lookup found = locate(root, name, fullPath, problem);
        std::vector<uint8_t> bytes;
        // A refused lookup matches none of these branches and keeps the reason that locate() gave.
        if (found == Lookup::Missing) {
            problem = "missing";
        } else if (found == Lookup::Found && !engine::FileUtils::readFile(fullPath, bytes)) {
            problem = "cannot be read";
        } else if (found == Lookup::Found) {
            int width = 0;
            int height = 0;
            std::vector<uint8_t> pixels;
            std::string error;
            if (engine::decodePng(bytes.data(), bytes.size(), width, height, pixels, error)) {
                return engine::Texture2D::createWithPixels(width, height, std::move(pixels));
            }
            problem = "not a readable PNG: " + error;
        }
        // Only the first failing page is reported; later ones do not overwrite it.
        if (pageProblem.empty()) {
            pageProblem = "page " + engine::escapedText(name) + ": " + problem;
        }
        return nullptr;
    };
    // Has to exist before the reader runs, because the reader's first log line becomes the reason
    // when no atlas comes back.
    LogCapture capture;
    const std::shared_ptr<engine::Atlas> atlas =
        engine::AtlasReader::read(text, entry.name, loadPage);
    if (!atlas) {
        return capture.firstOr("not a readable atlas");
    }
    return pageProblem;
}

// Reads the whole file once and passes the bytes to the check for its kind. `pictureSize` is
// filled in for pictures alone.
std::string AssetPackChecker::problemWith(const engine::CatalogEntry& entry,
                                          const std::string& fullPath, const std::string& root,
                                          std::set<std::string>& referenced,
                                          engine::Size& pictureSize) {
    std::vector<uint8_t> bytes;
    if (!engine::FileUtils::readFile(fullPath, bytes)) {
        return "cannot be read";
    }
    switch (entry.kind) {
        case engine::AssetKind::Picture:
            return pictureProblem(bytes, pictureSize);
        case engine::AssetKind::Sound:
            return soundProblem(bytes);
        case engine::AssetKind::Atlas:
            return atlasProblem(entry, std::string(bytes.begin(), bytes.end()), root, referenced);
        case engine::AssetKind::Skeleton: {
            LogCapture capture;
            const auto data = engine::SkeletonJsonReader::read(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                entry.name, nullptr, 1.0f);
            // The null test comes first, so isEmpty() is asked only of a skeleton that was read.
            // One that parses but is empty also counts as unreadable.
            return data && !data->isEmpty() ? "" : capture.firstOr("not a readable skeleton");
        }
        case engine::AssetKind::Particle: {
            engine::ParticleConfig config;
            std::string error;
            if (!engine::ParticleConfig::fromBytes(bytes.data(), bytes.size(), config, error)) {
                return "not a readable particle file: " + error;
            }
            // As the engine does: a picture file in the pack wins, else the
            // embedded picture must decode.
            bool hasPictureFile = false;
            // The loop does not stop at the first hit: every candidate name must reach
            // `referenced`, or a picture under a later name would be listed as outside the
            // catalog. Here a picture only has to be found; it is not decoded.
            for (const std::string& candidate :
                 engine::particleTextureCandidates(config, entry.name)) {
                referenced.insert(candidate);
                std::string picturePath;
                std::string problem;
                if (locate(root, candidate, picturePath, problem) == Lookup::Found) {
                    hasPictureFile = true;
                }
            }
            // Without a picture file and without embedded data there is nothing to decode, and the
            // particle file passes.
            if (!hasPictureFile && !config.textureImageData.empty()) {
                int width = 0;
                int height = 0;
                std::vector<uint8_t> pixels;
                if (!engine::decodeEmbeddedImage(config.textureImageData, width, height, pixels,
                                                 error)) {
                    return "not a readable particle file: " + error;
                }
            }
            return "";
        }
    }
    return "";
}

AssetPackReport AssetPackChecker::check(const std::string& packDirectory) const {
    AssetPackReport report;
    std::error_code error;
    const fs::path root = fs::canonical(packDirectory, error);
    // canonical() needs an existing path, so a wrong directory sets the error; a path to a plain
    // file is caught by the second test.
    if (error || !fs::is_directory(root, error)) {
        report.unreadable.push_back(AssetProblem{packDirectory, "not a directory"});
        return report;
    }
    const std::string rootPrefix = root.string() + "/";

    // Starts as the catalog's names and grows with the files that assets refer to, since
    // problemWith() gets it as `referenced`.
    std::set<std::string> known;
    const std::vector<const engine::CatalogEntry*> entries = _catalog.entries();
    report.catalogSize = entries.size();
    for (const engine::CatalogEntry* entry : entries) {
        known.insert(entry->name);
        std::string fullPath;
        std::string problem;
        switch (locate(rootPrefix, entry->name, fullPath, problem)) {
            case Lookup::Missing:
                report.missing.push_back(entry->name);
                break;
            case Lookup::Refused:
                report.unreadable.push_back(AssetProblem{entry->name, problem});
                break;
            case Lookup::Found: {
                engine::Size size;
                problem = problemWith(*entry, fullPath, rootPrefix, known, size);
                if (!problem.empty()) {
                    // The size is compared only for a picture that decoded, so no asset is both
                    // unreadable and of the wrong size through this loop.
                    report.unreadable.push_back(AssetProblem{entry->name, problem});
                } else if (entry->kind == engine::AssetKind::Picture && !(size == entry->size)) {
                    report.wrongSize.push_back(WrongSize{entry->name, entry->size, size});
                }
                break;
            }
        }
    }
    // Atlas pages were decoded into autoreleased textures.
    engine::AutoreleasePool::instance().drain();

    // Directory links are listed, not entered: the walk stays inside the pack.
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        // is_directory() looks through links, so a link to a folder passes the first test and
        // needs the second one to be listed as a file.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            continue;
        }
        // Lexically: resolving links here would name their targets, not the pack's files.
        files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // The order of a directory walk is unspecified; sorting makes the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        if (known.count(file) == 0) {
            report.notInCatalog.push_back(file);
        }
    }
    // Only leftover files can be hints: a file the catalog already names is an asset of its own.
    addHints(report, report.notInCatalog);
    return report;
}

void AssetPackChecker::addHints(AssetPackReport& report, const std::vector<std::string>& files) {
    // The game looks names up exactly: a file that differs only in letter
    // case, or that sits in another folder, is never found.
    for (const std::string& name : report.missing) {
        const std::string lowerName = lowercase(name);
        const std::string lowerBase = lowercase(baseNameOf(name));
        for (const std::string& file : files) {
            // The whole path is compared first, so a file gets one reason at most per name. With
            // "ui/Play.png" missing, "ui/play.png" is a matter of letter case, while "Play.png" or
            // "art/play.png" counts as another folder. A missing name can collect several hints.
            if (lowercase(file) == lowerName) {
                report.hints.push_back(NameHint{name, file, NameHint::Reason::LetterCase});
            } else if (lowercase(baseNameOf(file)) == lowerBase) {
                report.hints.push_back(NameHint{name, file, NameHint::Reason::SubFolder});
            }
        }
    }
}

}  // namespace tendwell::app
