// Reading texture state back from GL in tests: bindings, parameters and level-0 facts.
#pragma once

#include "platform/GL.h"

namespace texstate {

// glGetIntegerv of one value (a binding, an alignment).
inline GLint binding(GLenum query) {
    GLint value = -1;
    glGetIntegerv(query, &value);
    return value;
}

// A parameter of the texture bound to target.
inline GLint param(GLenum target, GLenum pname) {
    GLint value = -1;
    glGetTexParameteriv(target, pname, &value);
    return value;
}

// A level-0 fact (width, internal format, ...) of the texture bound to target or of a cube face.
inline GLint level0(GLenum target, GLenum pname) {
    GLint value = -1;
    glGetTexLevelParameteriv(target, 0, pname, &value);
    return value;
}

}  // namespace texstate
