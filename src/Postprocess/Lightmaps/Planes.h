// The full-frame layers: the flat colour wash and the noise and picture planes, with the clock's
// noise offsets and picture scroll that the lightmap pass shares.
#pragma once

#include <string>
#include <utility>

#include "base/Vec.h"
#include "platform/GL.h"

// ---- flat colour wash ----

// Covers the frame square with one flat colour, 2-D texturing off.
void colourWash(Vec3 colour);

// ---- noise and picture planes ----

// The noise table offsets (r1, r2) of music time t (ms from beat 0): entries nearest(t + 333) and
// nearest(3.7 t + 517), halves to even, masked to the table.
std::pair<float, float> noiseOffsets(float t);
// The picture layer's scroll (u, v) at music time t: frac(t / 10000) and frac(0.3 - 0.00017 t).
std::pair<float, float> pictureScroll(float t);

// Draws the noise texture over the frame square tinted brightness * colour, (1 - zoom) * 4
// repeats across it, at the music clock's random offset; leaves texturing on and blending off.
void renderNoisePlane(Vec3 colour, float zoom, float brightness);
// renderNoisePlane in white.
void renderWhiteNoisePlane(float zoom, float brightness);
// Draws the texture over the frame square shifted by the fractional parts of offset; leaves
// texturing off and the texture bound.
void drawScrolledTexture(GLuint texture, Vec2 offset);
// Draws the cached picture tinted by colour and shifted by offset; a name the cache does not hold
// raises its "texture '<name>' not found!" before anything is drawn.
void drawPicturePlane(Vec3 colour, const std::string& pictureName, Vec2 offset);
// drawPicturePlane in white.
void drawWhitePicturePlane(const std::string& pictureName, Vec2 offset);
