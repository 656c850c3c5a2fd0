/*
 * Swaps the shared FileUtils search paths for given ones and restores the earlier list on
 * destruction, so nested scopes must end in reverse order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine::testing {

/// Replaces the file search paths while it lives.
class SearchPathScope {
public:
    explicit SearchPathScope(const std::vector<std::string>& paths)
        : _saved(FileUtils::instance().getSearchPaths()) {
        FileUtils::instance().setSearchPaths(paths);
    }
    ~SearchPathScope() { FileUtils::instance().setSearchPaths(_saved); }
    SearchPathScope(const SearchPathScope&) = delete;
    SearchPathScope& operator=(const SearchPathScope&) = delete;

private:
    // Held by value, since the constructor replaces the list it came from.
    std::vector<std::string> _saved;
};

}  // namespace engine::testing
