// The system's ordinary allocation: page faults while filling it are cheap enough here.
#include "platform/LargeBuffer.h"

#include <cstdlib>

void LargeBufferRelease::operator()(std::uint8_t* bytes) const { std::free(bytes); }

LargeBuffer allocateLargeBuffer(std::size_t bytes) {
    return LargeBuffer(static_cast<std::uint8_t*>(std::malloc(bytes + 1)));
}
