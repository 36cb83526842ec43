// The one failure module: every way a run ends on a failure. Error messages are one exception
// type (DemoError, of three kinds) that reaches main's handler or the frame loop's; data faults
// and unrecoverable failures end the run where they are found, without unwinding.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Where a raised error message came from; every kind is printed as its line and ends the run
// with status 1.
enum class FailureKind {
    startUp,  // a start-up check refused: "OpenGL 1.2 required.", "no audio device found"
    data,     // a data file the program reads is wrong: a mesh file cut short
    frame,    // a lookup inside a frame failed: "Maybe.fromJust: Nothing"
};

// An error message raised during start-up or a frame: a refused GL version, a missing extension,
// "Maybe.fromJust: Nothing", "no audio device found". what() is the message exactly as printed.
struct DemoError : std::runtime_error {
    explicit DemoError(const std::string& line, FailureKind kind = FailureKind::startUp)
        : std::runtime_error(line), de_kind(kind) {}
    explicit DemoError(const char* line, FailureKind kind = FailureKind::startUp)
        : std::runtime_error(line), de_kind(kind) {}
    FailureKind de_kind;
};

// Prints the message and a line end on standard output and ends the run with status 1 (the data
// faults: "fatal error: file not found: ...", "data corrupted: ...").
[[noreturn]] void fatalError(std::string_view message);

// Ends the process through the default error report: standard output is flushed, the report
// goes to standard error and the exit status is 1. Never returns, never unwinds.
[[noreturn]] void unrecoverableFailure(std::string_view report);

// A programming fault (a slot used out of order): "<what>" on standard error, status 1.
[[noreturn]] void programFault(std::string_view report);
