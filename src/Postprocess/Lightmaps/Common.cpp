// The lightmap module's shared pieces: every primitive, colour and texture coordinate goes through
// the emitter slot, so the exact stream is what a recorder sees and what GL receives.
#include "Postprocess/Lightmaps/Common.h"

#include <algorithm>

// Compared with the renderer-only emitter, this one also carries glColor4f and glTexCoord2f for
// the textured and translucent lightmap draws.
ShapeEmitter glShapeEmitter() {
    return {[](GLenum mode) { glBegin(mode); },
            [] { glEnd(); },
            [](GLfloat r, GLfloat g, GLfloat b) { glColor3f(r, g, b); },
            [](GLfloat x, GLfloat y) { glVertex2f(x, y); },
            [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glColor4f(r, g, b, a); },
            [](GLfloat u, GLfloat v) { glTexCoord2f(u, v); }};
}

Slot<ShapeEmitter> shapeEmitterVar("shapeEmitter", glShapeEmitter());

void frameSquareVertices() {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_vertex(-1.0f, -1.0f);
    emit.se_vertex(-1.0f, 1.0f);
    emit.se_vertex(1.0f, 1.0f);
    emit.se_vertex(1.0f, -1.0f);
}

namespace {

// Maps [left, right], [bottom, top] and [near, far] each onto [-1, 1], with depth negated as in
// glOrtho.
Mat4 orthoMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 m{};
    m.m[0][0] = 2.0f / (right - left);
    m.m[1][1] = 2.0f / (top - bottom);
    m.m[2][2] = -2.0f / (farPlane - nearPlane);
    m.m[3][0] = -(right + left) / (right - left);
    m.m[3][1] = -(top + bottom) / (top - bottom);
    m.m[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m.m[3][3] = 1.0f;
    return m;
}

}  // namespace

const Mat4& unitOrthoMatrix() {
    // With every bound at ±1 the scale terms are 1, 1 and -1 and all translations are 0, so the
    // result only flips z; it is built once, on the first call.
    static const Mat4 matrix = orthoMatrix(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    return matrix;
}

namespace lightmaps_detail {

std::int64_t toInt32Range(std::int64_t n) { return std::clamp(n, int32Least, int32Most); }

// Masking to the low 16 bits makes the stream repeat every 65536 indices, and a negative index
// wraps too: -1 & 0xffff = 65535.
float noiseAt(std::int64_t index) { return randomFloat(static_cast<std::int32_t>(index & 0xffff)); }

void texturedFrameSquare(float u, float v, float du, float dv) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_begin(GL_QUADS);
    // v + dv goes to the bottom of the frame and v to the top; e.g. u = v = 0 and du = dv = 1 put
    // texture (0, 1) at (-1, -1), so the texture's rows run top to bottom.
    emit.se_texCoord(u, v + dv);
    emit.se_vertex(-1.0f, -1.0f);
    emit.se_texCoord(u, v);
    emit.se_vertex(-1.0f, 1.0f);
    emit.se_texCoord(u + du, v);
    emit.se_vertex(1.0f, 1.0f);
    emit.se_texCoord(u + du, v + dv);
    emit.se_vertex(1.0f, -1.0f);
    emit.se_end();
}

}  // namespace lightmaps_detail
