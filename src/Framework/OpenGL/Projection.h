// Projections that go with the 8:5 picture: the 2-D orthographic frame, the perspective of the
// 3-D frame (horizontal field of view) and the wrappers that load them onto the projection matrix.
#pragma once

#include <utility>

#include "platform/GL.h"

// Width over height of the picture the demo draws, 8:5.
inline constexpr double aspectRatio = 1.6;

// Multiplies glOrtho(-1, 1, -0.625, 0.625, -1, 1) onto the current matrix; depth test off.
void ortho2D();
// Multiplies glOrtho(-1.6, 1.6, -1, 1, -1, 1) onto the current matrix; depth test off.
void orthoWide();
// Multiplies the frustum spanning fovDegrees across the picture's width (near and far in eye
// units) onto the current matrix; depth test on with GL_LESS.
void perspective(float fovDegrees, float nearPlane, float farPlane);
// The same with fovDegrees spanning the picture's height.
void perspectiveVertical(float fovDegrees, float nearPlane, float farPlane);
// perspective with near and far given as one pair.
void perspectivePair(float fovDegrees, std::pair<float, float> nearFar);
// perspectiveVertical with near and far given as one pair.
void perspectiveVerticalPair(float fovDegrees, std::pair<float, float> nearFar);

// Runs the action on a fresh projection matrix, then leaves the model-view matrix current and
// reset to the identity.
template <typename Action>
void withProjection(Action&& action) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    action();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
// Runs the action on a fresh projection matrix and leaves the projection matrix current.
template <typename Action>
void withProjectionKeep(Action&& action) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    action();
}

// The projection matrix becomes ortho2D; model-view current and identity.
void withOrtho2D();
// The projection matrix becomes orthoWide; model-view current and identity.
void withOrthoWide();
// The projection matrix becomes ortho2D and stays current.
void withOrtho2DKeep();
// The projection matrix becomes orthoWide and stays current.
void withOrthoWideKeep();
