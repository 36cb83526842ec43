// The picture atlas part's scene: the bus picture through the kaleidoscope, with the wedge count,
// motion, magnification and wedge tints all following the beat.
#pragma once

#include "kit/PartTime.h"
#include "parts/PartMath.h"

// Wedge pair count from floor x and floor(x/2), both taken floor mod (16 and 8): 5 to 16.
int buszKaleidoPairs(int floor1, int floor2);
// Phase handed to the kaleidoscope: 5 a beat smoothly, plus 13 at every whole beat.
float buszKaleidoPhase(float x, int floor1);
// Texture scale: 10.3 + frac x.
float buszKaleidoScale(float frac1);
// The tint of the wedge at position u (i / N) for the beat phases frac1 and frac8.
HslColour buszKaleidoTint(float u, float frac1, float frac8);

// Draws the bus picture through the kaleidoscope for part time t; leaves an identity model-view
// matrix and the colour opaque white.
void buszKaleido(const PartTime& t);
