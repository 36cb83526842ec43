// The window system's own reports about the program's window and its connection. Each platform
// takes them in its own form, so that they end the run the program's way, never through the
// window library's multi-line report.
#pragma once

#include <string>

// What the window system has reported since takeWindowSystemReports.
struct WindowSystemReport {
    // Another client destroyed the window.
    bool wsr_windowGone = false;
    // The first other error, as one line; empty: none.
    std::string wsr_failure;
};

// From now on, the window system's errors are kept for askWindowSystem instead of ending the
// process where they arrive (inside the window library, where nothing may end it), and the loss
// of its connection ends the run at once: one line on standard error, status 1. Call it once,
// with the window's GL context current.
void takeWindowSystemReports();

// Asks the window system about the current window, so that a window destroyed while nothing is
// drawn to it is reported now, and hands back what has been reported so far. Reports nothing
// before takeWindowSystemReports, or where the window library takes its window's end itself.
WindowSystemReport askWindowSystem();
