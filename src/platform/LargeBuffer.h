// Memory for one large, short-lived buffer (start-up reads the whole packed file into it), asked
// of the system so that filling it costs as few page faults as the system allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct LargeBufferRelease {
    void operator()(std::uint8_t* bytes) const;
};

using LargeBuffer = std::unique_ptr<std::uint8_t[], LargeBufferRelease>;

// An uninitialised buffer of `bytes` bytes (at least one byte is reserved); empty when the
// system refuses the memory.
LargeBuffer allocateLargeBuffer(std::size_t bytes);
