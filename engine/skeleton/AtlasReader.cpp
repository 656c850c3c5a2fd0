/*
 * Parses atlas text line by line into an Atlas. The parser's main loop takes a name line as a page
 * at the start of a block and as a region after that, then hands over to a reader that consumes
 * the settings below it. That reader finds its end only by reading one line too far, so the line
 * is kept pending and served again to the main loop. Format errors are thrown from any depth and
 * become a log line and a null result at the single public entry point.
 */
#include "engine/skeleton/AtlasReader.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"

namespace engine {
namespace {

// Limits that no real atlas comes near; they keep hostile files from
// making us allocate or loop without end.
constexpr int kMaxPageSide = 65536;
constexpr size_t kMaxRegions = 100000;
constexpr size_t kMaxPages = 1000;

// Thrown for malformed input and caught in AtlasReader::read, so it does not reach callers.
struct AtlasFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Stripping the carriage return lets files with Windows line ends parse the same. Line feeds need
// no handling because nextLine has already split on them.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// One "key: value, value" line.
struct Entry {
    // Key and values are views into the atlas text, so whatever must outlast the parse is copied
    // into a string.
    std::string_view key;
    std::vector<std::string_view> values;

    // The whole value must be a decimal integer: "12px", "1.5" and an empty value are all
    // rejected, as is a number too large for int.
    int integer(size_t i) const {
        if (i >= values.size())
            throw AtlasFormatError("'" + escapedText(key) + "' needs more values");
        int value = 0;
        const std::string_view text = values[i];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            throw AtlasFormatError("'" + escapedText(key) + "' has a bad number '" +
                                   escapedText(text) + "'");
        }
        return value;
    }
    // Unlike integer(), a missing value is not an error here and reads as empty text.
    std::string_view text(size_t i) const { return i < values.size() ? values[i] : ""; }
};

// Returns false for a line without a colon, which is how names are told from settings. "xy: 2, 4"
// gives the key "xy" and the values "2" and "4"; "xy:" still gives one value, an empty one.
bool parseEntry(std::string_view line, Entry& entry) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    entry.key = trim(line.substr(0, colon));
    entry.values.clear();
    std::string_view rest = line.substr(colon + 1);
    while (true) {
        const size_t comma = rest.find(',');
        // Without a further comma the count is npos, and substr then takes all that is left.
        entry.values.push_back(trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return true;
}

// Good for one run, since the read position only moves forward. It keeps references to the origin
// and the loader, which must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& origin, const AtlasReader::PageLoader& load)
        : _text(text), _origin(origin), _loadPage(load) {}

    std::shared_ptr<Atlas> run() {
        auto atlas = std::make_shared<Atlas>(_origin);
        bool inPage = false;
        std::string_view line;
        while (nextLine(line)) {
            // A blank line makes the next name a page; several in a row have no further effect.
            if (line.empty()) {
                inPage = false;
                continue;
            }
            // Settings are read right after their name, so one seen here
            // has lost its name line.
            Entry entry;
            if (parseEntry(line, entry)) {
                throw AtlasFormatError("setting '" + escapedText(entry.key) + "' without a name");
            }
            if (!inPage) {
                readPage(*atlas, std::string(line));
                inPage = true;
            } else {
                readRegion(*atlas, std::string(line));
            }
        }
        if (atlas->getPages().empty())
            throw AtlasFormatError("no pages");
        return atlas;
    }

    // Counts lines taken from the text, so after a block's settings were read it may already be
    // that of the line behind them.
    size_t lineNumber() const { return _lineNumber; }

private:
    bool nextLine(std::string_view& line) {
        // The pending line was counted when first read, so the line number stays as it is.
        if (_hasPending) {
            line = _pending;
            _hasPending = false;
            return true;
        }
        // A position equal to the size still yields one last empty line, as after a final line
        // feed; only size + 1, set below, marks the end.
        if (_position > _text.size())
            return false;
        const size_t end = _text.find('\n', _position);
        const std::string_view raw = _text.substr(
            _position, end == std::string_view::npos ? std::string_view::npos : end - _position);
        _position = end == std::string_view::npos ? _text.size() + 1 : end + 1;
        ++_lineNumber;
        line = trim(raw);
        return true;
    }

    // Reads the "key: value" lines that follow a name; stops before the
    // first line that is not one.
    template <class Apply>
    void readEntries(Apply&& apply) {
        std::string_view line;
        while (nextLine(line)) {
            Entry entry;
            if (line.empty() || !parseEntry(line, entry)) {
                _pending = line;
                _hasPending = true;
                return;
            }
            apply(entry);
        }
    }

    void readPage(Atlas& atlas, std::string name) {
        if (atlas.getPages().size() >= kMaxPages)
            throw AtlasFormatError("too many pages");
        AtlasPage page;
        page.name = std::move(name);
        readEntries([&](const Entry& e) {
            if (e.key == "size") {
                page.width = e.integer(0);
                page.height = e.integer(1);
                if (page.width < 0 || page.height < 0 || page.width > kMaxPageSide ||
                    page.height > kMaxPageSide) {
                    throw AtlasFormatError("page '" + escapedText(page.name) +
                                           "' has an absurd size");
                }
            } else if (e.key == "format") {
                page.format = std::string(e.text(0));
            } else if (e.key == "filter") {
                // With two filter values the second decides: "Nearest, Linear" counts as linear.
                page.linearFilter = e.text(e.values.size() > 1 ? 1 : 0) != "Nearest";
            } else if (e.key == "repeat") {
                // "xy" sets both directions, while "none" contains neither letter and sets
                // neither.
                page.repeatX = e.text(0).find('x') != std::string_view::npos;
                page.repeatY = e.text(0).find('y') != std::string_view::npos;
            } else if (e.key == "pma") {
                page.premultipliedAlpha = e.text(0) == "true";
            }
            // Other settings (scale, custom values) do not change how we draw.
        });
        // Without a loader the caller wants the layout only.
        page.texture = _loadPage ? _loadPage(page.name) : nullptr;
        if (_loadPage && !page.texture) {
            log("%s: page '%s' has no picture; its regions draw nothing", _origin.c_str(),
                escapedText(page.name).c_str());
        } else if (page.texture && !page.linearFilter) {
            page.texture->setAliasTexParameters();
        }
        atlas.addPage(std::move(page));
    }

    void readRegion(Atlas& atlas, std::string name) {
        if (atlas.getRegions().size() >= kMaxRegions)
            throw AtlasFormatError("too many regions");
        AtlasRegion region;
        region.name = std::move(name);
        // Regions belong to the page read last. run() reads a page before any region, so the index
        // is never negative.
        region.page = int(atlas.getPages().size()) - 1;
        // Settings may come in any order, so what was given is recorded here and judged after the
        // last one.
        bool hasSize = false, hasOriginal = false;
        readEntries([&](const Entry& e) {
            if (e.key == "xy") {
                region.x = e.integer(0);
                region.y = e.integer(1);
            } else if (e.key == "size") {
                region.width = e.integer(0);
                region.height = e.integer(1);
                hasSize = true;
            } else if (e.key == "bounds") {
                region.x = e.integer(0);
                region.y = e.integer(1);
                region.width = e.integer(2);
                region.height = e.integer(3);
                hasSize = true;
            } else if (e.key == "orig") {
                region.originalWidth = e.integer(0);
                region.originalHeight = e.integer(1);
                hasOriginal = true;
            } else if (e.key == "offset") {
                region.offsetX = float(e.integer(0));
                region.offsetY = float(e.integer(1));
            } else if (e.key == "offsets") {
                region.offsetX = float(e.integer(0));
                region.offsetY = float(e.integer(1));
                region.originalWidth = e.integer(2);
                region.originalHeight = e.integer(3);
                hasOriginal = true;
            } else if (e.key == "rotate") {
                region.degrees = readDegrees(e);
            } else if (e.key == "index") {
                region.index = e.integer(0);
            }
            // split, pad and custom values concern other kinds of drawing.
        });
        if (!hasSize)
            throw AtlasFormatError("region '" + escapedText(region.name) + "' has no size");
        // Without an original size the picture counts as untrimmed.
        if (!hasOriginal) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        // Checked before the region is moved into the atlas, so a region that fails is never
        // added.
        checkRegion(atlas.getPages().back(), region);
        atlas.addRegion(std::move(region));
    }

    // Accepts the words "true" for 90 and "false" for 0 besides a number of degrees.
    static int readDegrees(const Entry& e) {
        const std::string_view value = e.text(0);
        if (value == "true")
            return 90;
        if (value == "false")
            return 0;
        const int degrees = e.integer(0);
        if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) {
            throw AtlasFormatError("unsupported rotation " + std::to_string(degrees));
        }
        return degrees;
    }

