// Windows: freeglut takes WM_CLOSE and WM_DESTROY itself and ends the run with status 0 (its
// default close action); no other report of the window system reaches the program.
#include "platform/WindowSystem.h"

void watchWindowSystem() {}

void askAboutWindow() {}
