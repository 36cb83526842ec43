// How each kind of failure ends the run. Nothing here unwinds: it may run inside GLUT's C
// callbacks.
#include "base/Error.h"

#include <cstdio>
#include <new>

#include "base/ProcessEnd.h"

namespace {

struct FailureEnd {
    std::FILE* fe_stream;
    const char* fe_prefix;
    int fe_status;
    bool fe_exitHandlers = true;
};

FailureEnd failureEnd(FailureKind kind) {
    switch (kind) {
        case FailureKind::startUp:
        case FailureKind::data:
            return {stdout, "", 1};
        case FailureKind::frame:
            return {stderr, "demo: ", 1};
        case FailureKind::fault:
            return {stderr, "", 1};
        case FailureKind::windowSystem:
            return {stderr, "demo: ", 1, false};
        case FailureKind::windowLibrary:
            return {stdout, "", 1, false};
    }
    return {stderr, "", 1};
}

}  // namespace

void endRun(FailureKind kind, std::string_view line) {
    const FailureEnd end = failureEnd(kind);
    // Standard output may be a buffered file: what was printed before stays before the report.
    if (end.fe_stream != stdout) std::fflush(stdout);
    std::fputs(end.fe_prefix, end.fe_stream);
    std::fwrite(line.data(), 1, line.size(), end.fe_stream);
    std::fputc('\n', end.fe_stream);
    if (!end.fe_exitHandlers) endProcessWithoutExitHandlers(end.fe_status);
    endProcess(end.fe_status);
}

void endRun(const DemoError& error) { endRun(error.de_kind, error.what()); }

std::string failureLine(const std::exception& failure) {
    // Short enough to be held without allocating: memory has just run out.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return "out of memory";
    return failure.what();
}

void endRun(const std::exception& failure) {
    if (const auto* raised = dynamic_cast<const DemoError*>(&failure)) endRun(*raised);
    endRun(FailureKind::startUp, failureLine(failure));
}
