// The shader program store: compiles the vertex and fragment shaders, links them into named
// programs and keeps them, so the rest of the production addresses programs and uniforms by name.
#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Framework/OpenGL/Uniform.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// One active attribute or uniform of a linked program as GL reports it.
struct ActiveVariable {
    GLint av_size;      // array length (1 for a variable that is not an array)
    GLenum av_type;     // GL_FLOAT, GL_FLOAT_VEC2, GL_SAMPLER_2D, ...
    GLint av_location;  // asked once at link time with the reported name
};

// Active variables by key (activeVariableKey), in plain string order.
using ActiveVariables = std::map<std::string, ActiveVariable>;

// A linked program with its active attributes and uniforms, gathered once at link time.
struct ProgramEntry {
    GLuint pe_program;
    std::shared_ptr<const ActiveVariables> pe_attributes;
    std::shared_ptr<const ActiveVariables> pe_uniforms;
};

// Shader name -> source text (handed to GL byte for byte).
using ShaderSources = std::map<std::string, std::string>;
// Program name -> (vertex shader names, fragment shader names).
using ProgramTable = std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>>;

// The shaders that compiled, by name (vertex and fragment names are separate name spaces).
extern Slot<std::map<std::string, GLuint>> vertexShaderStore;
extern Slot<std::map<std::string, GLuint>> fragmentShaderStore;
// The programs that linked, by name.
extern Slot<std::map<std::string, ProgramEntry>> programStore;
// The name last given to useProgramByName; absent after useNoProgram.
extern Slot<std::optional<std::string>> currentProgramVar;

// Compiles every vertex shader, then every fragment shader, each kind in ascending name order.
// A shader that fails prints "compile error @ vertex shader \"name\":" (or fragment) and its
// info log on standard output, is left out of its store, and compiling goes on.
void compileShaders(const ShaderSources& vertexSources, const ShaderSources& fragmentSources);

// Links every program of the table in ascending name order. A link failure prints
// "link error @ shader program \"name\":" and the info log and goes on; a shader name missing
// from its store raises DemoError("Maybe.fromJust: Nothing") and links nothing further.
void linkPrograms(const ProgramTable& table);

// The stored program; a miss prints "shader program \"name\" not found!" and gives nothing.
std::optional<ProgramEntry> getProgram(const std::string& name);
// Records the name as current and binds its program, or program 0 (after the not-found line).
void useProgramByName(const std::string& name);
// Forgets the current name and binds program 0.
void useNoProgram();
// The name last given to useProgramByName, absent after useNoProgram.
std::optional<std::string> currentProgramName();

// A deferred location of the named uniform: a missing program prints its not-found line and
// raises DemoError("Maybe.fromJust: Nothing") at once; a missing uniform raises
// "uniform variable 'u' in program 'p' not found!" when the location is first used.
// Array uniforms are named by their identifier followed by "[]".
DeferredLocation uniformLoc(const std::string& program, const std::string& uniform);
// The attribute counterpart of uniformLoc ("vertex attribute 'a' in program 'p' not found!").
DeferredLocation attribLoc(const std::string& program, const std::string& attribute);

// The program object, or nothing (after the not-found line).
std::optional<GLuint> lookupProgramObject(const std::string& name);
// The program object; a miss prints the not-found line and raises DemoError("Maybe.fromJust: Nothing").
GLuint programObject(const std::string& name);

// uniformLoc, then unifrmSet / unifrmSetList of the value's type.
template <Unifrm T>
void setUniform(const std::string& program, const std::string& uniform, const T& value) {
    unifrmSet(uniformLoc(program, uniform), value);
}
template <Unifrm T>
void setUniformList(const std::string& program, const std::string& uniform, const std::vector<T>& values) {
    unifrmSetList(uniformLoc(program, uniform), values);
}

// The store key of an active variable: its reported name when size is 1, otherwise
// identifierPrefix(name) + "[]".
std::string activeVariableKey(GLint size, const std::string& name);
// The longest leading run of letters, digits and underscores ("w" of "w[0]").
std::string identifierPrefix(const std::string& name);

