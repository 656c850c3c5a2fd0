#pragma once

namespace engine {

/// Has the C library hand picture-sized blocks (a megabyte and
/// more) straight to the system and take them back when freed, instead of
/// keeping them in its heap. Decoded pictures come and go with every scene
/// change, many decoded on the worker thread: kept in the heaps, their
/// freed bytes stay resident. Call once at the start of the program; where
/// the C library has no such setting it does nothing.
void returnLargeBlocksToTheSystem();

/// The size from which blocks go straight to the system.
inline constexpr int kLargeBlockBytes = 1024 * 1024;

}  // namespace engine
