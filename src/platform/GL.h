// The one place GL is reached from: core 1.1 plus every later entry point the production uses.
// On Linux and macOS the GL library exports them all; Windows' stops at 1.1, so there GLEW
// declares them and resolves them once the context exists (platform/GLEntryPoints.h).
#pragma once

#if defined(_WIN32)
#include <GL/glew.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
