// The window system's own reports about the program's window and its connection. Each platform
// takes them its own way, so that they end the run where they arrive: never through the window
// library's multi-line report, and never after the window library has gone on with a window or a
// connection that is gone.
#pragma once

// From now on the window system's reports end the run where they arrive, without the libraries'
// exit handlers (which would talk to the window system again): the window destroyed by another
// client ends it as closing the window does, status 0 and nothing said; any other error ends it
// with one line on standard error ("demo: X error BadWindow (invalid Window parameter) (request
// 8.0)"), and so does the connection lost ("demo: X connection to :0 broken"), status 1. The
// registered end actions run first. The window is the one the GL context is current on when a
// report arrives. Where a write to a closed connection raises a signal (SIGPIPE), it is ignored
// from then on, so that the loss is reported rather than ending the process silently. Call it
// once, before the window library opens the display: the connection is watched from its first
// request.
void watchWindowSystem();

// One round trip to the window system about the window of the current GL context: a window
// destroyed while nothing is drawn to it, or a lost connection, ends the run before this returns
// (as watchWindowSystem says). Does nothing without a current context, nor where the window
// library ends the run on its window's end itself.
void askAboutWindow();
