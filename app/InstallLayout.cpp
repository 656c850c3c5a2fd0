/*
 * Finds the installed catalog from the executable's path: /usr/bin/tendwell leads to
 * /usr/share/tendwell/catalog.txt, and an executable outside a bin directory gives "".
 */
#include "app/InstallLayout.h"

#include <filesystem>

namespace tendwell::app {

std::string InstallLayout::catalogBeside(const std::string& executable) {
    if (executable.empty()) {
        return "";
    }
    const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
    if (bin.filename() != "bin") {
        return "";
    }
    const std::filesystem::path catalog = bin.parent_path() / "share" / "tendwell" / "catalog.txt";
    std::error_code status;
    // With the error code passed in, a path that cannot be examined gives "" instead of throwing.
    return std::filesystem::is_regular_file(catalog, status) ? catalog.string() : "";
}

std::string InstallLayout::runningExecutable() {
    std::error_code status;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", status);
    return status ? "" : self.string();
}

}  // namespace tendwell::app