    static void checkRegion(const AtlasPage& page, const AtlasRegion& r) {
        // Bounding each number first also keeps the sums below from overflowing: they reach at
        // most 131072.
        const auto fits = [](int v) { return v >= 0 && v <= kMaxPageSide; };
        if (!fits(r.x) || !fits(r.y) || !fits(r.width) || !fits(r.height) ||
            !fits(r.originalWidth) || !fits(r.originalHeight)) {
            throw AtlasFormatError("region '" + r.name + "' has an absurd size or position");
        }
        // Width and height describe the upright picture, so a quarter turn swaps them in the page.
        // A 100 x 40 region turned by 90 covers 40 x 100; at x = 10 it ends at 50 and fits a page
        // 60 wide.
        const bool turned = r.degrees == 90 || r.degrees == 270;
        const int areaWidth = turned ? r.height : r.width;
        const int areaHeight = turned ? r.width : r.height;
        // A page side of 0 means the size is unknown, and that side is not checked.
        if ((page.width > 0 && r.x + areaWidth > page.width) ||
            (page.height > 0 && r.y + areaHeight > page.height)) {
            throw AtlasFormatError("region '" + r.name + "' lies outside page '" + page.name + "'");
        }
    }

    std::string_view _text;
    const std::string& _origin;
    const AtlasReader::PageLoader& _loadPage;
    size_t _position = 0;
    size_t _lineNumber = 0;
    // A line read ahead that belongs to the caller.
    std::string_view _pending;
    bool _hasPending = false;
};

}  // namespace

std::shared_ptr<Atlas> AtlasReader::read(std::string_view text, const std::string& origin,
                                         const PageLoader& loadPage) {
    // Declared outside the try block so that the handler can still ask for the line number. Other
    // exceptions, such as one thrown by the loader, pass through to the caller.
    Parser parser(text, origin, loadPage);
    try {
        return parser.run();
    } catch (const AtlasFormatError& error) {
        log("%s: line %zu: %s", origin.c_str(), parser.lineNumber(), error.what());
        return nullptr;
    }
}

}  // namespace engine
