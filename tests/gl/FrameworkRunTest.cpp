// The framework's whole run in a process of its own: window, start-up, frame loop, key events,
// and every way the run ends (quit request, start-up error, error inside a frame, refused driver).
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../support/FileText.h"
#include "Framework/OpenGL/Viewport.h"

namespace {

struct ProbeResult {
    std::string out;
    std::string err;
    int status;
};

// A probe that has not ended after this long is hanging and is stopped (status -1).
constexpr int probeLimitSeconds = 120;

ProbeResult runProbe(const std::string& arguments, const std::string& environment) {
    const std::string base = testing::TempDir() + "framework_probe_" + std::to_string(getpid());
    const std::string command = "timeout -s KILL " + std::to_string(probeLimitSeconds) + " env " + environment +
                                " '" FRAMEWORK_PROBE "' " + arguments + " >" + base + ".out 2>" + base + ".err";
    const int wait = std::system(command.c_str());
    const int status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    ProbeResult result{fileText(base + ".out"), fileText(base + ".err"), status == 128 + SIGKILL ? -1 : status};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return result;
}

std::string sizeText(WindowSize size) { return std::to_string(size.px_width) + "x" + std::to_string(size.px_height); }

// What the probe's start-up prints for a window of the given size.
std::string startUpLines(WindowSize window, bool npot = true) {
    return "window resolution = " + sizeText(fittedSizeOf(window)) + "\nwindow = " + sizeText(window) +
           "\nnpot = " + (npot ? "1" : "0") + "\n";
}

std::string viewportText(WindowSize window) {
    const ViewportBox box = centredViewportOf(window);
    return std::to_string(box.vb_x) + " " + std::to_string(box.vb_y) + " " + std::to_string(box.vb_width) + " " +
           std::to_string(box.vb_height);
}

// The size of the X screen the tests run on: a full-screen window covers it.
WindowSize screenSize() { return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)}; }

// Frame 1 paints its viewport red and sets a blue clear colour; frame 2 finds the window blue
// (cleared, bars included); frame 3 requests the quit; a fourth frame would say so.
std::string frameLoopLines(WindowSize window) {
    return "frame 1 viewport " + viewportText(window) +
           "\nframe 2 centre 0 0 255 bar 0 0 255\nframe 3 quit requested\nframe 3 finished\n";
}

TEST(FrameworkRun, FullScreenStartUpSeesTheScreenSizeAndTheQuitRequestEndsTheNextFrame) {
    const WindowSize screen = screenSize();
    const ProbeResult run = runProbe("frames", "");
    EXPECT_EQ(run.out, startUpLines(screen) + frameLoopLines(screen));
    EXPECT_EQ(run.status, 0);
}

TEST(FrameworkRun, StartUpSeesTheSizeTheWindowGetsAfterItIsMapped) {
    // From a second connection the probe keeps its own full-screen window at 1000 x 700 from the
    // moment it is mapped, as a window manager might for a monitor smaller than the screen.
    const ProbeResult run = runProbe("resized-on-map", "");
    EXPECT_EQ(run.out, startUpLines({1000, 700}) + frameLoopLines({1000, 700}));
    EXPECT_EQ(run.status, 0);
}

TEST(FrameworkRun, AGivenWindowSizeIsKeptWithoutFullScreen) {
    const ProbeResult run = runProbe("windowed", "");
    EXPECT_EQ(run.out, startUpLines({400, 300}) + frameLoopLines({400, 300}));
    EXPECT_EQ(run.status, 0);
}

TEST(FrameworkRun, AtiOptionFromTheCommandLineForbidsNpotBeforeTheStartUp) {
    const WindowSize screen = screenSize();
    const ProbeResult run = runProbe("frames --unrelated --ATI", "");
    EXPECT_EQ(run.out,
              "non-power-of-two textures not allowed.\n" + startUpLines(screen, false) + frameLoopLines(screen));
    EXPECT_EQ(run.status, 0);
}

TEST(FrameworkRun, AReshapeReachesTheNextFrameOnly) {
    const ProbeResult run = runProbe("reshape", "");
    EXPECT_EQ(run.out, startUpLines({400, 300}) + "frame 1 window 400x300 viewport 0 25 400 250\n" +
                           "window 800x600 viewport 0 50 800 500\n");
    EXPECT_EQ(run.status, 0);
}

TEST(FrameworkRun, KeyAndMouseEventsReachTheHandlersAndEscapeQuits) {
    // Shift held at the left-button press; alt with F1; control with ESC (the probe's handler
    // sets the quit flag on ESC, as the demo's does).
    const std::string motion = "motion 1 ctrl=0 alt=0 shift=1 left=1 right=0 at 30,40\n";
    const std::string beforeMotion =
        "key button 0 down shift=1 ctrl=0 alt=0\n"
        "state ctrl=0 alt=0 shift=1 left=1 right=0 at 10,20\n";
    const std::string afterMotion =
        "key button 0 up shift=0 ctrl=0 alt=0\n"
        "state ctrl=0 alt=0 shift=0 left=0 right=0 at 30,40\n"
        "key button 1 down shift=0 ctrl=0 alt=0\n"
        "state ctrl=0 alt=0 shift=0 left=0 right=0 at 31,41\n"
        "key special 1 down shift=0 ctrl=0 alt=1\n"
        "state ctrl=0 alt=1 shift=0 left=0 right=0 at 5,6\n"
        "key special 1 up shift=0 ctrl=0 alt=1\n"
        "state ctrl=0 alt=1 shift=0 left=0 right=0 at 5,6\n"
        "key char 97 down shift=0 ctrl=0 alt=0\n"
        "state ctrl=0 alt=0 shift=0 left=0 right=0 at 1,2\n"
        "key char 97 up shift=0 ctrl=0 alt=0\n"
        "state ctrl=0 alt=0 shift=0 left=0 right=0 at 1,2\n"
        "key char 27 down shift=0 ctrl=1 alt=0\n"
        "state ctrl=1 alt=0 shift=0 left=0 right=0 at 7,8\n";
    const ProbeResult withMotion = runProbe("keys", "");
    EXPECT_EQ(withMotion.out, startUpLines({400, 300}) + beforeMotion + motion + afterMotion);
    EXPECT_EQ(withMotion.status, 0);
    // Without a motion handler, moving with a button held calls nothing.
    const ProbeResult withoutMotion = runProbe("keys-without-motion", "");
    EXPECT_EQ(withoutMotion.out, startUpLines({400, 300}) + beforeMotion + afterMotion);
    EXPECT_EQ(withoutMotion.status, 0);
}

