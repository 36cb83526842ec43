// The program's replacement of operator new and delete, counting while a test asks for it. It
// lives alone in its file so that no caller inlines the pair.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

namespace {
void* allocate(std::size_t bytes) noexcept {
    if (counting) ++allocations;
    return std::malloc(bytes == 0 ? 1 : bytes);
}
void* allocateOrThrow(std::size_t bytes) {
    if (void* p = allocate(bytes)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every plain form, so that whatever the program or its libraries allocate is freed by the pair
// that made it.
void* operator new(std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace glharness {

void startCountingAllocations() {
    allocations = 0;
    counting = true;
}

long stopCountingAllocations() {
    counting = false;
    return allocations;
}

}  // namespace glharness
