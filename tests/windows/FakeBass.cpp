// A stand-in "bass.dll" for the loader's tests: every name it offers answers through one function
// that reports the call on standard output, so a test sees whether anything was called at all.
// The build leaves one of the 22 names out of each copy (FakeBass.def.in).
#include <cstdio>

extern "C" int fakeEntryPoint() {
    std::puts("fake bass.dll called");
    std::fflush(stdout);
    return 0;
}
