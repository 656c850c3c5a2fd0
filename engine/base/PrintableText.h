#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Text read from a file (a page name, a file name) made safe for a log
/// line or a terminal: control characters, backslashes, quotes and bytes
/// that are not UTF-8 become C escapes (\n, \t, \\, \', \", \xHH); valid
/// UTF-8 stays as it is.
std::string escapedText(std::string_view text);

}  // namespace engine
