// Test support shared by the programs that end a run from outside: the ESC key sent to a window.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

// Sends a press of ESC to the window, as the keyboard would, and flushes it to the X server.
inline void sendEscape(Display* display, Window window) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    XSendEvent(display, window, True, KeyPressMask, &event);
    XFlush(display);
}
