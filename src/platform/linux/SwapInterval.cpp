// Vertical sync on Linux: the GLX swap-control extensions (EXT, MESA or SGI), looked up at run
// time on the current context's screen.
#include "platform/linux/SwapInterval.h"

#include <GL/glx.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "platform/SwapInterval.h"

namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);
using SwapIntervalSgi = int (*)(int);

template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The names of a GLX extension text, split at white space (null gives none).
std::vector<std::string> glxExtensionNames(const char* text) {
    std::vector<std::string> names;
    std::istringstream words(text != nullptr ? text : "");
    for (std::string name; words >> name;) names.push_back(name);
    return names;
}

}  // namespace

SwapControl swapControlFor(const std::vector<std::string>& glxExtensions) {
    const auto offers = [&](std::string_view name) {
        return std::find(glxExtensions.begin(), glxExtensions.end(), name) != glxExtensions.end();
    };
    if (offers("GLX_EXT_swap_control")) return SwapControl::Ext;
    if (offers("GLX_MESA_swap_control")) return SwapControl::Mesa;
    if (offers("GLX_SGI_swap_control")) return SwapControl::Sgi;
    return SwapControl::Unavailable;
}

void setSwapInterval() {
    Display* display = glXGetCurrentDisplay();
    GLXContext context = glXGetCurrentContext();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || context == nullptr || drawable == 0) return;
    int screen = 0;
    if (glXQueryContext(display, context, GLX_SCREEN, &screen) != Success) return;
    // Mesa hands out entry points for extensions the screen lacks; only the list says what works.
    switch (swapControlFor(glxExtensionNames(glXQueryExtensionsString(display, screen)))) {
        case SwapControl::Ext:
            if (auto set = lookUp<SwapIntervalExt>("glXSwapIntervalEXT")) set(display, drawable, 1);
            break;
        case SwapControl::Mesa:
            if (auto set = lookUp<SwapIntervalMesa>("glXSwapIntervalMESA")) (void)set(1);
            break;
        case SwapControl::Sgi:
            if (auto set = lookUp<SwapIntervalSgi>("glXSwapIntervalSGI")) (void)set(1);
            break;
        case SwapControl::Unavailable:
            break;
    }
}
