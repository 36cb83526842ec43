// The orthographic and perspective set-ups of the 8:5 picture.
#include "Framework/OpenGL/Projection.h"

#include <cmath>
#include <numbers>

namespace {

// Degrees to radians, held in single precision as the angle arguments are.
constexpr float degreesToRadians = static_cast<float>(std::numbers::pi / 180.0);

// tan of half the field of view, taken in double precision.
double halfAngleTangent(float fovDegrees) {
    // Halves the angle before converting, so 90 degrees gives tan(45°) ≈ 1 and a half-extent equal
    // to the near distance; the single-precision degreesToRadians is widened to double, so its
    // float rounding carries into the result.
    return std::tan(static_cast<double>(fovDegrees) * 0.5 * static_cast<double>(degreesToRadians));
}

// Both perspective set-ups share this, so every 3-D frame draws with depth testing; the
// orthographic set-ups turn it off instead.
void depthTestLess() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

}  // namespace

void ortho2D() {
    // Width spans -1..1 and height ±1/1.6 = ±0.625, so the view has the 8:5 shape and unit squares
    // stay square on screen.
    glOrtho(-1.0, 1.0, -1.0 / aspectRatio, 1.0 / aspectRatio, -1.0, 1.0);
    glDisable(GL_DEPTH_TEST);
}

void orthoWide() {
    glOrtho(-aspectRatio, aspectRatio, -1.0, 1.0, -1.0, 1.0);
    glDisable(GL_DEPTH_TEST);
}

void perspective(float fovDegrees, float nearPlane, float farPlane) {
    // Example: fov 60, near 0.1 gives halfWidth 0.1 · tan(30°) ≈ 0.0577 and halfHeight ≈ 0.0577 /
    // 1.6 ≈ 0.0361.
    const double halfWidth = static_cast<double>(nearPlane) * halfAngleTangent(fovDegrees);
    const double halfHeight = halfWidth / aspectRatio;
    glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    depthTestLess();
}

void perspectiveVertical(float fovDegrees, float nearPlane, float farPlane) {
    // Here the tangent sets the height and the width follows as height × 1.6, so the same fov
    // gives a wider view than perspective.
    const double halfHeight = halfAngleTangent(fovDegrees) * static_cast<double>(nearPlane);
    const double halfWidth = halfHeight * aspectRatio;
    glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    depthTestLess();
}

void perspectivePair(float fovDegrees, std::pair<float, float> nearFar) {
    perspective(fovDegrees, nearFar.first, nearFar.second);
}

void perspectiveVerticalPair(float fovDegrees, std::pair<float, float> nearFar) {
    perspectiveVertical(fovDegrees, nearFar.first, nearFar.second);
}

void withOrtho2D() { withProjection(ortho2D); }
void withOrthoWide() { withProjection(orthoWide); }
void withOrtho2DKeep() { withProjectionKeep(ortho2D); }
void withOrthoWideKeep() { withProjectionKeep(orthoWide); }
