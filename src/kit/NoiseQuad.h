// Grain and colour wash: the noise texture laid over the whole 2-D frame at an offset that jumps
// 490 times per unit of time, and the two tinted noise layers that follow the beat phases.
#pragma once

#include <cstdint>

#include "kit/PartTime.h"

// The random-table indices (u, v) of the grain offset at time t: (b + 137) and (b + 138) masked
// to 16 bits, b = floor(t * 490) in 32-bit two's-complement arithmetic.
struct NoiseOffsetIndices {
    std::int32_t noi_u;
    std::int32_t noi_v;
};
NoiseOffsetIndices noiseOffsetIndices(float t);
// Draws the noise texture four times across (-1, -1)..(1, 1) at time t's offset, tinted by the
// current colour. Sets the 2-D frame, no program, depth test and writes off; leaves the noise
// texture bound, blending (SrcAlpha, OneMinusSrcAlpha) and GL_TEXTURE_2D off.
void noiseQuad(float t);
// The alpha of partColor's first layer: cos(4 pi frac1) * 0.1 + 0.13.
float partColorFirstAlpha(float frac1);
// The alpha of its second layer: 0.45 * k * (-0.8 sin(2 pi frac2))^0.7, 0 where that is negative.
float partColorSecondAlpha(float frac2, float k);
// Two noise layers tinted by the beat phases (hue frac2, then frac8), the second of strength k;
// leaves the colour opaque white and noiseQuad's state.
void partColor(const PartTime& p, float k);
// partColor at full strength.
void partColorFull(const PartTime& p);
