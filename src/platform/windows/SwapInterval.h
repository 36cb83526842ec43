// The WGL side of vertical sync on Windows: the swap-control extension function, when the driver
// has one.
#pragma once

#include <windows.h>

// wglSwapIntervalEXT: WGL's calling convention, the callee removes its argument.
using WglSwapIntervalExt = BOOL(WINAPI*)(int interval);

// Sets the swap interval to 1 through swapInterval; when it is null, writes the line
// "wglSwapInterval not supported :(" instead and changes nothing.
void setSwapIntervalThrough(WglSwapIntervalExt swapInterval);