// The component types the glVertexAttrib calls take: 1 to 3 components short, float or double;
// 4 components also byte, int and the unsigned byte, short and int.
template <typename C>
concept AttribComponent = std::same_as<C, GLshort> || std::same_as<C, GLfloat> || std::same_as<C, GLdouble>;
template <typename C>
concept Attrib4Component = AttribComponent<C> || std::same_as<C, GLbyte> || std::same_as<C, GLint> ||
    std::same_as<C, GLubyte> || std::same_as<C, GLushort> || std::same_as<C, GLuint>;

namespace shader_detail {
GLuint attribIndex(const std::string& program, const std::string& attribute);
}  // namespace shader_detail

// Set the generic vertex attribute of the current context named by (program, attribute) with
// the glVertexAttrib call of that component count and type.
template <AttribComponent C>
void setAttrib1(const std::string& program, const std::string& attribute, C x) {
    const GLuint i = shader_detail::attribIndex(program, attribute);
    if constexpr (std::same_as<C, GLshort>)
        glVertexAttrib1s(i, x);
    else if constexpr (std::same_as<C, GLfloat>)
        glVertexAttrib1f(i, x);
    else
        glVertexAttrib1d(i, x);
}
template <AttribComponent C>
void setAttrib2(const std::string& program, const std::string& attribute, C x, C y) {
    const GLuint i = shader_detail::attribIndex(program, attribute);
    if constexpr (std::same_as<C, GLshort>)
        glVertexAttrib2s(i, x, y);
    else if constexpr (std::same_as<C, GLfloat>)
        glVertexAttrib2f(i, x, y);
    else
        glVertexAttrib2d(i, x, y);
}
template <AttribComponent C>
void setAttrib3(const std::string& program, const std::string& attribute, C x, C y, C z) {
    const GLuint i = shader_detail::attribIndex(program, attribute);
    if constexpr (std::same_as<C, GLshort>)
        glVertexAttrib3s(i, x, y, z);
    else if constexpr (std::same_as<C, GLfloat>)
        glVertexAttrib3f(i, x, y, z);
    else
        glVertexAttrib3d(i, x, y, z);
}
template <Attrib4Component C>
void setAttrib4(const std::string& program, const std::string& attribute, C x, C y, C z, C w) {
    const GLuint i = shader_detail::attribIndex(program, attribute);
    const C v[4] = {x, y, z, w};
    if constexpr (std::same_as<C, GLshort>)
        glVertexAttrib4s(i, x, y, z, w);
    else if constexpr (std::same_as<C, GLfloat>)
        glVertexAttrib4f(i, x, y, z, w);
    else if constexpr (std::same_as<C, GLdouble>)
        glVertexAttrib4d(i, x, y, z, w);
    else if constexpr (std::same_as<C, GLbyte>)
        glVertexAttrib4bv(i, v);
    else if constexpr (std::same_as<C, GLint>)
        glVertexAttrib4iv(i, v);
    else if constexpr (std::same_as<C, GLubyte>)
        glVertexAttrib4ubv(i, v);
    else if constexpr (std::same_as<C, GLushort>)
        glVertexAttrib4usv(i, v);
    else
        glVertexAttrib4uiv(i, v);
}
// The float forms: glVertexAttrib1f .. glVertexAttrib4f.
void setAttrib1f(const std::string& program, const std::string& attribute, GLfloat x);
void setAttrib2f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y);
void setAttrib3f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y, GLfloat z);
void setAttrib4f(const std::string& program, const std::string& attribute, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
// A vector's components in order, as setAttrib2f / 3f / 4f.
void setAttribVec2(const std::string& program, const std::string& attribute, const Vec2& v);
void setAttribVec3(const std::string& program, const std::string& attribute, const Vec3& v);
void setAttribVec4(const std::string& program, const std::string& attribute, const Vec4& v);
