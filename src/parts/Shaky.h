// The shaking pictures of the finale and the second cube part: one picture, blended in the
// caller's colour, its centre and size jittered by the float random table on every new seed.
#pragma once

#include <array>
#include <cstdint>

// Where a shaken picture lands: centre and half extents in 2-D frame units.
struct ShakePlacement {
    float sp_cx;
    float sp_cy;
    float sp_hw;
    float sp_hh;
};

// The four random-table indices the shake reads for a seed (each product floored, summed with
// its offset 137..140 and masked to 16 bits).
std::array<std::int32_t, 4> shakeIndices(float seed);
// The placement for an amount, seed and base half width and height (the height divided by 1.5).
ShakePlacement shakePlacement(float amount, float seed, float width, float height);

// "brimvale.png" with the full shake; draws in the current colour and matrices.
void shakyPicture(float seed, float width, float height);
// "nemtorta_dino.png" with the shake scaled by amount; draws in the current colour and matrices.
void shakyDino(float amount, float seed, float width, float height);
