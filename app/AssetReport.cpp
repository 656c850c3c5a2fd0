/*
 * Turns the result of a pack check into plain text for people or JSON for programs. Both forms
 * first go through groupBySection(), which counts the catalog's assets by section and kind and
 * attaches each problem to its section. They then write the sections in that order, look up the
 * hints for each missing name, and end with the files outside the catalog. The text form leaves
 * out details for a section without problems, while the JSON form writes every field of each
 * section, even when it is empty.
 */
#include "app/AssetReport.h"

#include <cstdio>
#include <map>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/PrintableText.h"

namespace tendwell::app {
namespace {

using engine::AssetKind;

// Sets the order of kinds in both outputs. The text form also adds up its totals over this list,
// so a kind left out here would go uncounted.
constexpr AssetKind kKinds[] = {AssetKind::Picture, AssetKind::Sound, AssetKind::Particle,
                                AssetKind::Atlas, AssetKind::Skeleton};

const char* kindName(AssetKind kind) {
    return engine::assetKindName(kind);
}

// One keeps the bare word; every other count, zero included, takes the plural, which is "es" for
// an atlas and "s" otherwise.
std::string counted(size_t count, AssetKind kind) {
    std::string word = kindName(kind);
    if (count != 1) {
        word += kind == AssetKind::Atlas ? "es" : "s";
    }
    return std::to_string(count) + " " + word;
}

// Fractions are cut off, not rounded: a width of 99.9 prints as 99.
std::string sizeText(const engine::Size& size) {
    return std::to_string(static_cast<int>(size.width)) + "x" +
           std::to_string(static_cast<int>(size.height));
}

// Decides for which missing assets the catalog's size is worth printing.
bool hasSize(AssetKind kind) {
    return kind == AssetKind::Picture || kind == AssetKind::Skeleton;
}

const char* reasonText(NameHint::Reason reason) {
    return reason == NameHint::Reason::LetterCase ? "letter case" : "another folder";
}

/// A JSON string: quotes, backslashes and control characters escaped;
/// bytes that are not UTF-8 become U+FFFD, so the output always parses.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that a byte from 0x80 up is not taken for a negative number and escaped as
        // a control character below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The first byte gives the length of the sequence. A stray continuation byte, 0xC0,
            // 0xC1 or anything above 0xF4 leaves it at 0, which counts as invalid.
            size_t length = 0;
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
            }
            // The length test keeps the loop from reading past the end when the text stops in
            // mid-sequence. Each following byte must have the form 10xxxxxx: for C3 A9, A9 & C0 is
            // 80, so both bytes are copied.
            bool valid = length > 0 && i + length <= text.size();
            for (size_t k = 1; valid && k < length; ++k) {
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            }
            if (valid) {
                out.append(text, i, length);
                // The loop's own ++i takes the last byte of the sequence.
                i += length - 1;
            } else {
                // Just one byte is used up, and the next is judged afresh: a text ending in E2 82
                // gives two replacement characters.
                out += "\\ufffd";
            }
        }
    }
    return out + "\"";
}

/// One section's part of the report.
struct Section {
    std::string name;
    std::map<AssetKind, size_t> counts;
    // These lists point into the catalog and the report and own nothing, so a Section must not
    // outlive either of them.
    std::vector<const engine::CatalogEntry*> missing;
    std::vector<const AssetProblem*> unreadable;
    std::vector<const WrongSize*> wrongSize;

    bool hasProblems() const {
        return !missing.empty() || !unreadable.empty() || !wrongSize.empty();
    }
};

