// Linux: Xlib's error and connection-loss handlers. Xlib's own print a multi-line report and end
// the process with status 1; an error handler that only returns lets freeglut and the GL driver go
// on with the failed request's result, about a window that no longer exists, and crash on it. So
// the decision is taken inside the handler, and the run ends there.
#include "platform/WindowSystem.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>

#include "base/Error.h"
#include "base/ProcessEnd.h"
#include "base/Slot.h"

namespace {

// GLX's own error codes for a drawable or window that does not exist, above its error base (as
// the GLX protocol numbers them): the driver's requests about a destroyed window fail with these.
constexpr int glxBadDrawable = 2;
constexpr int glxBadCurrentWindow = 5;
constexpr int glxBadWindow = 12;

// The connection and window the reports are about.
struct WindowWatch {
    Display* ww_display;
    Window ww_window;
    // The first error code of the GLX extension; -1: no GLX on the connection.
    int ww_glxErrorBase;
};
Slot<WindowWatch> windowWatchVar("windowWatch");

bool isAboutGoneWindow(const Display* display, const XErrorEvent& error, const WindowWatch& watch) {
    if (display != watch.ww_display || error.resourceid != watch.ww_window) return false;
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
    if (watch.ww_glxErrorBase < 0) return false;
    const int glxCode = error.error_code - watch.ww_glxErrorBase;
    return glxCode == glxBadDrawable || glxCode == glxBadCurrentWindow || glxCode == glxBadWindow;
}

// Runs inside the Xlib call that heard of the error, which may hold Xlib's lock: nothing here may
// talk to the server (the error text is looked up locally), and the exit handlers must not run,
// as freeglut's would send its own requests and wait for ever behind this call.
int onXError(Display* display, XErrorEvent* error) {
    if (isAboutGoneWindow(display, *error, windowWatchVar.get())) endProcessWithoutExitHandlers(0);
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    endRun(FailureKind::windowSystem, std::string("X error ") + text + " (request " +
                                          std::to_string(error->request_code) + "." +
                                          std::to_string(error->minor_code) + ")");
}

// Xlib ends the process itself if this returns, so it never does.
int onXConnectionLost(Display* display) {
    endRun(FailureKind::windowSystem, std::string("X connection to ") + DisplayString(display) + " broken");
}

}  // namespace

void watchWindowSystem() {
    Display* display = glXGetCurrentDisplay();
    int glxErrorBase = -1;
    int glxEventBase = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase)) glxErrorBase = -1;
    windowWatchVar.fill({display, glXGetCurrentDrawable(), glxErrorBase});
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
}

void askAboutWindow() {
    if (!windowWatchVar.isFilled()) return;
    const WindowWatch& watch = windowWatchVar.get();
    // A round trip: the error about a destroyed window reaches onXError before this returns.
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    (void)XGetGeometry(watch.ww_display, watch.ww_window, &root, &x, &y, &width, &height, &border, &depth);
}
