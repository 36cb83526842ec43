// Uniform writes of the kit's passes: the location is found by program and uniform name at the
// moment of the write, without the heap, so a pass can run every frame allocating nothing.
#pragma once

#include <string_view>

#include "base/Vec.h"
#include "platform/GL.h"

// The location of the uniform in the named program, looked up now; a program or uniform the
// store lacks fails exactly as uniformLoc's location does on first use.
GLint uniformLocationNow(std::string_view program, std::string_view uniform);
// Writes one value to the uniform of the current program (glUniform1i, 1f, 2f).
void setUniformInt(std::string_view program, std::string_view uniform, GLint value);
void setUniformFloat(std::string_view program, std::string_view uniform, GLfloat value);
void setUniformVec2(std::string_view program, std::string_view uniform, Vec2 value);
