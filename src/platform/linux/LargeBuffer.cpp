// Linux: a large buffer on 2 MiB boundaries, marked for transparent huge pages. Filling 64 MiB of
// 4 KiB pages costs 16384 page faults, which dominate a read from the page cache; huge pages
// take 32.
#include "platform/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void LargeBufferRelease::operator()(std::uint8_t* bytes) const { std::free(bytes); }

LargeBuffer allocateLargeBuffer(std::size_t bytes) {
    if (bytes < kHugePage) return LargeBuffer(static_cast<std::uint8_t*>(std::malloc(bytes + 1)));
    if (bytes > SIZE_MAX - kHugePage) return nullptr;
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, rounded) != 0) return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);  // advice only: without it the buffer still works
    return LargeBuffer(static_cast<std::uint8_t*>(memory));
}
