// The GL uniform calls behind each value type.
#include "Framework/OpenGL/Uniform.h"

#include <bit>

// Sends values to uniforms of the current GL program, each overload making exactly one glUniform
// call. The location is read through DeferredLocation::value(): on first use this may look the
// location up by name and raise DemoError, and later uses reuse the result. A single unsigned
// value goes to the signed integer call through bit_cast. Unsigned, vector and Idx1 arrays are
// reinterpreted as arrays of their component type. So count still counts elements, while GL reads
// 1, 2, 3 or 4 components for each element from consecutive memory.
void unifrmSet(const DeferredLocation& loc, GLfloat value) { glUniform1f(loc.value(), value); }
void unifrmSet(const DeferredLocation& loc, GLint value) { glUniform1i(loc.value(), value); }
void unifrmSet(const DeferredLocation& loc, GLuint value) { glUniform1i(loc.value(), std::bit_cast<GLint>(value)); }
void unifrmSet(const DeferredLocation& loc, const Vec2& v) { glUniform2f(loc.value(), v.x, v.y); }
void unifrmSet(const DeferredLocation& loc, const Vec3& v) { glUniform3f(loc.value(), v.x, v.y, v.z); }
void unifrmSet(const DeferredLocation& loc, const Vec4& v) { glUniform4f(loc.value(), v.x, v.y, v.z, v.w); }
void unifrmSet(const DeferredLocation& loc, Idx1<GLint> v) { glUniform1i(loc.value(), v.idx_value); }
void unifrmSet(const DeferredLocation& loc, Idx1<GLfloat> v) { glUniform1f(loc.value(), v.idx_value); }

void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLfloat* values) {
    glUniform1fv(loc.value(), count, values);
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLint* values) {
    glUniform1iv(loc.value(), count, values);
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const GLuint* values) {
    // The unsigned array goes to GL as it lies: signed calls, bit patterns unchanged.
    glUniform1iv(loc.value(), count, reinterpret_cast<const GLint*>(values));
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec2* values) {
    glUniform2fv(loc.value(), count, reinterpret_cast<const GLfloat*>(values));
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec3* values) {
    glUniform3fv(loc.value(), count, reinterpret_cast<const GLfloat*>(values));
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Vec4* values) {
    glUniform4fv(loc.value(), count, reinterpret_cast<const GLfloat*>(values));
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Idx1<GLint>* values) {
    glUniform1iv(loc.value(), count, reinterpret_cast<const GLint*>(values));
}
void unifrmSetPtr(const DeferredLocation& loc, GLsizei count, const Idx1<GLfloat>* values) {
    glUniform1fv(loc.value(), count, reinterpret_cast<const GLfloat*>(values));
}
