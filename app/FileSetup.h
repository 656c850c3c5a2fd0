#pragma once

#include <string>

namespace tendwell::app {

/// Points the engine's files at one run's directories: the writable
/// directory (created when missing, with the settings store inside), the
/// asset pack on the search path (none: only the placeholders), and the
/// built-in catalog standing in for whatever the pack lacks. False, with the
/// reason in `error`, when the asset pack is not a directory or the writable
/// directory cannot be made.
bool prepareFiles(const std::string& writable, const std::string& assets, std::string& error);

}  // namespace tendwell::app
