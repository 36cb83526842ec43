// Stand-ins for the GL entry points the drawing uses; each notes its call while recording and
// then calls the GL library's function of the same name.
#include "GlCalls.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "platform/GL.h"

namespace glcalls {
namespace {

bool recording = false;
// Calls noted in the order the drawing issued them; stopRecording moves them out and leaves this
// empty.
std::vector<GlCall> calls;

void note(const char* fn, std::string name, std::initializer_list<double> args) {
    if (recording) calls.push_back(GlCall{fn, std::move(name), args});
}

// The library's own function of that name.
template <typename F>
F library(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::printf("GL entry point %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

// Searches the texture cache for the picture whose tex_object matches. It answers an empty name
// when the cache is not filled yet or nothing matches.
std::string pictureOf(GLuint object) {
    if (!textureCache.isFilled()) return {};
    for (const auto& [name, tex] : textureCache.get()) {
        if (tex.tex_object == object) return name;
    }
    return {};
}

// Searches the program store in the same way by pe_program, so glUseProgram can be recorded under
// the program's name.
std::string programOf(GLuint object) {
    if (!programStore.isFilled()) return {};
    for (const auto& [name, entry] : programStore.get()) {
        if (entry.pe_program == object) return name;
    }
    return {};
}

// "program.uniform" of a location in the program the store holds current.
std::string uniformOf(GLint location) {
    // Locations only mean something within one program, so the lookup goes through the program
    // that currentProgramVar names. The answer is "program.?" when that program is not in the
    // store or none of its uniforms has this location.
    const std::optional<std::string> program = currentProgramVar.get();
    if (!program || !programStore.isFilled()) return {};
    const auto found = programStore.get().find(*program);
    if (found == programStore.get().end()) return *program + ".?";
    for (const auto& [key, variable] : *found->second.pe_uniforms) {
        if (variable.av_location == location) return *program + "." + key;
    }
    return *program + ".?";
}

}  // namespace

// Clearing before setting the flag means a second startRecording also starts afresh.
void startRecording() {
    calls.clear();
    recording = true;
}

std::vector<GlCall> stopRecording() {
    recording = false;
    return std::exchange(calls, {});
}

}  // namespace glcalls

using glcalls::library;
using glcalls::note;

// A stand-in that records its float or integer arguments under its own name.
#define BRIMVALE_FORWARD(fn, params, args, ...)                \
    extern "C" void fn params {                                \
        note(#fn, {}, {__VA_ARGS__});                          \
        static const auto real = library<void(*) params>(#fn); \
        real args;                                             \
    }

BRIMVALE_FORWARD(glBegin, (GLenum mode), (mode), static_cast<double>(mode))
BRIMVALE_FORWARD(glEnd, (), ())
BRIMVALE_FORWARD(glVertex2f, (GLfloat x, GLfloat y), (x, y), x, y)
BRIMVALE_FORWARD(glTexCoord2f, (GLfloat s, GLfloat t), (s, t), s, t)
BRIMVALE_FORWARD(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), r, g, b)
BRIMVALE_FORWARD(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), r, g, b, a)
BRIMVALE_FORWARD(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), x, y, z)
BRIMVALE_FORWARD(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z), angle, x, y, z)
BRIMVALE_FORWARD(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), x, y, z)
BRIMVALE_FORWARD(glPushMatrix, (), ())
BRIMVALE_FORWARD(glPopMatrix, (), ())
BRIMVALE_FORWARD(glClear, (GLbitfield mask), (mask), static_cast<double>(mask))
BRIMVALE_FORWARD(glEnable, (GLenum cap), (cap), static_cast<double>(cap))
BRIMVALE_FORWARD(glDisable, (GLenum cap), (cap), static_cast<double>(cap))

extern "C" void glBindTexture(GLenum target, GLuint texture) {
    // The target and texture number are kept alongside the picture name, so tests can find a
    // binding by its file name.
    note("glBindTexture", glcalls::pictureOf(texture), {static_cast<double>(target), static_cast<double>(texture)});
    static const auto real = library<void (*)(GLenum, GLuint)>("glBindTexture");
    real(target, texture);
}

extern "C" void glUseProgram(GLuint program) {
    note("glUseProgram", glcalls::programOf(program), {static_cast<double>(program)});
    static const auto real = library<void (*)(GLuint)>("glUseProgram");
    real(program);
}

// The location is replaced by its "program.uniform" name; only the written values become
// arguments.
extern "C" void glUniform1i(GLint location, GLint v0) {
    note("glUniform1i", glcalls::uniformOf(location), {static_cast<double>(v0)});
    static const auto real = library<void (*)(GLint, GLint)>("glUniform1i");
    real(location, v0);
}

extern "C" void glUniform1f(GLint location, GLfloat v0) {
    note("glUniform1f", glcalls::uniformOf(location), {v0});
    static const auto real = library<void (*)(GLint, GLfloat)>("glUniform1f");
    real(location, v0);
}

extern "C" void glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
    note("glUniform2f", glcalls::uniformOf(location), {v0, v1});
    static const auto real = library<void (*)(GLint, GLfloat, GLfloat)>("glUniform2f");
    real(location, v0, v1);
}

// The lookup's texels are kept as the call's arguments, four bytes a texel.
extern "C" void glTexImage1D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLint border,
                             GLenum format, GLenum type, const void* pixels) {
    // Only RGBA unsigned-byte uploads with data are recorded, one argument per byte, so a width of
    // 3 gives 12 arguments. Other uploads are forwarded without being noted.
    if (glcalls::recording && pixels != nullptr && type == GL_UNSIGNED_BYTE && format == GL_RGBA) {
        glcalls::GlCall call{"glTexImage1D", {}, {}};
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        for (GLsizei i = 0; i < width * 4; ++i) call.gc_args.push_back(bytes[i]);
        glcalls::calls.push_back(std::move(call));
    }
    static const auto real =
        library<void (*)(GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage1D");
    real(target, level, internalformat, width, border, format, type, pixels);
}
