#pragma once

#include "app/CommandLine.h"

namespace tendwell::app {

/// Runs `tendwell check-assets`: prints what the pack lacks, what it holds
/// that cannot be read, and what it holds beyond the catalog. Exit status 0
/// when every catalog asset is there and readable, 1 otherwise.
int runCheckAssets(const CheckAssetsOptions& options);

}  // namespace tendwell::app
