// Picture-sized blocks go straight to the system, so that freeing one gives
// its bytes back instead of leaving them resident in a heap.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The sanitizers' allocator stands in for the C library's and keeps its own
// accounts.
#if defined(__SANITIZE_ADDRESS__)
#define TENDWELL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TENDWELL_OWN_ALLOCATOR 1
#endif
#endif

namespace engine {
namespace {

#if defined(__GLIBC__) && !defined(TENDWELL_OWN_ALLOCATOR)
TEST(MemoryTuning, APictureSizedBlockIsMappedFromTheSystemAndGivenBack) {
    returnLargeBlocksToTheSystem();
    // Freed once at the default threshold's start, which would have raised
    // it past this size.
    std::free(std::malloc(4 * 1024 * 1024));
    const size_t before = mallinfo2().hblkhd;
    void* block = std::malloc(kLargeBlockBytes + 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, before + kLargeBlockBytes);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblkhd, before);
}
#endif

}  // namespace
}  // namespace engine
