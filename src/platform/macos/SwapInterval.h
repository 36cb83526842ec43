// The CGL side of vertical sync on macOS: the current context and its parameters.
#pragma once

#include <OpenGL/OpenGL.h>

// The CGL context current on this thread (null when none is).
CGLContextObj currentContext();
// Sets one context parameter from the value(s) at value; returns CGL's error code.
CGLError setContextParameter(CGLContextObj context, CGLContextParameter parameter, const GLint* value);
