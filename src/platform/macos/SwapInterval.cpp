// Vertical sync on macOS: the swap-interval parameter of the current CGL context.
#include "platform/macos/SwapInterval.h"

#include "platform/SwapInterval.h"

namespace {

// CGL's context parameter number of the swap interval.
constexpr int swapIntervalParameter = 222;

}  // namespace

CGLContextObj currentContext() { return CGLGetCurrentContext(); }

CGLError setContextParameter(CGLContextObj context, CGLContextParameter parameter, const GLint* value) {
    return CGLSetParameter(context, parameter, value);
}

void setSwapInterval() {
    const GLint interval = 1;
    // A context without swap control refuses the parameter and keeps its default.
    (void)setContextParameter(currentContext(), static_cast<CGLContextParameter>(swapIntervalParameter), &interval);
}
