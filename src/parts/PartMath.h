// Arithmetic the picture layers share: the non-negative remainder that beat counters are taken
// with, and the nine numbers of one picture quad, so a layer's placement can be checked apart
// from its drawing. Tints are HslColour values until they are drawn.
#pragma once

#include "Framework/Colour.h"

// a mod m for m > 0, always in 0 .. m-1: the remainder of floor division, also for negative a.
constexpr int floorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// a div m for m > 0, rounded toward minus infinity.
constexpr int floorDiv(int a, int m) { return (a - floorMod(a, m)) / m; }

// The numbers a layer hands to the kit's picture quad: texture window centre offset (ou, ov) and
// size (su, sv) in texture units, quad centre (cx, cy) and half extents (hw, hh) in the 2-D frame.
struct PictureQuad {
    float pq_ou;
    float pq_ov;
    float pq_su;
    float pq_sv;
    float pq_cx;
    float pq_cy;
    float pq_hw;
    float pq_hh;
};
