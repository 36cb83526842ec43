// macOS: the GLUT window library takes the closing of its window itself and ends the run; no
// report of the window system reaches the program.
#include "platform/WindowSystem.h"

void takeWindowSystemReports() {}

WindowSystemReport askWindowSystem() { return {}; }
