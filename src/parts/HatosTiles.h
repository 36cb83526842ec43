// The atlas tile break-up: the six cells of the atlas picture laid out on a 3 x 2 grid, a new
// selection of them every beat, each tile shrinking from 1.25 to 1.05 times its cell in a beat.
#pragma once

#include "kit/PartTime.h"

#include <array>
#include <span>

#include "base/Vec.h"

// One drawn tile: texture coordinates and frame positions of its four corners, in drawing order.
struct TileQuad {
    std::array<Vec2, 4> tq_texture;
    std::array<Vec2, 4> tq_position;
};

// The tiles that beat floor x shows, in drawing order (the step is floor x mod 16).
std::span<const int> hatosStepTiles(int floor1);
// The quad of tile i (0 to 5) at phase frac1 of the beat.
TileQuad hatosTileQuad(int tile, float frac1);

// Draws the tiles of the beat, blended by the picture's alpha, each later tile over the earlier.
// Leaves the atlas bound, the colour white, blending and 2-D texturing off.
void hatosTiles(const PartTime& t);
