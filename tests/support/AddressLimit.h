// Test support for what the program does when memory runs out: the address space of a test's
// child process held close to what it already has, so that the next large allocation fails.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// Holds the process's address space to what it has now and `extraBytes` more; false when the
// limit cannot be set. Only for a process that ends soon after (a death test's child): nothing
// lifts the limit again.
inline bool limitAddressSpaceTo(rlim_t extraBytes) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
    const rlimit cap{limit, limit};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}
