// Heap allocations counted: programs that link CountingNew.cpp replace the global operator new
// with one that counts every call, so a frame can be checked for allocations.
#pragma once

#include <cstdint>

// Calls of any form of operator new so far in this process.
std::uint64_t allocationCount();
