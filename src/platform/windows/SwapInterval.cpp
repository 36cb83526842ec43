// Windows vertical sync through wglSwapIntervalEXT. Not built yet: the context keeps the driver's
// default swap interval, which is what a context without swap control does too.
#include "platform/SwapInterval.h"

void setSwapInterval() {}
