// The sunburst: 32 red and orange wedges round a centre with thin black borders, and its blended
// form that turns to and fro with the part time and flashes once per period of a phase.
#pragma once

#include <array>
#include <vector>

#include "Framework/OpenGL/GLHelpers.h"
#include "base/Error.h"
#include "base/Vec.h"
#include "kit/PartTime.h"

// The 32 border angles of the sunburst turned by a: a + 2 pi h / 32, plus 0.03125 for odd h.
std::array<float, 32> sunburstAngles(float a);
// The rim colour of wedge h starting at angle theta (hue 0.02; saturation and lightness by
// parity and theta).
RgbTriple sunburstRimColour(int h, float theta);
// The flash alpha of blendedShapes: k sin(pi w) for w = 2 (v - 0.5) >= 0, otherwise 0.
float sunburstAlpha(float v, float k);
// Draws the sunburst turned by a round c with every vertex at alpha, in the current blending
// state; leaves the colour (0, 0, 0, alpha).
void hueShapes(float a, Vec2 c, float alpha);
// The sunburst at the frame's centre, blended, turned by 0.8 sin(x / 3) at sunburstAlpha(v, k);
// leaves blending off, colour (1, 1, 1, 1), matrices and matrix mode as found.
void blendedShapes(const PartTime& pt, float v, float k);
// blendedShapes with the two-beat phase and full strength.
void blendedShapesDefault(const PartTime& pt);
// (h, s, l) as an RGB vector, hue in turns.
Vec3 hslVec3(float h, float s, float l);
// v |v|.
float signedSquare(float v);

// The neighbour pairs of a ring: (x0, x1), ..., (x(n-1), x0). An empty ring is a fault.
template <typename T>
std::vector<std::pair<T, T>> ringPairs(const std::vector<T>& ring) {
    if (ring.empty()) unrecoverableFailure("ringPairs: empty ring");
    std::vector<std::pair<T, T>> pairs;
    for (std::size_t i = 0; i < ring.size(); ++i) pairs.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
    return pairs;
}
