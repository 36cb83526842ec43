// Test harness for GL behaviour: gl_tests owns one hidden GLUT window of a fixed size with a
// real (Mesa software) context, made current before any test runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/GL.h"

namespace glharness {

// Size of the harness window's drawable, in pixels.
inline constexpr int windowWidth = 320;
inline constexpr int windowHeight = 200;

// One pixel as read back: red, green, blue, alpha, 0..255.
using Rgba = std::array<std::uint8_t, 4>;

// Reads the pixel at (x, y) of the current read buffer, y counted from the bottom row as GL does.
Rgba readPixel(int x, int y);
// Reads a whole rectangle of the current read buffer, rows bottom first, 4 bytes a pixel.
std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);
// One integer of GL state (glGetIntegerv).
GLint getInt(GLenum name);
// A 4 x 4 matrix of GL state (glGetFloatv), column by column.
std::array<GLfloat, 16> matrix(GLenum which);
// A new texture of width x height RGBA8 texels (rows bottom first; the same texels on every face
// of a cube map) with nearest filtering; leaves no texture bound to the target.
GLuint rgbaTexture(int width, int height, const std::vector<std::uint8_t>& texels, GLenum target = GL_TEXTURE_2D);
// The next name GL hands out for a kind of object, found by generating one and deleting it again.
GLuint nextName(void (*generate)(GLsizei, GLuint*), void (*remove)(GLsizei, const GLuint*));
// The next name GL hands out for a shader or program object (they share one name space).
GLuint nextObjectName();
// Puts the context back to GL's initial state that tests rely on: viewport over the window,
// identity matrices, no program, no texture, no blending or depth test, back buffer for drawing
// and reading.
void resetGlState();

}  // namespace glharness
