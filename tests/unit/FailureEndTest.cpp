// How each kind of failure ends the run: where its line goes and with which status, whether it is
// ended where it is found or raised to the handler (memory running out included), that what the
// run printed before it stays before it, and that no line is lost to the end actions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "../support/FileText.h"
#include "base/Error.h"
#include "base/ProcessEnd.h"

namespace {

struct Ended {
    std::string e_out;
    std::string e_err;
};

// Runs `end` in a child process after a line on standard output, with standard output and
// standard error sent to two files, or to one when `together`: the one file shows the order.
// The child must end with status 1.
Ended endInChild(const std::function<void()>& end, bool together) {
    const std::string base = testing::TempDir() + "failure_end_" + std::to_string(getpid());
    const std::string out = base + ".out";
    const std::string err = together ? out : base + ".err";
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::abort();
            if (together ? dup2(fileno(stdout), fileno(stderr)) < 0 : std::freopen(err.c_str(), "w", stderr) == nullptr)
                std::abort();
            std::printf("playing @ \n");
            end();
        },
        testing::ExitedWithCode(1), "");
    Ended ended{fileText(out), together ? "" : fileText(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return ended;
}

TEST(FailureEnd, TheKindDecidesTheStreamAndEveryFailureEndsWithStatus1) {
    const struct {
        const char* name;
        std::function<void()> end;
        const char* out;  // after the line printed before
        const char* err;
    } cases[] = {
        {"start-up", [] { endRun(FailureKind::startUp, "OpenGL 1.2 required."); }, "OpenGL 1.2 required.\n", ""},
        {"data", [] { endRun(FailureKind::data, "data corrupted: Data/x.png"); }, "data corrupted: Data/x.png\n", ""},
        {"frame", [] { endRun(FailureKind::frame, "Maybe.fromJust: Nothing"); }, "", "demo: Maybe.fromJust: Nothing\n"},
        {"fault", [] { endRun(FailureKind::fault, "slot 'x': read before it was filled"); }, "",
         "slot 'x': read before it was filled\n"},
        // Raised errors reach the handler with the kind they were raised with.
        {"raised", [] { endRun(DemoError("no audio device found")); }, "no audio device found\n", ""},
        {"raised data", [] { endRun(DemoError("Data/cut.vta: file ends", FailureKind::data)); },
         "Data/cut.vta: file ends\n", ""},
        {"raised in a frame", [] { endRun(DemoError("Maybe.fromJust: Nothing", FailureKind::frame)); }, "",
         "demo: Maybe.fromJust: Nothing\n"},
        // Whatever else reaches the top of the run (main's handler) ends it as a start-up failure
        // with one line; a raised error caught as any exception keeps its kind.
        {"out of memory at the top", [] { endRun(std::bad_alloc()); }, "out of memory\n", ""},
        {"a plain exception at the top", [] { endRun(std::runtime_error("vector::_M_default_append")); },
         "vector::_M_default_append\n", ""},
        {"a raised error at the top",
         [] {
             const DemoError raised("Maybe.fromJust: Nothing", FailureKind::frame);
             endRun(static_cast<const std::exception&>(raised));
         },
         "", "demo: Maybe.fromJust: Nothing\n"},
        // The exits taken where the failure is found are the kinds' own.
        {"fatalError", [] { fatalError("fatal error: file not found: Data/x.png"); },
         "fatal error: file not found: Data/x.png\n", ""},
        {"unrecoverableFailure", [] { unrecoverableFailure("texture 'x.png' not found!"); }, "",
         "demo: texture 'x.png' not found!\n"},
        // The window system's failures end without the exit handlers: a library's would talk to the
        // window system again, from inside its own callbacks.
        {"window system",
         [] {
             std::atexit([] { std::fputs("an exit handler ran\n", stderr); });
             endRun(FailureKind::windowSystem, "X connection to :0 broken");
         },
         "", "demo: X connection to :0 broken\n"},
        {"window library",
         [] {
             std::atexit([] { std::fputs("an exit handler ran\n", stderr); });
             endRun(FailureKind::windowLibrary, "window system error: failed to open display ':9'");
         },
         "window system error: failed to open display ':9'\n", ""},
        // An end action (the audio output's teardown) that never comes back loses no line: the
        // output is flushed before the actions run, with the exit handlers or without them.
        {"an end action that dies",
         [] {
             atProcessEnd([] { std::_Exit(1); });
             endRun(FailureKind::startUp, "no audio device found");
         },
         "no audio device found\n", ""},
        {"an end action that dies, without exit handlers",
         [] {
             atProcessEnd([] { std::_Exit(1); });
             endRun(FailureKind::windowSystem, "X error BadWindow (invalid Window parameter) (request 8.0)");
         },
         "", "demo: X error BadWindow (invalid Window parameter) (request 8.0)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended apart = endInChild(c.end, false);
        EXPECT_EQ(apart.e_out, std::string("playing @ \n") + c.out);
        EXPECT_EQ(apart.e_err, c.err);
        // Standard output to a file is buffered: the report on standard error still comes after it.
        EXPECT_EQ(endInChild(c.end, true).e_out, std::string("playing @ \n") + c.out + c.err);
    }
}

}  // namespace