// Sections come out in the order in which the catalog first mentions them, with `indexOf` mapping
// a name to its place in the vector.
std::vector<Section> groupBySection(const AssetPackReport& report,
                                    const engine::AssetCatalog& catalog,
                                    const CatalogSections& sections) {
    std::vector<Section> grouped;
    std::map<std::string, size_t> indexOf;
    for (const engine::CatalogEntry* entry : catalog.entries()) {
        const std::string& name = sections.sectionOf(entry->name);
        // emplace() inserts only a new name, and the size taken before the push is the index the
        // new section is about to get.
        if (indexOf.emplace(name, grouped.size()).second) {
            grouped.push_back(Section{name, {}, {}, {}, {}});
        }
        // Counts what the catalog lists, whether or not the pack has it.
        ++grouped[indexOf[name]].counts[entry->kind];
    }
    // May add a section, because a problem can carry a name that is not in the catalog: the
    // checker reports an unusable pack directory under its own path. The returned reference is
    // good only until the next call, as a push can move the vector's contents.
    const auto sectionFor = [&](const std::string& asset) -> Section& {
        const std::string& name = sections.sectionOf(asset);
        if (indexOf.emplace(name, grouped.size()).second) {
            grouped.push_back(Section{name, {}, {}, {}, {}});
        }
        return grouped[indexOf[name]];
    };
    for (const std::string& name : report.missing) {
        // A missing name that the catalog does not know is left out of the sections.
        if (const engine::CatalogEntry* entry = catalog.peek(name)) {
            sectionFor(name).missing.push_back(entry);
        }
    }
    for (const AssetProblem& problem : report.unreadable) {
        sectionFor(problem.name).unreadable.push_back(&problem);
    }
    for (const WrongSize& wrong : report.wrongSize) {
        sectionFor(wrong.name).wrongSize.push_back(&wrong);
    }
    return grouped;
}

// Returns pointers into the report, in the report's order, and an empty list when nothing similar
// was found.
std::vector<const NameHint*> hintsFor(const AssetPackReport& report, const std::string& name) {
    std::vector<const NameHint*> hints;
    for (const NameHint& hint : report.hints) {
        if (hint.name == name) {
            hints.push_back(&hint);
        }
    }
    return hints;
}

}  // namespace

AssetReport::AssetReport(const AssetPackReport& report, const engine::AssetCatalog& catalog,
                         const CatalogSections& sections)
    : _report(report), _catalog(catalog), _sections(sections) {}

std::string AssetReport::text() const {
    std::string out;
    for (const Section& section : groupBySection(_report, _catalog, _sections)) {
        size_t total = 0;
        std::string kinds;
        // Only kinds that occur are written. With counts of 3 and 1 the total becomes 4, and a
        // comma goes in front of the second part alone.
        for (AssetKind kind : kKinds) {
            const auto count = section.counts.find(kind);
            if (count != section.counts.end()) {
                total += count->second;
                kinds += (kinds.empty() ? "" : ", ") + counted(count->second, kind);
            }
        }
        out += section.name + ": " + std::to_string(total) +
               (total == 1 ? " asset (" : " assets (") + kinds + "); ";
        // A section without problems is closed on the same line; otherwise the line goes on with
        // the three counts and the details follow indented.
        if (!section.hasProblems()) {
            out += "all in place\n";
            continue;
        }
        out += std::to_string(section.missing.size()) + " missing, " +
               std::to_string(section.unreadable.size()) + " unreadable, " +
               std::to_string(section.wrongSize.size()) + " of the wrong size\n";
        for (const engine::CatalogEntry* entry : section.missing) {
            out += "  missing: " + entry->name + " (" + kindName(entry->kind);
            if (hasSize(entry->kind)) {
                out += ", " + sizeText(entry->size);
            }
            out += ")\n";
            for (const NameHint* hint : hintsFor(_report, entry->name)) {
                out += "    the pack has " + engine::escapedText(hint->file) + " (" +
                       reasonText(hint->reason) + "); the game looks for exactly " + entry->name +
                       "\n";
            }
        }
        for (const AssetProblem* problem : section.unreadable) {
            out += "  unreadable: " + engine::escapedText(problem->name) + " (" + problem->reason +
                   ")\n";
        }
        for (const WrongSize* wrong : section.wrongSize) {
            out += "  wrong size: " + engine::escapedText(wrong->name) + " is " +
                   sizeText(wrong->actual) + ", the catalog says " + sizeText(wrong->expected) +
                   " (its box decides hits and layout)\n";
        }
    }
    for (const std::string& name : _report.notInCatalog) {
        // File names come from the pack: a control character in one would reach the terminal.
        out += "not in the catalog: " + engine::escapedText(name) + "\n";
    }
    const size_t good = _report.catalogSize - _report.missing.size() - _report.unreadable.size();
    char summary[256];
    // The fixed words take about 100 characters and six counts of at most 20 digits take 120, so
    // the line fits in 256.
    std::snprintf(summary, sizeof summary,
                  "%zu of %zu catalog assets present and readable; %zu missing, %zu unreadable, "
                  "%zu of the wrong size, %zu other files\n",
                  good, _report.catalogSize, _report.missing.size(), _report.unreadable.size(),
                  _report.wrongSize.size(), _report.notInCatalog.size());
    return out + summary;
}

