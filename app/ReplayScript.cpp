/*
 * Turns the text of a script into a list of commands, at most one per line, and stops at the first
 * line that is wrong. A line is cut into words, the first word chooses the form, and the rest is
 * checked against it: key, shot and expect have their own rules, while the others share a table of
 * argument counts. Ranges are checked here too, so whoever runs the commands gets finite numbers
 * and bounded times and step counts.
 */
#include "app/ReplayScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace tendwell::app {
namespace {

using Kind = ScriptCommand::Kind;

// Applies to wait and drag alike. The error message spells the number out, so both have to change
// together.
constexpr float kLongestWait = 86400;

// A '#' starts a comment only at the beginning of a word: "tap 10 20 # go" gives {"tap", "10",
// "20"}, but "shot a#b" keeps its name whole. A carriage return counts as white space, so Windows
// line ends do no harm.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word.front() == '#') {
            break;
        }
        words.push_back(word);
    }
    return words;
}

// Accepts a word only if all of it is a number: "12x" stops at the x and is refused, as are "nan"
// and "inf". "1e39" is a fine double but above the float limit of about 3.4e38, so it is refused
// too.
bool parseNumber(const std::string& word, float& value) {
    // strtod sets errno on a range error but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(word.c_str(), &end);
    // A finite double can still be beyond a float: it would turn into infinity.
    if (end == word.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(parsed) ||
        std::fabs(parsed) > std::numeric_limits<float>::max()) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

/// Reads the words after the command as numbers; the message when one is not.
bool parseNumbers(const std::vector<std::string>& words, std::vector<float>& numbers,
                  std::string& problem) {
    numbers.clear();
    // Starts at 1 because word 0 is the command itself.
    for (size_t i = 1; i < words.size(); ++i) {
        float value = 0;
        if (!parseNumber(words[i], value)) {
            problem = "\"" + words[i] + "\" is not a number";
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

struct Shape {
    const char* word;
    Kind kind;
    // Counted without the command word.
    size_t arguments;
    const char* usage;
};

constexpr Shape kNumericCommands[] = {
    {"wait", Kind::Wait, 1, "wait SECONDS"},
    {"tap", Kind::Tap, 2, "tap X Y"},
    {"down", Kind::Down, 2, "down X Y"},
    {"move", Kind::Move, 2, "move X Y"},
    {"up", Kind::Up, 2, "up X Y"},
    {"drag", Kind::Drag, 6, "drag X1 Y1 X2 Y2 STEPS SECONDS"},
    {"background", Kind::Background, 0, "background"},
    {"foreground", Kind::Foreground, 0, "foreground"},
};

/// Fills `command` from the words of one line; the message when they are malformed.
bool parseLine(const std::vector<std::string>& words, ScriptCommand& command,
               std::string& problem) {
    const std::string& verb = words.front();
    if (verb == "key") {
        if (words.size() != 2 || words[1] != "back") {
            problem = "expected \"key back\"";
            return false;
        }
        command.kind = Kind::BackKey;
        return true;
    }
    if (verb == "shot") {
        if (words.size() != 2) {
            problem = "expected \"shot NAME\"";
            return false;
        }
        if (!engine::FileUtils::isSafeRelativeName(words[1])) {
            problem = "\"" + words[1] + "\" is not a file name inside the shots directory";
            return false;
        }
        command.kind = Kind::Shot;
        command.name = words[1];
        return true;
    }
    if (verb == "expect") {
        if (words.size() != 3 || words[1] != "scene") {
            problem = "expected \"expect scene NAME\"";
            return false;
        }
        command.kind = Kind::ExpectScene;
        command.name = words[2];
        return true;
    }
    for (const Shape& shape : kNumericCommands) {
        if (verb != shape.word) {
            continue;
        }
        std::vector<float> numbers;
        // The exact count is what makes the fixed indexes below valid: drag needs 6 + 1 = 7 words,
        // so numbers[0] to numbers[5] exist.
        if (words.size() != shape.arguments + 1) {
            problem = std::string("expected \"") + shape.usage + "\"";
            return false;
        }
        if (!parseNumbers(words, numbers, problem)) {
            return false;
        }
        command.kind = shape.kind;
        switch (shape.kind) {
            case Kind::Wait:
                command.seconds = numbers[0];
                break;
            case Kind::Drag:
                command.point = engine::Vec2(numbers[0], numbers[1]);
                command.to = engine::Vec2(numbers[2], numbers[3]);
                command.seconds = numbers[5];
                // Allows whole numbers from 1 to 100000, all of which a float holds exactly, so
                // the cast below loses nothing. 2.5 fails because its floor is 2.
                if (numbers[4] < 1 || numbers[4] != std::floor(numbers[4]) || numbers[4] > 100000) {
                    problem = "STEPS must be a whole number from 1";
                    return false;
                }
                command.steps = static_cast<int>(numbers[4]);
                break;
            case Kind::Tap:
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                command.point = engine::Vec2(numbers[0], numbers[1]);
                break;
            // background and foreground carry no numbers.
            default:
                break;
        }
        // A day is more than any script needs, and keeps frame counts in range.
        if (command.seconds < 0 || command.seconds > kLongestWait) {
            problem = "SECONDS must be from 0 to 86400";
            return false;
        }
        return true;
    }
    problem = "unknown command \"" + verb + "\"";
    return false;
}

}  // namespace

bool ReplayScript::parse(const std::string& text, std::string& error) {
    // Cleared here and again on failure, so a script that does not parse never leaves a partial
    // list. Empty text is valid and gives no commands.
    _commands.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        std::string problem;
        if (!parseLine(words, command, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            _commands.clear();
            return false;
        }
        _commands.push_back(command);
    }
    return true;
}

// Lets play and replay ask for a shots directory before anything is launched.
bool ReplayScript::hasShots() const {
    for (const ScriptCommand& command : _commands) {
        if (command.kind == Kind::Shot) {
            return true;
        }
    }
    return false;
}

}  // namespace tendwell::app
