// Heap-free uniform look-ups over the shader store; the rare misses go through uniformLoc so
// their lines and errors are the store's own.
#include "kit/Uniforms.h"

#include <string>

#include "Framework/OpenGL/Shader.h"

GLint uniformLocationNow(std::string_view program, std::string_view uniform) {
    // The store is small (a few dozen programs at most): a scan compares views, no key is built.
    for (const auto& [name, entry] : programStore.get()) {
        if (name != program) continue;
        for (const auto& [key, variable] : *entry.pe_uniforms) {
            if (key == uniform) return variable.av_location;
        }
        break;
    }
    return uniformLoc(std::string(program), std::string(uniform)).value();
}

void setUniformInt(std::string_view program, std::string_view uniform, GLint value) {
    glUniform1i(uniformLocationNow(program, uniform), value);
}

void setUniformFloat(std::string_view program, std::string_view uniform, GLfloat value) {
    glUniform1f(uniformLocationNow(program, uniform), value);
}

void setUniformVec2(std::string_view program, std::string_view uniform, Vec2 value) {
    glUniform2f(uniformLocationNow(program, uniform), value.x, value.y);
}
