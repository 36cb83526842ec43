// The one failure module. A failure has a kind, and its kind alone decides how the run ends: the
// stream its line goes to and the exit status (endRun). A failure is raised as a DemoError, which
// unwinds to the one handler (main's, or the guard around every GLUT callback), or it is ended
// where it is found (fatalError, unrecoverableFailure) where nothing may unwind: inside freeglut's
// C callbacks, or past objects whose destructors another thread still needs.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// How a failed run ends; every kind ends it with status 1. The quit request and ESC are no
// failures: they end the run through exitNow with status 0.
enum class FailureKind {
    // A start-up check refused ("OpenGL 1.2 required.", "no audio device found"): its line on
    // standard output.
    startUp,
    // A data file the program reads is wrong ("data corrupted: Data/x.png", "fatal error: file
    // not found: Data/x.png"): its line on standard output.
    data,
    // Any failure inside a frame ("Maybe.fromJust: Nothing"), and the unrecoverable ones wherever
    // they happen (the cube's mesh file cut short, even at start-up): the default error report,
    // "demo: " and its line on standard error.
    frame,
    // A programming fault (a slot used out of order): its line alone on standard error.
    fault,
    // The window system failed under the program (an X error, its connection lost): its line on
    // standard error as a frame failure's, and the process ends without the libraries' exit
    // handlers, which would only talk to the window system again.
    windowSystem,
    // The window library could not start (no display, no GL context): its line on standard
    // output as a refused start-up's, and the process ends without the libraries' exit handlers,
    // which would tear down a window that was never made and report the window system's answer.
    windowLibrary,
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

// Ends the run on a failure of that kind: writes its line where the kind says (standard output
// is flushed before a line goes to standard error) and ends the process through endProcess, or
// through endProcessWithoutExitHandlers where the kind says so. Never returns, never unwinds.
[[noreturn]] void endRun(FailureKind kind, std::string_view line);

// The handler of a raised error: ends the run as its kind says.
[[noreturn]] void endRun(const DemoError& error);

// The line an exception ends the run with: "out of memory" for std::bad_alloc, what() otherwise.
std::string failureLine(const std::exception& failure);

// The handler at the top of the run (main's): a DemoError ends as its kind says, any other
// exception as a start-up failure with its failureLine.
[[noreturn]] void endRun(const std::exception& failure);

// A data fault, ended where it is found: "fatal error: file not found: ...", "data corrupted: ...".
[[noreturn]] inline void fatalError(std::string_view message) { endRun(FailureKind::data, message); }

// An unrecoverable failure, ended where it is found through the default error report.
[[noreturn]] inline void unrecoverableFailure(std::string_view report) { endRun(FailureKind::frame, report); }
