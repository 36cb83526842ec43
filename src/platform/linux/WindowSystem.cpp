// Linux: Xlib's error and connection-loss handlers. Xlib's own print a multi-line report and end
// the process with status 1; an error handler that only returns lets freeglut and the GL driver go
// on with the failed request's result, about a window that no longer exists, and crash on it. So
// the decision is taken inside the handler, and the run ends there.
#include "platform/WindowSystem.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "base/Error.h"
#include "base/ProcessEnd.h"
#include "base/Slot.h"
#include "platform/StandardStreams.h"

// Xlib's inside view of a connection (its resource ids), after every other header: it defines
// min and max as macros, which nothing here uses.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// GLX's own error codes for a drawable or window that does not exist, above its error base (as
// the GLX protocol numbers them): the driver's requests about a destroyed window fail with these.
constexpr int glxBadDrawable = 2;
constexpr int glxBadCurrentWindow = 5;
constexpr int glxBadWindow = 12;

// The first error code of the GLX extension on the window's connection, -1 where there is no GLX;
// empty until the first ask about the window has looked it up (the look-up is a round trip).
Slot<std::optional<int>> glxErrorBaseVar("glxErrorBase", std::nullopt);

// Whether the connection itself made the resource: its ids carry the connection's base.
bool isOwnResource(const Display* display, XID id) { return (id & ~display->resource_mask) == display->resource_base; }

// The window is the one the GL context is current on, on the connection of that context: the GL
// thread's. While freeglut makes the window, before the context is current, the window's id is
// not known yet: the window being made is then the only drawable the connection has made (glutInit,
// watched too, makes none), so an error about a drawable of the connection's own is about it.
bool isAboutTheWindow(Display* display, const XErrorEvent& error) {
    const Display* current = glXGetCurrentDisplay();
    if (current == nullptr) return isOwnResource(display, error.resourceid);
    return display == current && error.resourceid == glXGetCurrentDrawable();
}

bool isAboutGoneWindow(Display* display, const XErrorEvent& error) {
    if (!isAboutTheWindow(display, error)) return false;
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
    const int glxErrorBase = glxErrorBaseVar.get().value_or(-1);
    if (glxErrorBase < 0) return false;
    const int glxCode = error.error_code - glxErrorBase;
    return glxCode == glxBadDrawable || glxCode == glxBadCurrentWindow || glxCode == glxBadWindow;
}

// Runs inside the Xlib call that heard of the error, which may hold Xlib's lock: nothing here may
// talk to the server (the error text is looked up locally), and the exit handlers must not run,
// as freeglut's would send its own requests and wait for ever behind this call.
int onXError(Display* display, XErrorEvent* error) {
    if (isAboutGoneWindow(display, *error)) endProcessWithoutExitHandlers(0);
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
    // A request written after the server closed the connection would raise SIGPIPE and end the
    // process silently (status 141) before Xlib hears of the loss: ignored, the write fails, and
    // the loss is reported as any other.
    ignoreLostReaders();
    // Xlib's handlers are the process's, not a connection's: set now, they take the reports of
    // the connection the window library is about to open, from its first request on.
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
}

void askAboutWindow() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return;
    const Window window = glXGetCurrentDrawable();
    if (!glxErrorBaseVar.get()) {
        int errorBase = -1;
        int eventBase = 0;
        glxErrorBaseVar.set(glXQueryExtension(display, &errorBase, &eventBase) ? errorBase : -1);
    }
    // A round trip: the error about a destroyed window reaches onXError before this returns.
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    (void)XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
}
