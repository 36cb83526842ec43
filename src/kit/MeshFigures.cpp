// The mesh figures over pictures.
#include "kit/MeshFigures.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Mesh/Mesh1/Base.h"
#include "Mesh/Mesh1/Shapes.h"
#include "base/MathConstants.h"
#include "platform/GL.h"

namespace {

// Runs draw between a push and pop of the current matrix, the matrix mode restored after.
template <typename Draw>
void withSavedMatrix(Draw&& draw) {
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glPushMatrix();
    draw();
    // The mode is restored before the pop, so the pop hits the stack that was pushed, even if draw
    // switched the mode.
    glMatrixMode(static_cast<GLenum>(mode));
    glPopMatrix();
}

}  // namespace

Vec2 pictureSpotInFrame(Vec2 spot, const TexRect& rect) {
    const float ou = rect.tr_offset.x;
    const float ov = rect.tr_offset.y;
    const float su = rect.tr_size.x;
    const float sv = rect.tr_size.y;
    // For example, with offset 0 and size 1 this reduces to x = 2u - 1 and y = (2v - 1) / 1.6. So
    // u = 0.75 gives x = 0.5, and v = 1 gives y = 0.625, the top of the frame.
    const float x = (0.5f + (spot.x - (ou + 0.5f)) / (0.5f * su)) - 0.5f;
    const float y = ((1.0f - (0.5f + ((1.0f - spot.y) - (ov + 0.5f)) / (0.5f * sv))) - 0.5f) / 1.6f;
    return Vec2{x, y};
}

RgbTriple meshTreeColour(float w) {
    const float s = std::sin(w);
    // Where sin w = 1 the colour is HSL(0, 0.8, 0.6), and where sin w = -1 it is HSL(0, 0.4, 0.8).
    return hslToRgb(0.0f, 0.6f + 0.2f * s, 0.7f - 0.1f * s);
}

// The cosine keeps the factor between 0.12 and 0.24, so with size 1 the star pulses between those
// scales.
float meshTreeScale(float w, float size) { return size * (0.18f + 0.06f * std::cos(0.6f + 1.8f * w)); }

void hueMeshTree(float t, Vec2 spot, float phase, const TexRect& rect, float size) {
    const float w = t + phase;
    const RgbTriple colour = meshTreeColour(w);
    glColor4f(colour[0], colour[1], colour[2], 0.3f);
    const Vec2 place = pictureSpotInFrame(spot, rect);
    meshObject(t, meshTreeScale(w, size), place.x, place.y);
}

void meshObject(float angle, float scale, float x, float y) {
    withSavedMatrix([&] {
        glTranslatef(x, y, 0.0f);
        glScalef(scale, scale, scale);
        glRotatef(angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
        // The calls apply to the mesh in reverse order: rotate about z first, then scale, then
        // move to (x, y).
        drawMesh2Arrays(starMeshVertices(), starMeshTriangles());
    });
}

void drawPetalStar(float x, float y, float scale, float angle, float rate) {
    // The star mesh is generated afresh on every call.
    const Mesh2 star = starMeshGenerator(5, 0.62831855f, 16);
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // Model-view is selected explicitly, so the push and pop act on the model-view stack. The
    // caller's mode is restored only after the pop.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, scale);
    glRotatef(angle * rate * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    drawMesh2(star);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
}
