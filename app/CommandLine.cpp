/*
 * Turns a command's arguments into that command's options, and holds the help texts. Each parse
 * method builds a table from option name to a setter bound to a field of its options struct;
 * readArguments walks the words and calls the setters. Switches without a value are taken out
 * beforehand, since the walk expects a value for each option in the table. Rules that join several
 * options are checked once the walk has ended with Run. Fields are written as the words are read,
 * so after Help or Error the options may be partly filled.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace tendwell::app {
namespace {

using Result = CommandLine::Result;
/// Stores an option's value; false when the value is malformed.
using Setter = std::function<bool(const std::string& value)>;

// The lambda keeps a reference, so the target must outlive the setter; the tables here live only
// while one parse method runs. An empty value, as in "--assets=", is refused, though the target
// has been overwritten by then.
Setter textValue(std::string& target) {
    return [&target](const std::string& value) {
        target = value;
        return !value.empty();
    };
}

// parseSize writes the target only when the whole text is good, so a refused value leaves the
// earlier size in place.
Setter sizeValue(engine::Size& target) {
    return [&target](const std::string& value) { return CommandLine::parseSize(value, target); };
}

Setter seedValue(uint64_t& target) {
    return [&target](const std::string& value) {
        // strtoull would accept leading blanks and a minus sign, turning "-1" into a huge number,
        // so anything but digits is refused first.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        // errno is cleared because strtoull sets it only on overflow, and an old ERANGE would look
        // like one. 18446744073709551615 still fits; one more is refused.
        errno = 0;
        target = std::strtoull(value.c_str(), nullptr, 10);
        return errno != ERANGE;
    };
}

Setter smallNumber(int& target) {
    return [&target](const std::string& value) {
        // At most three digits gives 0 to 999, with leading zeros counted: "007" is 7 but "0007"
        // is refused. A minus sign is refused too, so this setter never stores a negative number,
        // which lets checkStartScene read a negative field as not given.
        if (value.empty() || value.size() > 3 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        target = std::atoi(value.c_str());
        return true;
    };
}

/// A whole number from `low` up to a billion.
Setter countValue(int& target, int low) {
    return [&target, low](const std::string& value) {
        // Nine digits keep the number at 999999999 or below, within a 32-bit int, so atoi cannot
        // overflow.
        if (value.empty() || value.size() > 9 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        target = std::atoi(value.c_str());
        // The bound is tested after the store: with low at 1, "0" is refused but the field already
        // holds 0.
        return target >= low;
    };
}

/// Adds the start switch's options to a command's table.
std::map<std::string, Setter> withStartScene(std::map<std::string, Setter> options,
                                             StartScene& start) {
    // The table is a copy, but the setters refer to the caller's start, which must outlive the
    // returned table. emplace keeps an entry already there, so a command's own --scene would win
    // over this one.
    options.emplace("--scene", textValue(start.name));
    options.emplace("--level", smallNumber(start.level));
    options.emplace("--patient", smallNumber(start.patient));
    return options;
}

Result checkStartScene(Result result, const StartScene& start, std::string& error) {
    // Help and Error pass through untouched, so an earlier message is not replaced. A level or
    // patient of 0 or more counts as given, so "--level 2" without --scene is an error.
    if (result == Result::Run && !start.isSet() && (start.level >= 0 || start.patient >= 0)) {
        error = "--level and --patient go with --scene";
        return Result::Error;
    }
    return result;
}

/// Reads "--name VALUE", "--name=VALUE", "--help" and up to `positionalMax`
/// plain words into `positional`.
Result readArguments(const std::vector<std::string>& arguments,
                     const std::map<std::string, Setter>& options, size_t positionalMax,
                     std::vector<std::string>& positional, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Words are handled left to right and the first decisive one ends the walk: --help returns
        // Help even if a wrong option follows, but an error before it wins. A --help standing
        // where an option's value is due is taken as that value.
        if (argument == "--help" || argument == "-h") {
            return Result::Help;
        }
        // A single dash does not make an option: "-v" counts as a plain word, and with
        // positionalMax at 0 it is an unexpected argument.
        if (argument.rfind("--", 0) != 0) {
            if (positional.size() == positionalMax) {
                error = "unexpected argument \"" + argument + "\"";
                return Result::Error;
            }
            positional.push_back(argument);
            continue;
        }
        // Only the first '=' splits: "--trace=a=b" gives the name --trace and the value a=b.
        // Without one, find returns npos and substr(0, npos) is the whole word.
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const auto option = options.find(name);
        if (option == options.end()) {
            error = "unknown option " + name;
            return Result::Error;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Moving the index on keeps the value from being read as an argument of its own in the
            // next round. The word is taken as it stands, even when it begins with dashes.
            value = arguments[++i];
        } else {
            error = name + " needs a value";
            return Result::Error;
        }
        // An option given twice runs its setter twice, so the last value stays.
        if (!option->second(value)) {
            error = "bad value \"" + value + "\" for " + name;
            return Result::Error;
        }
    }
    return Result::Run;
}

/// The arguments without the switch `name` (an option without a value),
/// setting `on` where it was given.
std::vector<std::string> takeSwitch(const std::vector<std::string>& arguments,
                                    const std::string& name, bool& on) {
    std::vector<std::string> rest;
    for (const std::string& argument : arguments) {
        // The match is exact: "--verbose=1" is not the switch, stays in the list and is then
        // refused as an unknown option. The flag is only ever set, so without the switch it keeps
        // the caller's value.
        if (argument == name) {
            on = true;
        } else {
            rest.push_back(argument);
        }
    }
    return rest;
}

}  // namespace

bool CommandLine::parseSize(const std::string& text, engine::Size& size) {
    const size_t x = text.find('x');
    // The 'x' must have text on both sides, so "x600" and "800x" end here. In "1x2x3" the first x
    // splits, and the height "2x3" fails the digit test below.
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) {
        return false;
    }
    const std::string width = text.substr(0, x);
    const std::string height = text.substr(x + 1);
    for (const std::string* part : {&width, &height}) {
        // Five digits are enough for the largest side and keep atoi within int; 99999 passes here
        // and falls at the range check.
        if (part->size() > 5 || part->find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
    }
    const int w = std::atoi(width.c_str());
    const int h = std::atoi(height.c_str());
    constexpr int kLargest = 16384;
    if (w < 1 || h < 1 || w > kLargest || h > kLargest) {
        return false;
    }
    // Both sides are at most 16384, which a float holds exactly.
    size = engine::Size(float(w), float(h));
    return true;
}

Result CommandLine::parsePlay(const std::vector<std::string>& arguments, PlayOptions& options,
                              std::string& error) {
    // --verbose must be removed first, or readArguments would not find it in the table and would
    // report it as unknown.
    const std::vector<std::string> valued = takeSwitch(arguments, "--verbose", options.verbose);
    std::vector<std::string> positional;
    // No plain words are allowed, so a script for the window must come with --script, while
    // parseReplay takes its script as a plain word.
    const Result result = readArguments(valued,
                                        withStartScene({{"--assets", textValue(options.assets)},
                                                        {"--size", sizeValue(options.size)},
                                                        {"--writable", textValue(options.writable)},
                                                        {"--script", textValue(options.script)},
                                                        {"--shots", textValue(options.shots)}},
                                                       options.start),
                                        0, positional, error);
    return checkStartScene(result, options.start, error);
}

Result CommandLine::parseReplay(const std::vector<std::string>& arguments, ReplayOptions& options,
                                std::string& error) {
    std::vector<std::string> positional;
    // The scene check wraps the walk, so a stray --level is reported before a missing script.
    const Result result =
        checkStartScene(readArguments(arguments,
                                      withStartScene({{"--assets", textValue(options.assets)},
                                                      {"--trace", textValue(options.trace)},
                                                      {"--shots", textValue(options.shots)},
                                                      {"--writable", textValue(options.writable)},
                                                      {"--seed", seedValue(options.seed)},
                                                      {"--size", sizeValue(options.size)}},
                                                     options.start),
                                      1, positional, error),
                        options.start, error);
    // Leaving here, before the script check, lets "replay --help" work without naming a script.
    if (result != Result::Run) {
        return result;
    }
    if (positional.empty()) {
        error = "which script? (tendwell replay SCRIPT)";
        return Result::Error;
    }
    options.script = positional.front();
    return Result::Run;
}

Result CommandLine::parseCheckAssets(const std::vector<std::string>& arguments,
                                     CheckAssetsOptions& options, std::string& error) {
    const std::vector<std::string> valued = takeSwitch(arguments, "--json", options.json);
    std::vector<std::string> positional;
    // One plain word is allowed, the pack directory, before or after the options; a second one
    // ends in Error.
    const Result result =
        readArguments(valued, {{"--catalog", textValue(options.catalog)}}, 1, positional, error);
    if (result != Result::Run) {
        return result;
    }
    if (positional.empty()) {
        error = "which asset pack? (tendwell check-assets DIR)";
        return Result::Error;
    }
    options.pack = positional.front();
    return Result::Run;
}

Result CommandLine::parseSoak(const std::vector<std::string>& arguments, SoakOptions& options,
                              std::string& error) {
    std::vector<std::string> positional;
    // --list is the one option without a value.
    std::vector<std::string> rest;
    // With --list removed before the walk it may stand anywhere, and the remaining options are
    // still checked as usual.
    for (const std::string& argument : arguments) {
        if (argument == "--list") {
            options.list = true;
        } else {
            rest.push_back(argument);
        }
    }
    const Result result = readArguments(rest,
                                        {{"--events", countValue(options.events, 1)},
                                         {"--seed", seedValue(options.seed)},
                                         {"--scene", textValue(options.scene)},
                                         {"--minutes", countValue(options.minutes, 1)},
                                         {"--jobs", countValue(options.jobs, 1)},
                                         {"--assets", textValue(options.assets)},
                                         {"--failures", textValue(options.failures)},
                                         {"--script", textValue(options.script)},
                                         {"--level", smallNumber(options.level)},
                                         {"--patient", smallNumber(options.patient)}},
                                        0, positional, error);
    // A script needs a scene to play on, so --script alone is refused; --scene without --script is
    // fine and limits the run to that scene class.
    if (result == Result::Run && !options.script.empty() && options.scene.empty()) {
        error = "--script goes with --scene (and the --level and --patient it names)";
        return Result::Error;
    }
    return result;
}

// Adjacent literals join into one string with static storage, so the caller must not free the
// pointer. The command list is kept by hand: a new command needs its line here.
const char* CommandLine::programHelp() {
    return "usage: tendwell COMMAND [OPTIONS]\n"
           "\n"
           "Tendwell, a hospital with six clinics for young children.\n"
           "\n"
           "commands:\n"
           "  play          the game in a window (the default)\n"
           "  replay        play a script of touches headless and print a trace\n"
           "  check-assets  compare an asset pack with the asset catalog\n"
           "  soak          drive every scene with random touches, checking the game\n"
           "\n"
           "Each command explains itself with --help, e.g. tendwell replay --help;\n"
           "tendwell --version prints the version.\n";
}

// The options are written out by hand from parsePlay's table and have to change with it. The
// parser takes 0 to 999 for --level and --patient; the narrower values named here are not checked
// there.
const char* CommandLine::playHelp() {
    return "usage: tendwell play [--assets DIR] [--size WxH] [--writable DIR] [--verbose]\n"
           "                     [--script FILE [--shots DIR]]\n"
           "                     [--scene NAME [--level N] [--patient N]]\n"
           "\n"
           "Opens the game in a window with sound. The mouse (or a finger) touches;\n"
           "Escape or Backspace is the back key; F11 switches full screen on and off;\n"
           "F12 saves a screenshot into the writable directory; minimising the window\n"
           "pauses the game. The game keeps its log in tendwell.log in the writable\n"
           "directory; the terminal shows only warnings.\n"
           "\n"
           "  --assets DIR    an asset pack; its files replace the built-in\n"
           "                  placeholders name by name\n"
           "  --size WxH      the window's size in pixels (default 768x1024, made\n"
           "                  smaller to fit the screen)\n"
           "  --writable DIR  where the game saves files (default: tendwell/ in the\n"
           "                  user's data directory)\n"
           "  --verbose       print the whole log on the terminal too\n"
           "  --script FILE   play a replay script into the window (as mouse and key\n"
           "                  events), then quit; see tendwell replay --help\n"
           "  --shots DIR     where the script's shot commands save pictures\n"
           "  --scene NAME    start on that scene class instead of the title\n"
           "                  (e.g. Color_View, Hand_Viwe, LevelScreen)\n"
           "  --level N       with --scene: the variant the scene builds (the\n"
           "                  decoration scene's Current_Lavel: 1 foot, 2 hand,\n"
           "                  3 ear, 5 face; the clinic number for the others)\n"
           "  --patient N     with --scene: the chosen patient, 1 to 4\n"
           "\n"
           "Without a display, use tendwell replay instead.\n";
}

// The defaults quoted are text only: parseReplay sets none and leaves a field alone when its
// option is absent, so a changed default must be changed here as well.
const char* CommandLine::replayHelp() {
    return "usage: tendwell replay SCRIPT [--assets DIR] [--trace FILE] [--shots DIR]\n"
           "                      [--seed N] [--writable DIR] [--size WxH]\n"
           "                      [--scene NAME [--level N] [--patient N]]\n"
           "\n"
           "Plays SCRIPT headless in frames of exactly 1/60 s and writes a trace: one\n"
           "line per event, starting with the engine time in seconds (scene, log,\n"
           "sound, music, volume, host, file). The same script and seed give the\n"
           "same trace.\n"
           "\n"
           "Script lines (coordinates in design units, origin bottom-left; '#' starts\n"
           "a comment):\n"
           "  wait SECONDS                      run frames for that long\n"
           "  tap X Y                           down, one frame, up, one frame\n"
           "  down X Y | move X Y | up X Y      one touch event\n"
           "  drag X1 Y1 X2 Y2 STEPS SECONDS    down, STEPS moves over SECONDS, up\n"
           "  key back                          the back key, then one frame\n"
           "  background | foreground           the app loses or regains the screen\n"
           "  shot NAME                         save the frame as a PNG into --shots\n"
           "  expect scene NAME                 fail (exit 1) unless NAME is running\n"
           "\n"
           "  --assets DIR    an asset pack (default: the built-in placeholders)\n"
           "  --trace FILE    write the trace there (default: standard output)\n"
           "  --shots DIR     where shot pictures go (needed by shot lines)\n"
           "  --seed N        the random seed (default 1)\n"
           "  --writable DIR  the game's writable directory (default: a fresh\n"
           "                  temporary one, removed afterwards)\n"
           "  --size WxH      the frame size in pixels (default 768x1024)\n"
           "  --scene NAME    start on that scene class instead of the title\n"
           "                  (e.g. Color_View, Hand_Viwe, LevelScreen)\n"
           "  --level N       with --scene: the variant the scene builds (the\n"
           "                  decoration scene's Current_Lavel: 1 foot, 2 hand,\n"
           "                  3 ear, 5 face; the clinic number for the others)\n"
           "  --patient N     with --scene: the chosen patient, 1 to 4\n"
           "\n"
           "Exit status: 0 done, 1 an expectation failed, 2 a malformed script.\n";
}

// Status 1 also covers a DIR that is not a directory and a catalog that cannot be loaded, as
// runCheckAssets returns it for both.
const char* CommandLine::checkAssetsHelp() {
    return "usage: tendwell check-assets DIR [--catalog FILE] [--json]\n"
           "\n"
           "Checks the asset pack in DIR against the asset catalog: every asset the\n"
           "game loads must be there and readable (pictures decode, skeletons,\n"
           "atlases and particle files parse, sounds are mp3, ogg or wav), and every\n"
           "picture must have the catalog's size (its box decides what a touch hits\n"
           "and how the scene is laid out). The report follows the catalog's\n"
           "sections, counting each kind of asset; it gives the size each missing\n"
           "picture should have, points out files whose name differs from a missing\n"
           "one only in letter case or that sit in another folder, and lists what\n"
           "the pack holds that the catalog does not name. Links that lead out of\n"
           "DIR are refused.\n"
           "\n"
           "  --catalog FILE  check against this catalog instead of the built-in one\n"
           "  --json          write the report as JSON\n"
           "\n"
           "Exit status: 0 complete, 1 something missing, unreadable or of the wrong\n"
           "size.\n";
}

// The second usage form shows the pairing parseSoak enforces between a script and its scene.
// --events, --minutes and --jobs take 1 to 999999999.
const char* CommandLine::soakHelp() {
    return "usage: tendwell soak [--events N] [--seed S] [--scene NAME] [--minutes M]\n"
           "                    [--jobs J] [--assets DIR] [--failures DIR]\n"
           "       tendwell soak --script FILE --scene NAME [--level N] [--patient N]\n"
           "                    [--seed S]\n"
           "\n"
           "Drives every scene the program can start (each scene class in each of\n"
           "its variants, with each patient) with a seeded random stream of taps,\n"
           "drags, quick double taps, the back key, trips to the background and\n"
           "waits, headless as a replay. After every event it checks that the game\n"
           "did not crash, the frame loop goes on, no asset outside the catalog was\n"
           "asked for, no looping sound plays on for more than 3 s once heard with\n"
           "no finger down (the last event is given that long), the screen does not\n"
           "refuse touches for long, and no node's scale, rotation or position went\n"
           "non-finite. Each scene runs in a process of its own. A failing scene's\n"
           "input is shrunk and saved as a replay script, with the command that plays\n"
           "it again. The last line is\n"
           "  soak: N events over M scenes, K crashes, F failures\n"
           "\n"
           "  --events N      events per scene (default 200)\n"
           "  --seed S        the random seed (default 1)\n"
           "  --scene NAME    only that scene class\n"
           "  --minutes M     stop after about M minutes in all\n"
           "  --jobs J        scenes run in J processes at once (default 1)\n"
           "  --assets DIR    an asset pack (default: the built-in placeholders)\n"
           "  --failures DIR  where failing scripts go (default soak-failures)\n"
           "  --list          only print the scenes the soak would run, one a line\n"
           "  --script FILE   play a saved failing script again with the checks, on\n"
           "                  the scene, level, patient and seed its first lines name\n"
           "\n"
           "Exit status: 0 all held, 1 a crash or failure.\n";
}

}  // namespace tendwell::app
