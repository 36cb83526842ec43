// What the lightmap families share: the emitter slot that carries every primitive, colour, vertex
// and texture coordinate they draw, the frame square, and the module's random stream and constants.
#pragma once

#include <cstdint>
#include <limits>
#include <ranges>

#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// The immediate-mode calls that carry every primitive, colour and vertex of the shape renderers.
// The slot holds the GL calls; tests put a recorder there to capture the exact stream.
struct ShapeEmitter {
    void (*se_begin)(GLenum mode);
    void (*se_end)();
    void (*se_colour)(GLfloat r, GLfloat g, GLfloat b);
    void (*se_vertex)(GLfloat x, GLfloat y);
    void (*se_colour4)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*se_texCoord)(GLfloat s, GLfloat t);
};
// glBegin, glEnd, glColor3f, glVertex2f, glColor4f and glTexCoord2f.
ShapeEmitter glShapeEmitter();
extern Slot<ShapeEmitter> shapeEmitterVar;

// Issues the four corners of the frame square (-1, -1), (-1, 1), (1, 1), (1, -1) as vertices, in
// the order a square cell is emitted; the caller brackets them in glBegin(GL_QUADS) / glEnd.
void frameSquareVertices();

// The module's reproducible random stream from index `start`: element n is the noise table's
// float at (start + n) & 0xffff, for element indices start + n up to 2147483647.
inline auto randomStream(std::int32_t start) {
    return std::views::iota(std::int64_t{start}, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) |
           std::views::transform([](std::int64_t index) { return randomFloat(static_cast<std::int32_t>(index)); });
}

// The endless random 4-tuples that colour the square-frame pattern: the random stream from index
// 53 grouped by four.
inline auto bandColourTuples() { return struct4(randomStream(53)); }
// The orthographic projection of the cube from -1 to 1, built as glOrtho builds it:
// diag(1, 1, -1, 1), rows as stored (the fourth row holds the translation).
const Mat4& unitOrthoMatrix();

namespace lightmaps_detail {

// The least and greatest 32-bit integers, as 64-bit values.
inline constexpr std::int64_t int32Least = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t int32Most = std::numeric_limits<std::int32_t>::max();

// n saturated to the 32-bit range.
std::int64_t toInt32Range(std::int64_t n);

// The noise table entry of a 64-bit index, masked as its 32-bit two's-complement value would be.
float noiseAt(std::int64_t index);

// One quad over the frame square, each corner preceded by its texture coordinate: (u, v) at the
// upper left, spanning du and dv to the right and downwards.
void texturedFrameSquare(float u, float v, float du, float dv);

}  // namespace lightmaps_detail
