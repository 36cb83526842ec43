// macOS: the GLUT window library takes the closing of its window itself and ends the run; no
// report of the window system reaches the program, and there is nothing to ask.
#include "platform/WindowSystem.h"

void watchWindowSystem() {}

void askAboutWindow() {}
