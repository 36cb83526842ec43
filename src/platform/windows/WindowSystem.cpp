// Windows: freeglut takes WM_CLOSE and WM_DESTROY itself and ends the run with status 0 (its
// default close action); nothing else reports a destroyed window.
#include "platform/WindowSystem.h"

void takeWindowSystemReports() {}

WindowSystemReport askWindowSystem() { return {}; }
