// Writing values into the uniforms of the current GLSL program: one GL call for one value, one
// for an array in memory, and a list form on top of the array form.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/Vec.h"
#include "platform/GL.h"

// A uniform (or vertex attribute) location that may be looked up by name when first used: the
// shader store hands these out, and a name the program lacks raises its DemoError at that use.
// A plain GL location converts to one that is already resolved; using one as a GLint resolves it.
class DeferredLocation {
public:
    DeferredLocation(GLint location) : dl_value(location) {}
    explicit DeferredLocation(std::function<GLint()> resolver) : dl_resolver(std::move(resolver)) {}

    // The GL location; the first call resolves it (and may raise DemoError), later calls reuse it.
    GLint value() const {
        if (!dl_value) dl_value = dl_resolver();
        return *dl_value;
    }
    operator GLint() const { return value(); }

private:
    std::function<GLint()> dl_resolver;
    mutable std::optional<GLint> dl_value;
};

// A one-component value of GLint or GLfloat sent through the same calls as the vectors; laid out
// in memory exactly as the wrapped value.
template <typename C>
struct Idx1 {
    C idx_value;
};
static_assert(sizeof(Idx1<GLint>) == 4 && sizeof(Idx1<GLfloat>) == 4);

// Sets the uniform at loc in the current program to one value: glUniform1f, glUniform1i (an
// unsigned value keeps its bit pattern, so 4294967295 arrives as -1), glUniform2f/3f/4f with the
// vector's components in order, or the one-component call of the wrapped type.
void unifrmSet(const DeferredLocation& loc, GLfloat value);
void unifrmSet(const DeferredLocation& loc, GLint value);
void unifrmSet(const DeferredLocation& loc, GLuint value);
void unifrmSet(const DeferredLocation& loc, const Vec2& value);
void unifrmSet(const DeferredLocation& loc, const Vec3& value);
void unifrmSet(const DeferredLocation& loc, const Vec4& value);
void unifrmSet(const DeferredLocation& loc, Idx1<GLint> value);
void unifrmSet(const DeferredLocation& loc, Idx1<GLfloat> value);

// Sends count values (not components) lying at values with the array call of the type
// (glUniform1fv, 1iv, 2fv, 3fv, 4fv); GL reads them, nothing is copied or checked here.
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLfloat* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLint* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLuint* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec2* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec3* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec4* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Idx1<GLint>* values);
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Idx1<GLfloat>* values);

// A value type that can be sent to a uniform.
template <typename T>
concept Unifrm = requires(const DeferredLocation& loc, const T& v, const T* p) {
    unifrmSet(loc, v);
    unifrmSetPtr(loc, GLsizei{1}, p);
};

// Sends the list, in order, with one array call whose count is the list's length (0 included).
template <Unifrm T>
void unifrmSetList(const DeferredLocation& loc, const std::vector<T>& values) {
    // One contiguous temporary array of the values, released when the call returns or throws.
    const std::vector<T> buffer(values.begin(), values.end());
    unifrmSetPtr(loc, static_cast<GLsizei>(buffer.size()), buffer.data());
}
