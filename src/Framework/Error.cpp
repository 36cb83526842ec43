// Failure reports that must not unwind (they may be raised inside GLUT's C callbacks).
#include "Framework/Error.h"

#include <cstdio>

#include "base/ProcessEnd.h"

void unrecoverableFailure(std::string_view report) {
    std::fflush(stdout);
    std::fprintf(stderr, "demo: %.*s\n", static_cast<int>(report.size()), report.data());
    endProcess(1);
}
