// The sunburst and its blended flash.
#include "kit/HueShapes.h"

#include <cmath>

#include "Framework/Colour.h"
#include "base/MathConstants.h"
#include "kit/Passes.h"
#include "platform/GL.h"

namespace {

// From a centre at the origin, a rim at radius 2 lies beyond every point of the -1..1 square,
// whose corners are about 1.41 away.
constexpr float rimRadius = 2.0f;

void vertexAt(Vec2 c, float radius, float angle) {
    glVertex2f(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
}

}  // namespace

std::array<float, 32> sunburstAngles(float a) {
    std::array<float, 32> angles{};
    for (int h = 0; h < 32; ++h) {
        const float base = a + (twoPi * static_cast<float>(h)) / 32.0f;
        // Odd borders are shifted by 0.03125 rad, so even wedges span 2 pi / 32 + 0.03125, about
        // 0.228, and odd wedges span 2 pi / 32 - 0.03125, about 0.165.
        angles[static_cast<std::size_t>(h)] = h % 2 == 1 ? base + 0.03125f : base;
    }
    return angles;
}

RgbTriple sunburstRimColour(int h, float theta) {
    const bool odd = h % 2 == 1;
    // Odd wedges are paler (saturation 0.5 ± 0.15, lightness 0.55 ± 0.15) than even ones (0.75 ±
    // 0.15, 0.3 ± 0.15), and theta makes them shift around the ring.
    const float s = (odd ? 0.5f : 0.75f) + 0.15f * std::cos(theta);
    const float l = (odd ? 0.55f : 0.3f) + 0.15f * std::sin(theta);
    return hslToRgb(0.02f, s, l);
}

float sunburstAlpha(float v, float k) {
    const float w = 2.0f * (v - 0.5f);
    // For v in [0, 1), w lies in [-1, 1), so the flash comes only in the second half of the phase.
    // It rises from 0 at v = 0.5 to k at v = 0.75 and falls back towards 0.
    return w >= 0.0f ? k * std::sin(pi * w) : 0.0f;
}

void hueShapes(float a, Vec2 c, float alpha) {
    const std::array<float, 32> angles = sunburstAngles(a);
    glBegin(GL_TRIANGLES);
    // The ring's neighbour pairs: the last wedge closes on the first angle.
    for (std::size_t h = 0; h < angles.size(); ++h) {
        const float from = angles[h];
        const float to = angles[(h + 1) % angles.size()];
        const RgbTriple rim = sunburstRimColour(static_cast<int>(h), from);
        // The centre colour is 0.75 of the rim plus a quarter of its rough mean. For example, rim
        // (0.8, 0.4, 0.2) gives m of about 0.117 and a centre of about (0.717, 0.417, 0.267).
        const float m = 0.25f * (0.333f * (rim[0] + rim[1] + rim[2]));
        glColor4f(0.75f * rim[0] + m, 0.75f * rim[1] + m, 0.75f * rim[2] + m, alpha);
        glVertex2f(c.x, c.y);
        glColor4f(rim[0], rim[1], rim[2], alpha);
        vertexAt(c, rimRadius, from);
        vertexAt(c, rimRadius, to);
    }
    glEnd();
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glBegin(GL_QUADS);
    for (const float theta : angles) {
        // Each border is a thin quad. Its inner edge is a 0.006-wide segment across the border at
        // the centre, and its outer edge is ±0.006 rad at the rim.
        vertexAt(c, 0.003f, theta - halfPi);
        vertexAt(c, rimRadius, theta - 0.006f);
        vertexAt(c, rimRadius, theta + 0.006f);
        vertexAt(c, 0.003f, theta + halfPi);
    }
    glEnd();
}

void blendedShapes(const PartTime& pt, float v, float k) {
    GLint mode = GL_MODELVIEW;
    // The pop runs after the saved mode is restored, so it acts on the stack that the push used.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    hueShapes(0.8f * std::sin(pt.pt_x / 3.0f), Vec2{0.0f, 0.0f}, sunburstAlpha(v, k));
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(static_cast<GLenum>(mode));
    glPopMatrix();
}

void blendedShapesDefault(const PartTime& pt) { blendedShapes(pt, pt.pt_frac2, 1.0f); }

Vec3 hslVec3(float h, float s, float l) {
    const RgbTriple rgb = hslToRgb(h, s, l);
    return Vec3{rgb[0], rgb[1], rgb[2]};
}

// The sign is kept, so -2 gives -4 and 0.5 gives 0.25.
float signedSquare(float v) { return v * std::fabs(v); }
