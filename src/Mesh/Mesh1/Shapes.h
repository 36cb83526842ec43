// Flat triangle meshes around the origin: points on a circle, the built-in five-pointed star, a
// regular polygon fan, a star with arc-shaped arms, scaled copies, and cyclic vertex indices.
#pragma once

#include <cstdint>
#include <vector>

#include "Mesh/Mesh1/Base.h"
#include "base/Vec.h"

// The n angles ((k * 2) * pi) / n for k = 0 .. n - 1, radians; empty for n <= 0.
std::vector<float> ringAngles(std::int32_t n);
// The points (cos a * r, sin a * r) of ringAngles n, counter-clockwise from the positive x axis.
std::vector<Vec2> starRing(std::int32_t n, float r);
// The same points turned by the angle o (radians): (cos(a + o) * r, sin(a + o) * r).
std::vector<Vec2> starRingOffset(std::int32_t n, float r, float o);
// The ring turned by t steps of 2 pi / n.
std::vector<Vec2> starRingShifted(std::int32_t n, float r, float t);

// Radius of the star's inner pentagon, 1 / (golden ratio + 1) = 0.38196602.
float starInnerRadius();
// The star's 11 points: the centre, the inner pentagon at 0, 72, .. degrees, the tips at 36, 108, ..
const MeshArray<Vec2>& starMeshVertices();
// The star's 10 counter-clockwise triangles: the inner fan, then the five spikes.
const MeshArray<Triangle>& starMeshTriangles();
// The star as a flat mesh with its 20-edge table.
const Mesh2& starMesh();
// The star with every point multiplied by s.
Mesh2 scaledStarMesh(float s);

// A regular n-gon of circumradius r as a fan around the centre (vertex 0). For n <= 0: the
// centre alone, no triangle.
Mesh2 polygonMesh(std::int32_t n, float r);
// An n-armed star whose rim is n circular arcs, k points an arm, as a fan around the centre; the
// angle shapes the arcs. For n <= 0 or k <= 0: the centre alone, no triangle.
Mesh2 starMeshGenerator(std::int32_t n, float angle, std::int32_t k);
// starMeshGenerator with every point multiplied by s.
Mesh2 scaledStarMeshGenerator(float s, std::int32_t n, float angle, std::int32_t k);

// (a + x) mod n, floored (in [0, n) for n > 0), the sum wrapping in 32 bits. A modulus of 0
// ends the run with "divide by zero"; the smallest 32-bit sum modulo -1 with "arithmetic overflow".
std::int32_t addMod(std::int32_t a, std::int32_t n, std::int32_t x);
// addMod a n applied to every element, in order.
std::vector<std::int32_t> shiftIndices(std::int32_t a, std::int32_t n, const std::vector<std::int32_t>& xs);
// c + ((x + a) mod n) for every element x, in order.
std::vector<std::int32_t> ringIndices(std::int32_t a, std::int32_t n, std::int32_t c,
                                      const std::vector<std::int32_t>& xs);
