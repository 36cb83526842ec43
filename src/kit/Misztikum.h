// The "misztikum" pass: one quad over the whole 2-D frame whose texture window is turned and
// scaled about the texture's centre, with a strength envelope and a time for the shader.
#pragma once

#include <array>

#include "base/Vec.h"

// "strength" for progress p and scale k: k (p + 0.4)^2 (1 - p)^3 / 0.233 (0.68670 k at p = 0,
// 0 at p = 1, negative beyond).
float misztikumStrength(float p, float k);
// The texture coordinates of the corners (-1, -1), (1, -1), (1, 1), (-1, 1), in that order, for
// time t and scale s: (0.5, 0.5) + a U + b V, U = 0.99 s (cos th, sin th), V = 0.61875 s at
// th + pi/2, th = 0.001 t.
std::array<Vec2, 4> misztikumCorners(float t, float s);
// Sets the 2-D frame, depth test and writes off, GL_TEXTURE_2D on, "misztikum" with "tex" = 0,
// "strength" and "time" = 0.005 t; draws the quad with whatever is bound on unit 0 in the current
// colour; then no program and GL_TEXTURE_2D off.
void misztikumPass(float t, float p, float k, float s);
// Blending (SrcAlpha, OneMinusSrcAlpha) on, "sok_busz.jpg" bound, misztikumPass(t, p, 1, 1),
// blending off (the blend function stays).
void misztikumPicture(float t, float p);
