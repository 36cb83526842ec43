// The frames every drawing chooses (the flat 2-D frame and the perspective 3-D frame), colour
// setters, and the random values the music clock picks.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Red, green and blue, each 0..1.
using RgbTriple = std::array<float, 3>;

// The 2-D frame: projection ortho2D (x in [-1, 1], y in [-0.625, 0.625], z in [-1, 1]),
// model-view identity and current, depth test off, depth writes off.
void projection2D();
// The 3-D frame: perspective of fovDegrees across the width, near 0.1, far 20; model-view
// identity and current, depth test GL_LESS, depth writes on.
void projection3D(float fovDegrees);
// The 3-D frame with the given near and far planes.
void projection3DRange(float fovDegrees, float nearPlane, float farPlane);
// projection3DRange with near and far as one pair.
void projection3DPair(float fovDegrees, std::pair<float, float> nearFar);
// The 3-D frame of a 35-degree field of view.
void projection3DDefault();

// glColor3f of the triple.
void colorRGB(RgbTriple rgb);
// glColor4f of the triple and alpha.
void colorRGBA(RgbTriple rgb, float alpha);
// glColor3f of any colour value that has a toRGB(colour) giving three floats (found by
// argument-dependent lookup).
template <typename Colour>
void colorOf(const Colour& colour) {
    colorRGB(toRGB(colour));
}
// glColor4f of such a colour value and alpha.
template <typename Colour>
void colorOfAlpha(const Colour& colour, float alpha) {
    colorRGBA(toRGB(colour), alpha);
}

// The random-table index the clock picks at a music position (ms) and rate (entries a ms): the
// ceiling of (positionMs - 1000) * rate in single precision, as a 32-bit two's-complement index.
std::int32_t clockNoiseIndex(float positionMs, float rate);
// The random float the music clock picks at 77.3 entries a millisecond.
float clockNoise();
// The random float the music clock picks at `rate` entries a millisecond.
float clockNoiseAt(float rate);
// The n random floats after the one the clock picks (77.3 entries a ms); empty for n < 1.
std::vector<float> clockNoiseList(int n);

// Ignores its argument.
template <typename T>
void doNothing(const T&) {}
