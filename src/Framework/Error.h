// The two ways a run ends on a failure that is not a data error: an error message (caught once
// by the driver, printed, exit status 1) and an unrecoverable failure (standard error, exit 1).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// An error message raised during start-up or a frame: a refused GL version, a missing extension,
// "Maybe.fromJust: Nothing", "no audio device found". what() is the message exactly as printed.
struct DemoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ends the process through the default error report: standard output is flushed, the report
// goes to standard error and the exit status is 1. Never returns, never unwinds.
[[noreturn]] void unrecoverableFailure(std::string_view report);
