// Counts the allocations of the gl_tests process between two calls, so a test can show that a
// frame's work allocates nothing (every operator new of the program is counted while it runs).
#pragma once

namespace glharness {

// Starts counting from zero.
void startCountingAllocations();
// Stops counting and answers the number of allocations since the start.
long stopCountingAllocations();

}  // namespace glharness
