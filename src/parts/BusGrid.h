// The grid part's on-screen layer: one tile of the bus picture a beat, enlarged about its centre
// and tinted, then the spinning cake (first appearance) or the cube (second), with noise between.
#pragma once

#include <array>

#include "base/Vec.h"
#include "kit/PartTime.h"

// One drawn tile of the bus picture: texture coordinates and positions, in drawing order.
struct BusTileQuad {
    std::array<Vec2, 4> bt_texture;
    std::array<Vec2, 4> bt_position;
};

// How the cube of the second appearance is placed: the tile it sits on, the two axis factors of
// that tile's centre, and its scale.
struct BusGridCube {
    int bc_tile;
    float bc_factorX;
    float bc_factorY;
    float bc_scale;
};

// The tile of beat counter m (0 to 15); an m above 15 ends the run.
int busGridTile(int beat);
// The tile of beat floor x: the counter is floor x taken floor mod 16.
int busGridTileAt(int floor1);
// The quad of tile k at phase frac1 of the beat.
BusTileQuad busGridTileQuad(int tile, float frac1);
// The cube's placement on beat floor x with tile k drawn: the diagonally opposite tile, small on
// even beats and large on odd ones.
BusGridCube busGridCube(int floor1, int tile);

// Draws the layer for part time t: the tinted tile, the spinning cake while x < 64, the two
// noise layers, the cube from x = 64 on; ends in the 2-D frame with blending and texturing off.
void busGrid(const PartTime& t);