std::string AssetReport::json() const {
    // Whole numbers, cut off in the same way as in sizeText().
    const auto sizeJson = [](const engine::Size& size) {
        return "{\"width\": " + std::to_string(static_cast<int>(size.width)) +
               ", \"height\": " + std::to_string(static_cast<int>(size.height)) + "}";
    };
    // Joins items that are already JSON; it neither quotes nor escapes them. `indent` is that of
    // the line with the opening bracket, and items go two spaces deeper. An empty list becomes
    // "[]" on one line.
    const auto list = [](const std::vector<std::string>& items, const char* indent) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i) {
            out += (i == 0 ? "\n" : ",\n") + std::string(indent) + "  " + items[i];
        }
        return out + (items.empty() ? "]" : "\n" + std::string(indent) + "]");
    };

    std::vector<std::string> sections;
    for (const Section& section : groupBySection(_report, _catalog, _sections)) {
        std::vector<std::string> counts;
        // Unlike the text form, this writes a 0 for a kind the section lacks, so each section has
        // the same keys.
        for (AssetKind kind : kKinds) {
            const auto count = section.counts.find(kind);
            counts.push_back(jsonString(kindName(kind)) + ": " +
                             std::to_string(count == section.counts.end() ? 0 : count->second));
        }
        std::vector<std::string> missing;
        for (const engine::CatalogEntry* entry : section.missing) {
            std::vector<std::string> hints;
            for (const NameHint* hint : hintsFor(_report, entry->name)) {
                hints.push_back("{\"file\": " + jsonString(hint->file) +
                                ", \"reason\": " + jsonString(reasonText(hint->reason)) + "}");
            }
            std::string item = "{\"name\": " + jsonString(entry->name) +
                               ", \"kind\": " + jsonString(kindName(entry->kind));
            if (hasSize(entry->kind)) {
                item += ", \"size\": " + sizeJson(entry->size);
            }
            // The hints are written even when there are none, as an empty list, so a reader can
            // rely on the key.
            missing.push_back(item + ", \"hints\": " + list(hints, "          ") + "}");
        }
        std::vector<std::string> unreadable;
        for (const AssetProblem* problem : section.unreadable) {
            unreadable.push_back("{\"name\": " + jsonString(problem->name) +
                                 ", \"reason\": " + jsonString(problem->reason) + "}");
        }
        std::vector<std::string> wrongSize;
        for (const WrongSize* wrong : section.wrongSize) {
            wrongSize.push_back("{\"name\": " + jsonString(wrong->name) +
                                ", \"expected\": " + sizeJson(wrong->expected) +
                                ", \"actual\": " + sizeJson(wrong->actual) + "}");
        }
        // Hides the helper function of the same name for the rest of this loop.
        std::string counted = "{";
        for (size_t i = 0; i < counts.size(); ++i) {
            counted += (i == 0 ? "" : ", ") + counts[i];
        }
        // The spaces written here continue the indentation of the outer list, whose items start
        // four spaces in.
        sections.push_back("{\n      \"name\": " + jsonString(section.name) +
                           ",\n      \"counts\": " + counted + "}" +
                           ",\n      \"missing\": " + list(missing, "      ") +
                           ",\n      \"unreadable\": " + list(unreadable, "      ") +
                           ",\n      \"wrongSize\": " + list(wrongSize, "      ") + "\n    }");
    }
    std::vector<std::string> others;
    for (const std::string& name : _report.notInCatalog) {
        others.push_back(jsonString(name));
    }
    const size_t good = _report.catalogSize - _report.missing.size() - _report.unreadable.size();
    // At this level "missing", "unreadable" and "wrongSize" are numbers, while the same keys
    // inside a section hold lists. "complete" can be true although pictures have the wrong size,
    // since isComplete() does not look at them.
    return "{\n  \"complete\": " + std::string(_report.isComplete() ? "true" : "false") +
           ",\n  \"catalogAssets\": " + std::to_string(_report.catalogSize) +
           ",\n  \"presentAndReadable\": " + std::to_string(good) +
           ",\n  \"missing\": " + std::to_string(_report.missing.size()) +
           ",\n  \"unreadable\": " + std::to_string(_report.unreadable.size()) +
           ",\n  \"wrongSize\": " + std::to_string(_report.wrongSize.size()) +
           ",\n  \"sections\": " + list(sections, "  ") +
           ",\n  \"notInCatalog\": " + list(others, "  ") + "\n}\n";
}

}  // namespace tendwell::app
