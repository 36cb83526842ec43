// Failure reports that must not unwind (they may be raised inside GLUT's C callbacks).
#include "base/Error.h"

#include <cstdio>

#include "base/ProcessEnd.h"

void fatalError(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    endProcess(1);
}

void unrecoverableFailure(std::string_view report) {
    std::fflush(stdout);
    std::fprintf(stderr, "demo: %.*s\n", static_cast<int>(report.size()), report.data());
    endProcess(1);
}

void programFault(std::string_view report) {
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(report.size()), report.data());
    endProcess(1);
}
