// The bus layer: the cut-out bus picture as one alpha-blended rectangle that grows and drifts over
// 8 beats, sways over 2 and hops once a beat.
#pragma once

#include "kit/PartTime.h"

#include "parts/PartMath.h"

// The layer's quad for the phases frac x, frac(x/2) and frac(x/8).
PictureQuad buszParallaxQuad(float frac1, float frac2, float frac8);

// Draws the layer blended over the screen in the current colour; leaves blending and 2-D
// texturing off.
void buszParallax(const PartTime& t);
