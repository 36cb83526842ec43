// A minimal linked shader program for tests that need some program bound.
#pragma once

#include "platform/GL.h"

namespace glharness {

// Links a pass-through program (fixed transform, white fragments); the caller deletes it.
inline GLuint linkPlainProgram() {
    auto compile = [](GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, "void main() { gl_Position = ftransform(); }");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(1.0); }");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace glharness
