// Linux: Xlib's error and connection-loss handlers. Xlib's own handlers print a multi-line
// report and end the process with status 1, from inside whatever Xlib call heard of it.
#include "platform/WindowSystem.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>

#include "base/Error.h"
#include "base/Slot.h"

namespace {

// GLX's own error codes for a drawable or window that does not exist, above its error base (as
// the GLX protocol numbers them).
constexpr int glxBadDrawable = 2;
constexpr int glxBadCurrentWindow = 5;
constexpr int glxBadWindow = 12;

// The window the reports are about, and what has been heard of it.
struct WindowWatch {
    Display* ww_display;
    Window ww_window;
    // The first error code of the GLX extension (-1: none): a driver that swaps through GLX
    // reports a destroyed window with GLX's own codes.
    int ww_glxErrorBase;
    WindowSystemReport ww_report;
};
Slot<WindowWatch> windowWatchVar("windowWatch");

bool isAboutGoneWindow(const XErrorEvent& error, const WindowWatch& watch) {
    if (error.resourceid != watch.ww_window) return false;
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
    if (watch.ww_glxErrorBase < 0) return false;
    const int glxCode = error.error_code - watch.ww_glxErrorBase;
    return glxCode == glxBadDrawable || glxCode == glxBadCurrentWindow || glxCode == glxBadWindow;
}

// Runs inside an Xlib call that waits for the server: ending the process from here would run
// freeglut's exit handler, whose own requests then wait for ever behind that call. Only the local
// error text is looked up, and the report is kept. Errors that come while the run ends (freeglut's
// exit handler destroying a window already gone) are kept where nothing reads them any more.
int onXError(Display* display, XErrorEvent* error) {
    WindowWatch& watch = windowWatchVar.getMut();
    if (isAboutGoneWindow(*error, watch)) {
        watch.ww_report.wsr_windowGone = true;
    } else if (watch.ww_report.wsr_failure.empty()) {
        char text[160] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        watch.ww_report.wsr_failure = std::string("X error ") + text + " (request " +
                                      std::to_string(error->request_code) + "." + std::to_string(error->minor_code) +
                                      ")";
    }
    return 0;
}

// Xlib ends the process itself if this returns, so it never does. This may come while the run
// already ends (freeglut's exit handler talks to the server): the one line is all that is said.
int onXConnectionLost(Display* display) {
    endRun(FailureKind::connectionLost, std::string("X connection to ") + DisplayString(display) + " broken");
}

}  // namespace

void takeWindowSystemReports() {
    Display* display = glXGetCurrentDisplay();
    int glxErrorBase = -1;
    int glxEventBase = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase)) glxErrorBase = -1;
    windowWatchVar.fill({display, glXGetCurrentDrawable(), glxErrorBase, {}});
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
}

WindowSystemReport askWindowSystem() {
    if (!windowWatchVar.isFilled()) return {};
    const WindowWatch& watch = windowWatchVar.get();
    // One round trip: on a destroyed window its error reaches onXError before this returns.
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    (void)XGetGeometry(watch.ww_display, watch.ww_window, &root, &x, &y, &width, &height, &border, &depth);
    return watch.ww_report;
}