TEST(FrameworkRun, TheQuitRequestOrTheWindowDestroyedEndsTheRunWhenNoFrameComes) {
    const WindowSize windowed{400, 300};
    const std::string escape = "key char 27 down shift=0 ctrl=0 alt=0\n";
    const struct {
        const char* scenario;
        std::string out;
    } cases[] = {
        // ESC while the full-screen window settles, before the start-up action: the run ends there.
        {"escape-on-map", escape},
        // The window unmapped (minimised): GLUT draws nothing more, and the request still ends it.
        {"hidden-escape", startUpLines(windowed) + "frame 1 hid the window\n" + escape},
        {"hidden-watch", startUpLines(windowed) + "frame 1 hid the window\nthe watch asks to quit\n"},
        // Another client destroys the window, as closing it does: the run ends at once, before the
        // watch asks to quit a second later, and nothing is said of the window gone; mapped or
        // unmapped, and while the full-screen window settles, before the start-up action.
        {"destroyed", startUpLines(windowed) + "frame 1 destroyed the window\n"},
        {"destroyed-hidden", startUpLines(windowed) + "frame 1 hid the window\nframe 1 destroyed the window\n"},
        {"destroyed-on-map", ""},
    };
    for (const auto& c : cases) {
        const ProbeResult run = runProbe(c.scenario, "");
        EXPECT_EQ(run.out, c.out) << c.scenario;
        EXPECT_EQ(run.err, "") << c.scenario;
        EXPECT_EQ(run.status, 0) << c.scenario;
    }
}

struct FailureCase {
    const char* name;
    const char* arguments;
    const char* environment;
    bool startUpRan;
    const char* message;      // the last line on standard output
    const char* errorReport;  // standard error must contain it
    int status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.arguments << " " << c.environment; }

class FrameworkFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(FrameworkFailure, EndsTheRunWithItsMessageAndStatus) {
    const FailureCase& c = GetParam();
    const ProbeResult run = runProbe(c.arguments, c.environment);
    EXPECT_EQ(run.out, (c.startUpRan ? startUpLines(screenSize()) : "") + c.message);
    EXPECT_NE(run.err.find(c.errorReport), std::string::npos) << run.err;
    // Never a library's multi-line report: one line at most.
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FrameworkFailure,
    testing::Values(
        FailureCase{"StartUpError", "startup-error", "", false, "no audio device found\n", "", 1},
        FailureCase{"MeshFileAtStartUp", "startup-mesh-error", "", false,
                    "Data/cut.vta: file ends before the record count\n", "", 1},
        FailureCase{"OutOfMemoryAtStartUp", "startup-out-of-memory", "", false, "out of memory\n", "", 1},
        FailureCase{"TryRunHandsTheMessageBack", "try-startup-error", "", false, "caught: no audio device found\n", "",
                    3},
        FailureCase{"ErrorMessageInAFrame", "display-error", "", true, "", "demo: Maybe.fromJust: Nothing\n", 1},
        FailureCase{"FailureInAFrame", "display-failure", "", true, "", "demo: texture 'x.png' not found!\n", 1},
        FailureCase{"OutOfMemoryInAFrame", "display-out-of-memory", "", true, "", "demo: out of memory\n", 1},
        // The window system failing under the program: one line of its own, never Xlib's report.
        FailureCase{"ConnectionKilled", "connection-killed", "", true, "frame 1 killed the connection\n",
                    "demo: X connection to :", 1},
        FailureCase{"XErrorOfItsOwn", "x-error", "", true, "frame 1 made a bad request\n",
                    "demo: X error BadWindow (invalid Window parameter) (request 8.0)\n", 1},
        // No GL context (indirect rendering, which the server refuses): freeglut's line and the
        // run's own, and nothing of the window freeglut could not finish.
        FailureCase{"NoGlContext", "frames", "LIBGL_ALWAYS_INDIRECT=1", false,
                    "window system error: Unable to create OpenGL 1.0 context (flags 0, profile 0)\n",
                    "freeglut (glframework): Unable to create OpenGL 1.0 context (flags 0, profile 0)\n", 1},
        FailureCase{"RefusedVersion", "frames --ati", "MESA_GL_VERSION_OVERRIDE=1.1", false, "OpenGL 1.2 required.\n",
                    "", 1},
        FailureCase{"MissingExtension", "frames", "MESA_EXTENSION_OVERRIDE=-GL_ARB_shadow", false,
                    "The following OpenGL extensions are required but not supported: \nGL_ARB_shadow.\n", "", 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
