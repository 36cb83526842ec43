// Vertical sync on Windows: the WGL swap-control extension, looked up on the current context.
#include "platform/windows/SwapInterval.h"

#include <bit>
#include <cstdio>

#include "platform/SwapInterval.h"

void setSwapIntervalThrough(WglSwapIntervalExt swapInterval) {
    if (swapInterval == nullptr) {
        std::puts("wglSwapInterval not supported :(");
        return;
    }
    // A refusal changes nothing visible: frames are then swapped without waiting.
    (void)swapInterval(1);
}

void setSwapInterval() {
    setSwapIntervalThrough(std::bit_cast<WglSwapIntervalExt>(wglGetProcAddress("wglSwapIntervalEXT")));
}
