// The one place GL is reached from: core 1.1 plus every later entry point the production uses.
// On Linux Mesa exports them all; another platform swaps its own lookup in here.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
