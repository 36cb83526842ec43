// Windows' GL library stops at version 1.1: GLEW resolves every later entry point of the current
// context through wglGetProcAddress.
#include "platform/GLEntryPoints.h"

#include <GL/glew.h>

std::string loadGlEntryPoints() {
    const GLenum result = glewInit();
    if (result == GLEW_OK) return {};
    return std::string("cannot resolve the OpenGL entry points: ") +
           reinterpret_cast<const char*>(glewGetErrorString(result));
}
